#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvorin::platform::app {

/// A small JSON value: null, bool, integer (int64), real (double), string (UTF-8 kept byte for byte),
/// array, or object (members in insertion order). What the scenario runner and the state providers trade.
///
/// Reals made from a float remember it: they print as the shortest text that reads back to the same float
/// ("0.1", not "0.10000000149011612"), and compare with other numbers in single precision.
class Json {
 public:
  enum class Type : uint8_t { Null, Bool, Int, Real, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;
  Json(std::nullptr_t) {}                                // NOLINT
  Json(bool value) : _type(Type::Bool), _bool(value) {}  // NOLINT
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T value)
      : _type(Type::Int), _int(static_cast<int64_t>(value)) {}                 // NOLINT
  Json(double value) : _type(Type::Real), _real(value) {}                      // NOLINT
  Json(float value) : _type(Type::Real), _single(true), _real(value) {}        // NOLINT
  Json(const char* value) : _type(Type::String), _string(value) {}             // NOLINT
  Json(std::string_view value) : _type(Type::String), _string(value) {}        // NOLINT
  Json(std::string value) : _type(Type::String), _string(std::move(value)) {}  // NOLINT

  static Json MakeArray() { return Json(Type::Array); }
  static Json MakeObject() { return Json(Type::Object); }

  Type GetType() const { return _type; }
  bool IsNull() const { return _type == Type::Null; }
  bool IsBool() const { return _type == Type::Bool; }
  bool IsNumber() const { return _type == Type::Int || _type == Type::Real; }
  bool IsInt() const { return _type == Type::Int; }
  bool IsString() const { return _type == Type::String; }
  bool IsArray() const { return _type == Type::Array; }
  bool IsObject() const { return _type == Type::Object; }

  /// The value, or `fallback` when it is of another type. AsInt truncates a real (saturating); AsDouble
  /// widens an integer.
  bool AsBool(bool fallback = false) const { return _type == Type::Bool ? _bool : fallback; }
  int64_t AsInt(int64_t fallback = 0) const;
  double AsDouble(double fallback = 0.0) const;
  const std::string& AsString() const;

  // Arrays.
  size_t Size() const {
    return _type == Type::Array ? _items.size() : _type == Type::Object ? _members.size() : 0;
  }
  const std::vector<Json>& Items() const { return _items; }
  /// Appends (the value must be an array).
  Json& Push(Json value);
  const Json& operator[](size_t index) const;

  // Objects.
  const std::vector<Member>& Members() const { return _members; }
  /// Replaces the member `key` or appends it (the value must be an object).
  Json& Set(std::string_view key, Json value);
  /// The member `key`, or nullptr (also for a non-object).
  const Json* Find(std::string_view key) const;

  /// Compact JSON text: no spaces, object members in order, UTF-8 kept, control characters, '"' and '\\'
  /// escaped. Non-finite reals print as null.
  std::string Dump() const;
  void DumpTo(std::string& out) const;

  /// Parses one JSON text (surrounding white space allowed). On failure returns nothing and, when `error`
  /// is given, says what and at which byte offset. Nesting deeper than MaxDepth is refused.
  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
  static constexpr int MaxDepth = 200;

  /// Structural equality: numbers by value whatever their kind (1 == 1.0; single precision when either side
  /// came from a float), objects by members in any order, arrays in order.
  friend bool operator==(const Json& a, const Json& b);

 private:
  explicit Json(Type type) : _type(type) {}

  Type _type = Type::Null;
  bool _bool = false;
  bool _single = false;
  int64_t _int = 0;
  double _real = 0.0;
  std::string _string;
  std::vector<Json> _items;
  std::vector<Member> _members;
};

}  // namespace kelvorin::platform::app

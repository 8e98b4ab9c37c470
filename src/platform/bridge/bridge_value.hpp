#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

/// Values that cross the phone bridge, in both directions: call arguments, call results, static fields and
/// the arguments of answers that the SDK side sends to the game's interface implementations.
namespace kelvorin::platform::bridge {

/// An object living on the SDK side (a Java object on a phone, a stand-in on the desktop), as the back end
/// numbers it. 0 is the null object.
struct InstanceRef {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const InstanceRef&) const = default;
};

/// One of the game's interface implementations (BridgeProxy) as the SDK side sees it. 0 is null.
struct ProxyRef {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ProxyRef&) const = default;
};

/// The SDK's value kinds the game uses: nothing (null or void), a 32-bit integer, a boolean, a string, an
/// object, or one of the game's interface implementations.
using Value = std::variant<std::monostate, int32_t, bool, std::string, InstanceRef, ProxyRef>;

enum class ValueKind : uint8_t { Void, Int, Bool, String, Object, Proxy };

inline ValueKind KindOf(const Value& v) {
  return static_cast<ValueKind>(v.index());
}
std::string_view KindName(ValueKind kind);

/// Whether `args` has exactly these kinds (a null object or proxy counts as its kind).
bool ArgsMatch(std::span<const Value> args, std::initializer_list<ValueKind> kinds);

/// A short readable form for logs: 3, true, "text", object#4, callback#2, null.
std::string Describe(const Value& v);
std::string Describe(std::span<const Value> args);

/// How a call on the SDK side ended.
enum class CallStatus : uint8_t {
  Ok,
  /// No class of that name on the SDK side.
  NoSuchClass,
  /// The target object is null or was released.
  NoSuchObject,
  /// The class has no such method or field.
  NoSuchMember,
  /// The method exists but rejected the arguments or the call (wrong kinds, wrong moment).
  Refused,
  /// The SDK side has no back end installed.
  NoBackend,
};

std::string_view StatusName(CallStatus status);

struct CallResult {
  CallStatus Status = CallStatus::Ok;
  Value Result;
  bool Ok() const { return Status == CallStatus::Ok; }
  static CallResult Success(Value v = {}) { return {CallStatus::Ok, std::move(v)}; }
  static CallResult Failure(CallStatus s) { return {s, {}}; }
};

}  // namespace kelvorin::platform::bridge

/*
 * Turns JSON text into a tree of values and back, and compares such trees. Parsing is recursive
 * descent over one shared position: ParseValue picks a branch by the first character, and arrays
 * and objects call it again one level deeper. The first failure stops the whole parse, and its
 * message carries the offset reached. Lookups that miss give a shared null or empty string instead
 * of failing, so reads can be chained. Dump walks the tree the same way, appending to a single
 * string.
 */
#include "platform/app/json.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/json_text.hpp"
#include "platform/math/mathf.hpp"

namespace kelvorin::platform::app {
namespace {

// Stand for missing values: operator[] and AsString return references, so they need an object that
// outlives the call.
const Json kNull;
const std::string kEmpty;

// Writes one code point as one to four bytes, six bits in each continuation byte. For 0x1F600 the
// shifts give F0 9F 98 80. Surrogates must be combined or refused before this call, since they
// would be encoded here as they are.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Holds a view of the text, which must outlive the parser. Each Parse method starts with _pos on
// the first character of its construct and, on success, leaves it just past the last one.
class Parser {
 public:
  Parser(std::string_view text, std::string* error) : _text(text), _error(error) {}

  std::optional<Json> Run() {
    Json value;
    SkipSpace();
    if (!ParseValue(value, 0)) return std::nullopt;
    SkipSpace();
    // One text holds one value, so "1 2" is refused here rather than read as 1.
    if (_pos != _text.size()) return Fail("unexpected text after the value");
    return value;
  }

 private:
  std::nullopt_t Fail(const char* what) {
    // Keeps the first message only, so the one nearest the cause survives. It relies on
    // Json::Parse having emptied the string beforehand.
    if (_error && _error->empty()) *_error = std::string(what) + " at offset " + std::to_string(_pos);
    _failed = true;
    return std::nullopt;
  }
  bool Failed(const char* what) {
    Fail(what);
    return false;
  }

  void SkipSpace() {
    while (_pos < _text.size() &&
           (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
      ++_pos;
  }

  // Does not look at what follows the word: "truex" passes here and is refused by the caller,
  // which finds x where a separator or the end should be.
  bool Literal(std::string_view word) {
    if (_text.substr(_pos, word.size()) != word) return false;
    _pos += word.size();
    return true;
  }

  bool ParseValue(Json& out, int depth) {
    // The outermost value has depth 0, so a value at depth 200 is still read and one at 201 is
    // refused. This bounds the recursion, which hostile or broken input could otherwise drive
    // until the stack ran out.
    if (depth > Json::MaxDepth) return Failed("nesting too deep");
    if (_pos >= _text.size()) return Failed("missing value");
    char c = _text[_pos];
    switch (c) {
      case 'n':
        if (!Literal("null")) return Failed("unknown word");
        out = Json();
        return true;
      case 't':
        if (!Literal("true")) return Failed("unknown word");
        out = Json(true);
        return true;
      case 'f':
        if (!Literal("false")) return Failed("unknown word");
        out = Json(false);
        return true;
      case '"': {
        std::string s;
        if (!ParseString(s)) return false;
        out = Json(std::move(s));
        return true;
      }
      case '[':
        return ParseArray(out, depth);
      case '{':
        return ParseObject(out, depth);
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
        return Failed("unexpected character");
    }
  }

  bool ParseArray(Json& out, int depth) {
    ++_pos;
    out = Json::MakeArray();
    SkipSpace();
    // The empty array is handled before the loop, because the loop demands a value after '[' and
    // after each comma. That is also why "[1,]" fails: ParseValue meets ']' and reports an
    // unexpected character.
    if (_pos < _text.size() && _text[_pos] == ']') {
      ++_pos;
      return true;
    }
    for (;;) {
      Json item;
      SkipSpace();
      if (!ParseValue(item, depth + 1)) return false;
      out.Push(std::move(item));
      SkipSpace();
      if (_pos >= _text.size()) return Failed("unterminated array");
      if (_text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_text[_pos] == ']') {
        ++_pos;
        return true;
      }
      return Failed("expected ',' or ']'");
    }
  }

  bool ParseObject(Json& out, int depth) {
    ++_pos;
    out = Json::MakeObject();
    SkipSpace();
    if (_pos < _text.size() && _text[_pos] == '}') {
      ++_pos;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (_pos >= _text.size() || _text[_pos] != '"') return Failed("expected a member name");
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpace();
      if (_pos >= _text.size() || _text[_pos] != ':') return Failed("expected ':'");
      ++_pos;
      SkipSpace();
      Json value;
      if (!ParseValue(value, depth + 1)) return false;
      // Set replaces an existing member, so with a repeated name the last value wins but keeps the
      // first one's place in the order.
      out.Set(key, std::move(value));
      SkipSpace();
      if (_pos >= _text.size()) return Failed("unterminated object");
      if (_text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_text[_pos] == '}') {
        ++_pos;
        return true;
      }
      return Failed("expected ',' or '}'");
    }
  }

  // Reads exactly four hex digits, shifting in four bits each: "00e9" gives 0xE9. The length test
  // comes first, so the loop cannot run past the end of the text.
  bool Hex4(uint32_t& out) {
    if (_pos + 4 > _text.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char h = _text[_pos++];
      out <<= 4;
      if (h >= '0' && h <= '9')
        out |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f')
        out |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        out |= static_cast<uint32_t>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  bool ParseString(std::string& out) {
    ++_pos;
    for (;;) {
      if (_pos >= _text.size()) return Failed("unterminated string");
      // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the control
      // character test below. They are copied unchanged.
      unsigned char c = static_cast<unsigned char>(_text[_pos]);
      if (c == '"') {
        ++_pos;
        return true;
      }
      if (c < 0x20) return Failed("control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        ++_pos;
        continue;
      }
      ++_pos;
      if (_pos >= _text.size()) return Failed("unterminated string");
      char e = _text[_pos++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t cp;
          if (!Hex4(cp)) return Failed("bad \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low;
            if (_text.substr(_pos, 2) != "\\u") return Failed("lone surrogate in \\u escape");
            _pos += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Failed("lone surrogate in \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Failed("lone surrogate in \\u escape");
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return Failed("unknown escape");
      }
    }
  }

  // Walks the JSON grammar by hand before converting, because std::from_chars alone would stop
  // early on text such as "1e" and accept leading zeros. Any fraction or exponent makes the number
  // a real, even "1.0".
  bool ParseNumber(Json& out) {
    size_t start = _pos;
    bool integral = true;
    if (_text[_pos] == '-') ++_pos;
    auto digits = [&] {
      size_t from = _pos;
      while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') ++_pos;
      return _pos - from;
    };
    size_t intStart = _pos;
    size_t intDigits = digits();
    if (intDigits == 0) return Failed("bad number");
    // A single 0 is fine, as in "0.5" or "-0", but "01" is refused.
    if (intDigits > 1 && _text[intStart] == '0') return Failed("leading zero in a number");
    if (_pos < _text.size() && _text[_pos] == '.') {
      integral = false;
      ++_pos;
      if (digits() == 0) return Failed("bad number");
    }
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
      integral = false;
      ++_pos;
      if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) ++_pos;
      if (digits() == 0) return Failed("bad number");
    }
    const char* first = _text.data() + start;
    const char* last = _text.data() + _pos;
    if (integral) {
      int64_t v = 0;
      auto [ptr, ec] = std::from_chars(first, last, v);
      // 9223372036854775807 still fits and stays an integer; one more is out of range and goes on
      // to the conversion below.
      if (ec == std::errc() && ptr == last) {
        out = Json(v);
        return true;
      }
      // Too large for 64 bits: read as a real.
    }
    double d = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    // A number beyond a double, such as 1e999, is an error and does not become infinity.
    if (ec == std::errc::result_out_of_range) return Failed("number out of range");
    if (ec != std::errc() || ptr != last) return Failed("bad number");
    out = Json(d);
    return true;
  }

  std::string_view _text;
  std::string* _error;
  size_t _pos = 0;
  bool _failed = false;
};

// Two integers compare exactly. Otherwise, if either side came from a float, both are rounded to
// float, so a float 0.1 equals a parsed 0.1 although their doubles differ.
bool NumbersEqual(const Json& a, const Json& b, bool aSingle, bool bSingle) {
  if (a.IsInt() && b.IsInt()) return a.AsInt() == b.AsInt();
  if (aSingle || bSingle) return static_cast<float>(a.AsDouble()) == static_cast<float>(b.AsDouble());
  if (a.IsInt() != b.IsInt()) {
    // Compare an integer with a real exactly, without rounding the integer into a double first.
    const Json& i = a.IsInt() ? a : b;
    double r = a.IsInt() ? b.AsDouble() : a.AsDouble();
    // The bounds are -2^63, included, and 2^63, excluded: the doubles that fit int64. Written as a
    // negated range so that NaN fails it too. A real with a fraction cannot equal an integer. So
    // 9007199254740993 differs from 9007199254740992.0, though widening it to double would make
    // them equal.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0) || std::trunc(r) != r) return false;
    return core::Mathf::SaturateToInt64(r) == i.AsInt();
  }
  return a.AsDouble() == b.AsDouble();
}

}  // namespace

int64_t Json::AsInt(int64_t fallback) const {
  if (_type == Type::Int) return _int;
  if (_type == Type::Real) return core::Mathf::SaturateToInt64(_real);
  return fallback;
}

double Json::AsDouble(double fallback) const {
  if (_type == Type::Real) return _real;
  if (_type == Type::Int) return static_cast<double>(_int);
  return fallback;
}

const std::string& Json::AsString() const {
  return _type == Type::String ? _string : kEmpty;
}

Json& Json::Push(Json value) {
  assert(_type == Type::Array && "Json::Push needs an array");
  _items.push_back(std::move(value));
  // The reference lasts until the next Push, which may move the items.
  return _items.back();
}

const Json& Json::operator[](size_t index) const {
  return _type == Type::Array && index < _items.size() ? _items[index] : kNull;
}

Json& Json::Set(std::string_view key, Json value) {
  assert(_type == Type::Object && "Json::Set needs an object");
  // A linear search keeps insertion order and makes names unique, which operator== depends on.
  for (Member& m : _members)
    if (m.first == key) {
      m.second = std::move(value);
      return m.second;
    }
  _members.emplace_back(std::string(key), std::move(value));
  return _members.back().second;
}

const Json* Json::Find(std::string_view key) const {
  if (_type != Type::Object) return nullptr;
  // The pointer leads into this object's member list, so a later Set that appends may invalidate
  // it.
  for (const Member& m : _members)
    if (m.first == key) return &m.second;
  return nullptr;
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(out);
  return out;
}

void Json::DumpTo(std::string& out) const {
  switch (_type) {
    case Type::Null:
      out += "null";
      break;
    case Type::Bool:
      out += _bool ? "true" : "false";
      break;
    case Type::Int: {
      char buf[24];
      // The longest int64 takes 20 characters, so the buffer always suffices and the error code
      // needs no check.
      auto r = std::to_chars(buf, buf + sizeof buf, _int);
      out.append(buf, r.ptr);
      break;
    }
    case Type::Real: {
      if (_single) {
        core::AppendJsonFloat(out, static_cast<float>(_real));
        break;
      }
      // JSON has no notation for infinity or NaN.
      if (!std::isfinite(_real)) {
        out += "null";
        break;
      }
      char buf[40];
      // Negative zero prints as 0, which reads back as the same number and prints the same again.
      auto r = std::to_chars(buf, buf + sizeof buf, _real == 0.0 ? 0.0 : _real);
      out.append(buf, r.ptr);
      break;
    }
    case Type::String:
      core::AppendJsonString(out, _string);
      break;
    case Type::Array:
      out += '[';
      for (size_t i = 0; i < _items.size(); ++i) {
        if (i) out += ',';
        _items[i].DumpTo(out);
      }
      out += ']';
      break;
    case Type::Object:
      out += '{';
      for (size_t i = 0; i < _members.size(); ++i) {
        if (i) out += ',';
        core::AppendJsonString(out, _members[i].first);
        out += ':';
        _members[i].second.DumpTo(out);
      }
      out += '}';
      break;
  }
}

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
  // Cleared first, because Fail writes only into an empty string and an old message would hide the
  // new one.
  if (error) error->clear();
  return Parser(text, error).Run();
}

bool operator==(const Json& a, const Json& b) {
  // Numbers go first, since the type test below would make 1 and 1.0 unequal.
  if (a.IsNumber() && b.IsNumber()) return NumbersEqual(a, b, a._single, b._single);
  if (a._type != b._type) return false;
  switch (a._type) {
    case Json::Type::Null:
      return true;
    case Json::Type::Bool:
      return a._bool == b._bool;
    case Json::Type::String:
      return a._string == b._string;
    case Json::Type::Array:
      if (a._items.size() != b._items.size()) return false;
      for (size_t i = 0; i < a._items.size(); ++i)
        if (!(a._items[i] == b._items[i])) return false;
      return true;
    case Json::Type::Object:
      // With equal counts and unique names, finding each member of a in b is enough; b cannot hold
      // an extra one.
      if (a._members.size() != b._members.size()) return false;
      for (const Json::Member& m : a._members) {
        const Json* other = b.Find(m.first);
        if (!other || !(m.second == *other)) return false;
      }
      return true;
    // Int and Real do not get here: equal types of either kind were settled by the number
    // comparison above.
    default:
      return false;
  }
}

}  // namespace kelvorin::platform::app

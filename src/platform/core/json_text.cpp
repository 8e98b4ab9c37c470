/*
 * Appends strings and floats to a caller's buffer as JSON text, leaving what is already there in
 * place.
 */
#include "platform/core/json_text.hpp"

#include <charconv>
#include <cmath>

namespace kelvorin::platform::core {

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the test for control
    // characters below and be escaped.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendJsonFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  // Negative zero prints as 0: "-0" would read back as the whole number 0 and print differently.
  auto r = std::to_chars(buf, buf + sizeof buf, value == 0.f ? 0.f : value);
  // to_chars writes no terminator, so the end comes from its result.
  out.append(buf, r.ptr);
}

}  // namespace kelvorin::platform::core

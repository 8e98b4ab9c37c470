/*
 * Turns a float into short decimal text by rounding twice: std::to_chars gives 17 significant
 * digits, then these are cut to 7 by hand. Digits and exponent stay apart until the end, where the
 * exponent alone picks the layout.
 */
#include "platform/core/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelvorin::platform::core {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0.f) return "0";

  // 17 correctly rounded significant digits of the exact value: "d.dddddddddddddddde±XX".
  char raw[40];
  auto [end, ec] =
      std::to_chars(raw, raw + sizeof raw, std::fabs((double)value), std::chars_format::scientific, 16);
  if (ec != std::errc()) return "NaN";  // cannot happen: the buffer holds any double
  std::string_view text(raw, (size_t)(end - raw));
  size_t ePos = text.find('e');
  char digits[17];
  int count = 0;
  for (size_t i = 0; i < ePos; ++i) {
    if (text[i] != '.') digits[count++] = text[i];
  }
  // std::atoi needs a terminated string, which the view is not, and it accepts the sign: "+07"
  // gives 7.
  int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());

  // Second stage: half away from zero to 7 digits, looking only at the eighth digit.
  constexpr int kPrecision = 7;
  if (digits[kPrecision] >= '5') {
    // Nines carry to the left; when the carry passes the front, 9999999 becomes 1000000 with the
    // exponent one higher.
    int i = kPrecision - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits[0] = '1';
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  int used = kPrecision;
  while (used > 1 && digits[used - 1] == '0') --used;

  std::string out;
  if (value < 0) out += '-';
  if (exponent >= kPrecision || exponent <= -5) {
    out += digits[0];
    if (used > 1) {
      out += '.';
      out.append(digits + 1, (size_t)(used - 1));
    }
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent >= 0) {
    // Places past the kept digits become zeros: 1500 has digits 15 and exponent 3, so two zeros
    // follow.
    for (int i = 0; i <= exponent; ++i) out += i < used ? digits[i] : '0';
    if (used > exponent + 1) {
      out += '.';
      out.append(digits + exponent + 1, (size_t)(used - exponent - 1));
    }
  } else {
    // Exponent −3 puts two zeros before the digits: 0.0025.
    out += "0.";
    out.append((size_t)(-exponent - 1), '0');
    out.append(digits, (size_t)used);
  }
  return out;
}

}  // namespace kelvorin::platform::core

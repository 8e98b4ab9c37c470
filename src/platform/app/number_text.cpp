/*
 * Wraps std::from_chars so that a text counts as a number only when it is used up to its end.
 */
#include "platform/app/number_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace kelvorin::platform::app {

bool ParseInt(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  // from_chars takes no leading '+', so it is stepped over here; a lone "+" then leaves nothing to
  // read and fails.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseReal(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), out, std::chars_format::general);
  // from_chars also reads "inf" and "nan", hence the finite check. On false, out may already have
  // been changed.
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace kelvorin::platform::app

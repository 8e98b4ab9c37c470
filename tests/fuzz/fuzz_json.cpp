// JSON values as scenarios and replays write them, fed any bytes: parsing never crashes, and a parsed
// value prints as text that parses back to an equal value and prints the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/json.hpp"

using kelvorin::platform::app::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem;
  std::optional<Json> value =
      Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &problem);
  if (!value) return 0;
  const std::string text = value->Dump();
  std::optional<Json> again = Json::Parse(text, &problem);
  if (!again || !(*again == *value)) std::abort();
  if (again->Dump() != text) std::abort();
  return 0;
}

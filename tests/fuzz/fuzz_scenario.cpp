// The scenario parser, fed any bytes: it never crashes, takes every line end, and a parsed script's line
// numbers stay within the text's lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/input_file.hpp"
#include "platform/app/scenario_script.hpp"

using kelvorin::platform::app::InputFile;
using kelvorin::platform::app::ScenarioScript;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t lines = InputFile::Lines(text).size();
  std::string error;
  std::optional<ScenarioScript> script = ScenarioScript::Parse(text, error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) std::abort();
    // The message quotes the line, never its control characters.
    for (char c : error)
      if ((unsigned char)c < 0x20) std::abort();
    return 0;
  }
  for (const auto& command : script->Commands)
    if (command.Line < 1 || (size_t)command.Line > lines) std::abort();
  return 0;
}

// The command line, fed any words (one a line of the input): parsing never crashes, a refusal is one line
// naming what it refuses, and a parsed line is consistent (no drawing without headless, screenshots only
// with drawing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/options.hpp"

using kelvorin::platform::app::FlagUse;
using kelvorin::platform::app::Options;

namespace {

// Game flags of each kind, as the game registers them: a switch, one with a checked value, one that needs
// another.
void RegisterGameFlags() {
  Options::RegisterFlag("--bot", false, nullptr, "plays", "", FlagUse::Driver);
  Options::RegisterFlag(
      "--runs", true,
      [](std::string_view v) {
        return v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos
                   ? std::string("a count")
                   : std::string();
      },
      "runs", "N", FlagUse::Output, "--bot");
  Options::RegisterFlag("--ads", true, nullptr, "ads", "MODE", FlagUse::Play);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterGameFlags(), true);
  (void)registered;
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size && words.size() < 64; ++i) {
    if (data[i] == '\n') {
      words.emplace_back();
    } else {
      words.back() += (char)data[i];
    }
  }
  std::string error;
  std::optional<Options> options = Options::Parse(words, error);
  if (!options) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (options->Mode != kelvorin::platform::app::ProgramMode::Run) return 0;
  if (options->NoRender && !options->Headless) std::abort();
  if (options->NoRender && !options->Screenshots.empty()) std::abort();
  return 0;
}

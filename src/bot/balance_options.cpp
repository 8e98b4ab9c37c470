/*
 * Turns the words after "balance" into a BalanceOptions. Parse goes through them left to right,
 * takes one flag with its value per turn and leaves the range checks of numbers to Whole. It
 * starts from the struct's defaults, so a flag left out keeps its default and a repeated one takes
 * its last value. The first bad word ends the parse with a message.
 */
#include "bot/balance_options.hpp"

#include <charconv>

namespace kelvorin::bot {
namespace {

// The whole text must be one number: "12x", "" and "+5" fail. Parsing into 64 bits lets the range
// be checked before narrowing, and `out` keeps its old value on failure.
bool Whole(std::string_view text, int32_t lo, int32_t hi, int32_t& out) {
  int64_t v = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  out = (int32_t)v;
  return true;
}

}  // namespace

const char* BalanceOptions::Synopsis() {
  return "balance [--levels A-B] [--seeds N] [--out DIR] [--max-tries N] [--jobs N]";
}

std::optional<BalanceOptions> BalanceOptions::Parse(std::span<const std::string> args, std::string& error) {
  BalanceOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else if (name.rfind("--", 0) == 0 && i + 1 < args.size()) {
      // The next word is taken whatever it looks like, so "--seeds --out" reads "--out" as the
      // count and is refused.
      value = args[++i];
    } else if (name.rfind("--", 0) == 0) {
      error = name + ": needs a value";
      return std::nullopt;
    } else {
      error = "balance: unexpected \"" + name + "\" (usage: kelvorin " + Synopsis() + ")";
      return std::nullopt;
    }
    auto bad = [&](const std::string& what) {
      error = name + ": " + what + ", got \"" + value + "\"";
      return std::nullopt;
    };
    if (name == "--levels") {
      // "3-12" splits into 3 and 12, and a lone "7" means 7 to 7. "-5" has an empty first half,
      // which Whole refuses.
      size_t dash = value.find('-');
      int32_t a = 0, b = 0;
      if (dash == std::string::npos) {
        if (!Whole(value, 1, MaxLevel, a))
          return bad("must be levels A-B from 1 to " + std::to_string(MaxLevel));
        b = a;
      } else if (!Whole(std::string_view(value).substr(0, dash), 1, MaxLevel, a) ||
                 !Whole(std::string_view(value).substr(dash + 1), 1, MaxLevel, b) || b < a) {
        return bad("must be levels A-B with 1 <= A <= B <= " + std::to_string(MaxLevel));
      }
      o.FirstLevel = a;
      o.LastLevel = b;
    } else if (name == "--seeds") {
      if (!Whole(value, 1, MaxSeeds, o.Seeds))
        return bad("must be a count from 1 to " + std::to_string(MaxSeeds));
    } else if (name == "--out") {
      if (value.empty()) return bad("needs a folder");
      o.OutDir = value;
    } else if (name == "--max-tries") {
      if (!Whole(value, 1, 100000, o.MaxTries)) return bad("must be a count from 1 to 100000");
    } else if (name == "--jobs") {
      if (!Whole(value, 1, 1024, o.Jobs)) return bad("must be a count from 1 to 1024");
    } else {
      error = name + ": unknown flag (usage: kelvorin " + std::string(Synopsis()) + ")";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace kelvorin::bot

/*
 * Turns command-line flags into StandInOptions, one flag per call. The two flag queries tell a
 * caller which flags belong here and whether a value follows; ApplyStandInFlag then checks the
 * value and stores it, or leaves the options unchanged and fills in the error.
 */
#include "standins/standin_options.hpp"

#include <charconv>

namespace kelvorin::standins {
namespace {

// Used in both directions, so a mode's name parses back to the same mode. A new mode needs a row
// here, or it prints as "?" and cannot be chosen.
constexpr struct {
  std::string_view name;
  AdsMode mode;
} kModes[] = {
    {"watch", AdsMode::Watch}, {"instant", AdsMode::Instant}, {"skip", AdsMode::Skip},
    {"error", AdsMode::Error}, {"none", AdsMode::None},
};

// The whole text must be a number: "12px" stops at 'p' and fails, although out already holds 12. A
// minus sign is accepted, so callers check the range themselves.
bool ParseInt64(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
  for (auto& m : kModes)
    if (m.name == text) return m.mode;
  return std::nullopt;
}

std::string_view AdsModeName(AdsMode mode) {
  for (auto& m : kModes)
    if (m.mode == mode) return m.name;
  return "?";
}

bool IsStandInFlag(std::string_view flag) {
  return flag == "--ads" || flag == "--notch" || flag == "--events" || flag == "--offline" ||
         flag == "--host-activity-frame";
}

bool StandInFlagTakesValue(std::string_view flag) {
  // Also false for a flag that is not ours.
  return IsStandInFlag(flag) && flag != "--offline";
}

bool ApplyStandInFlag(std::string_view flag, std::string_view value, StandInOptions& options,
                      std::string& error) {
  if (flag == "--ads") {
    if (auto mode = ParseAdsMode(value)) {
      options.Ads = mode;
      return true;
    }
    error = "--ads: unknown mode '" + std::string(value) + "' (expected watch, instant, skip, error or none)";
    return false;
  }
  if (flag == "--notch") {
    int64_t px = 0;
    // The range is checked on the 64-bit value, so the cast to int below cannot cut anything off.
    if (ParseInt64(value, px) && px >= 0 && px <= MaxNotchHeight) {
      options.NotchHeight = (int)px;
      return true;
    }
    error = "--notch: expected a cut-out height in pixels from 0 to " + std::to_string(MaxNotchHeight) +
            ", got '" + std::string(value) + "'";
    return false;
  }
  if (flag == "--host-activity-frame") {
    int64_t frame = 0;
    if (ParseInt64(value, frame) && frame >= 0) {
      options.HostActivityFromFrame = frame;
      return true;
    }
    error = "--host-activity-frame: expected a frame number of 0 or more, got '" + std::string(value) + "'";
    return false;
  }
  if (flag == "--events") {
    if (!value.empty()) {
      options.EventsFile = std::string(value);
      return true;
    }
    error = "--events: expected a file name";
    return false;
  }
  if (flag == "--offline") {
    options.Offline = true;
    return true;
  }
  error = "unknown option " + std::string(flag);
  return false;
}

}  // namespace kelvorin::standins

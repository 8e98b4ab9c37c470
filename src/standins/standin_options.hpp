#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvorin::standins {

/// How the desktop ad SDK stand-in answers a rewarded video (--ads MODE).
enum class AdsMode : uint8_t {
  /// A labelled overlay with a 5-second progress bar and a close button: "true" when it ran to the end,
  /// "false" when closed early. The default in the window.
  Watch,
  /// "true" at once. The default headless.
  Instant,
  /// "false" at once (the player closed the video).
  Skip,
  /// An error answer (no video could be shown).
  Error,
  /// Placements cannot be registered, so the game finds none.
  None,
};

std::optional<AdsMode> ParseAdsMode(std::string_view text);
std::string_view AdsModeName(AdsMode mode);

/// What the command line sets for the desktop stand-ins of the phone's SDKs.
struct StandInOptions {
  /// Unset: Watch in the window, Instant headless (see ResolvedAds).
  std::optional<AdsMode> Ads;
  /// The screen cut-out height the ad SDK reports (--notch PX), interface units.
  int NotchHeight = 0;
  /// The host activity appears from this frame on (0: at the first check).
  int64_t HostActivityFromFrame = 0;
  /// Game services sign-in fails (--offline).
  bool Offline = false;
  /// Analytics events and statistics calls go to this file as JSON lines (--events FILE); empty: nowhere.
  std::string EventsFile;

  AdsMode ResolvedAds(bool windowed) const {
    return Ads ? *Ads : (windowed ? AdsMode::Watch : AdsMode::Instant);
  }
};

/// The largest cut-out height --notch accepts.
inline constexpr int MaxNotchHeight = 640;

/// Whether `flag` is one of the stand-ins' flags (--ads, --notch, --events, --offline,
/// --host-activity-frame).
bool IsStandInFlag(std::string_view flag);
/// Whether the flag takes a value (all but --offline).
bool StandInFlagTakesValue(std::string_view flag);
/// Applies one flag to `options`. On a bad value returns false and sets `error` to a message for the user
/// (the program should stop before anything starts).
bool ApplyStandInFlag(std::string_view flag, std::string_view value, StandInOptions& options,
                      std::string& error);

}  // namespace kelvorin::standins

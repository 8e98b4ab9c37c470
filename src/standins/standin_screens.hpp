#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::standins {

/// What the desktop stand-ins of the phone's SDKs put on the screen, drawn over the game on an interface
/// canvas of its own above every other: the simulated rewarded video (a labelled overlay with a 5-second
/// progress bar and a close button), the simulated interstitial (closable), the banner strip at the bottom,
/// and the game services' leaderboard and achievements screens. The overlays take the pointer, so the
/// game's interface below gets no clicks while one is up.
///
/// It follows the stand-ins' state once a frame (update step); the buttons answer through them: closing the
/// video early makes it answer "false". Node names, for scenarios: "RewardedVideoAd", "InterstitialAd",
/// "BannerAd", "Leaderboards", "Achievements", each with a "ButtonClose" (the banner has none).
class StandInScreens final : public platform::core::Component {
 public:
  /// Above every canvas of the game.
  static constexpr int SortingOrder = 30000;

  /// Makes the persistent node "StandInScreens" with the canvas and its screens, hidden. Once per run;
  /// later calls return the one made.
  static StandInScreens* Create();

  void OnUpdate() override;

 private:
  void Build();
  void Sync();
  void FillLeaderboard();

  platform::core::Handle<platform::core::Node> _video;
  platform::core::Handle<platform::ui::Image> _videoFill;
  platform::core::Handle<platform::ui::Text> _videoSeconds;
  int _shownSeconds = -1;
  platform::core::Handle<platform::core::Node> _interstitial;
  platform::core::Handle<platform::core::Node> _banner;
  platform::core::Handle<platform::core::Node> _leaderboards;
  platform::core::Handle<platform::ui::Text> _leaderboardRows;
  platform::core::Handle<platform::core::Node> _achievements;
  bool _leaderboardFilled = false;
};

}  // namespace kelvorin::standins

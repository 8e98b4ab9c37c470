#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "standins/standin_options.hpp"
#include "standins/standin_registry.hpp"
#include "standins/standin_worker.hpp"

namespace kelvorin::standins {

/// The desktop stand-in for the maker's ad SDK ("com.qv.playadsdk.MainActivity"). It accepts exactly the
/// SDK's calls and answers as the SDK promises:
///
///   setContext(activity, false)      first; every other call before it is refused
///   initAdMobSdk(), initFaceBookSdk(), initIronSourceSdk(appKey)
///   initRewardAd / initInterPage / initBanner(network 0|1|6, placement)   refused in mode None
///   startRewardAd(RewardAdCallBack)  exactly one answer: rewardAdShowComplete("true"|"false") or
///                                    rewardAdShowError(text), by mode (see AdsMode)
///   showInterPage(InterstitialAdCallBack)   interstitialAdShowComplete() when closed (Watch) or at once;
///                                    interstitialAdShowError(text) in Error mode or with nothing registered
///   showBanner(), hiddenBanner()     the banner strip at the bottom of the window
///   setNotchInScreenResult(), getNotchInScreenResult() → the cut-out height once measured, else 0
///
/// Answers go out from its worker thread through the bridge's queue. The overlays' state is read on the main
/// thread by the window's overlay drawing; the video's 5 seconds run on real (unscaled) frame time, while the
/// game's own time stands still behind a full-screen ad, as it does on the phone.
class AdSdkStandIn final : public StandInClass {
 public:
  static constexpr std::string_view ClassName = "com.qv.playadsdk.MainActivity";
  /// Real seconds a simulated rewarded video lasts.
  static constexpr float VideoSeconds = 5.f;

  enum class Overlay : uint8_t { None, RewardedVideo, Interstitial };
  enum class Format : uint8_t { Reward = 0, Interstitial = 1, Banner = 2 };

  AdSdkStandIn(AdsMode mode, int notchHeight);
  ~AdSdkStandIn() override;

  AdsMode Mode() const { return _mode; }
  void SetMode(AdsMode mode) { _mode = mode; }
  void SetNotchHeight(int height) { _notchHeight = height; }

  // What the screen shows, main thread.
  Overlay Showing() const { return _overlay; }
  /// Real seconds the rewarded video has run.
  float VideoElapsed() const { return _elapsed; }
  /// 0–1.
  float VideoProgress() const;
  bool BannerVisible() const { return _bannerVisible; }
  /// The overlay's close button: a rewarded video closed before its end answers "false"; an interstitial
  /// answers its completion. Nothing happens without an overlay.
  void CloseOverlay();

  bool ContextSet() const { return _contextSet; }
  /// Placements registered for a format, in call order ("network:placement").
  const std::vector<std::string>& Registered(Format format) const { return _registered[(size_t)format]; }
  /// Answers sent so far.
  int AnswersSent() const { return _answersSent; }

  CallResult New(StandInRegistry& registry, std::span<const Value> args) override;
  void BeginFrame(float realDelta) override;
  void Settle() override { _worker.Settle(); }

 private:
  class Entry;
  CallResult Handle(StandInRegistry& registry, std::string_view method, std::span<const Value> args);
  CallResult Register(Format format, std::string_view method, std::span<const Value> args);
  CallResult StartRewardAd(ProxyRef callback);
  CallResult ShowInterPage(ProxyRef callback);
  /// Sends one answer to `callback` from the worker thread, then lets the callback go.
  void Answer(ProxyRef callback, std::string method, std::vector<Value> args);
  /// Puts up a full-screen ad; game time stands still (time scale 0) until EndOverlay gives back the
  /// scale it had, unless the game has set a scale of its own meanwhile.
  void BeginOverlay(Overlay overlay, ProxyRef callback);
  void EndOverlay();

  AdsMode _mode;
  int _notchHeight;
  bool _contextSet = false;
  bool _notchMeasured = false;
  bool _bannerVisible = false;
  std::array<std::vector<std::string>, 3> _registered;
  Overlay _overlay = Overlay::None;
  ProxyRef _overlayCallback;
  float _elapsed = 0.f;
  float _timeScaleBefore = 1.f;
  /// Time::timeScaleWrites() just after the freeze.
  uint64_t _timeScaleFrozen = 0;
  int _answersSent = 0;
  StandInWorker _worker;
};

}  // namespace kelvorin::standins

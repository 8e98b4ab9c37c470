/*
 * Plays the part of the ad SDK on the desktop. New hands out entry objects whose calls all end in
 * Handle, which checks the method name, the context and the arguments before acting. A placement
 * must be registered before an ad of its format can be shown; the ads mode then decides between an
 * immediate answer and an overlay on screen. BeginFrame or CloseOverlay ends an overlay, and
 * results go back to the requester's callback through Answer.
 */
#include "standins/standin_ad_sdk.hpp"

#include "platform/bridge/bridge.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::standins {
namespace {

using K = ValueKind;

// Network codes that Register accepts; a registration with another code, such as 2, is refused.
bool KnownNetwork(int32_t code) {
  return code == 0 || code == 1 || code == 6;
}

}  // namespace

/// The SDK's entry object; every instance speaks for the one SDK.
class AdSdkStandIn::Entry final : public StandInObject {
 public:
  explicit Entry(AdSdkStandIn& sdk) : StandInObject(std::string(AdSdkStandIn::ClassName)), _sdk(sdk) {}
  CallResult Call(StandInRegistry& registry, std::string_view method, std::span<const Value> args) override {
    return _sdk.Handle(registry, method, args);
  }

 private:
  AdSdkStandIn& _sdk;
};

AdSdkStandIn::AdSdkStandIn(AdsMode mode, int notchHeight) : _mode(mode), _notchHeight(notchHeight) {}

AdSdkStandIn::~AdSdkStandIn() = default;

// The clamp matters because _elapsed can pass VideoSeconds: an interstitial stays up until it is
// closed. At twice VideoSeconds the quotient is 2 and the result is 1.
float AdSdkStandIn::VideoProgress() const {
  float p = _elapsed / VideoSeconds;
  return p < 0.f ? 0.f : (p > 1.f ? 1.f : p);
}

// Each call makes a new Entry, but the state lives in this object, so setContext through one entry
// unlocks the others too.
CallResult AdSdkStandIn::New(StandInRegistry& registry, std::span<const Value> args) {
  if (!args.empty()) return CallResult::Failure(CallStatus::Refused);
  return CallResult::Success(registry.Track(std::make_shared<Entry>(*this)));
}

CallResult AdSdkStandIn::Handle(StandInRegistry& registry, std::string_view method,
                                std::span<const Value> args) {
  // Handled ahead of the _contextSet test below, because this is the call that satisfies it. The
  // object passed must be one the registry can resolve.
  if (method == "setContext") {
    if (!ArgsMatch(args, {K::Object, K::Bool}) || !registry.Resolve(std::get<InstanceRef>(args[0])))
      return CallResult::Failure(CallStatus::Refused);
    _contextSet = true;
    return CallResult::Success();
  }
  static constexpr std::string_view kMethods[] = {
      "initAdMobSdk",  "initFaceBookSdk", "initIronSourceSdk",      "initRewardAd",
      "initInterPage", "initBanner",      "startRewardAd",          "showInterPage",
      "showBanner",    "hiddenBanner",    "setNotchInScreenResult", "getNotchInScreenResult"};
  // The name is checked before the context, so an unknown method yields NoSuchMember even before
  // setContext, while a known one yields Refused.
  bool known = false;
  for (std::string_view m : kMethods) known = known || m == method;
  if (!known) return CallResult::Failure(CallStatus::NoSuchMember);
  if (!_contextSet) {
    platform::log::Once(platform::log::Level::Error, "standin.ads.context." + std::string(method),
                        "ad SDK stand-in: " + std::string(method) + " called before setContext; refused");
    return CallResult::Failure(CallStatus::Refused);
  }

  if (method == "initAdMobSdk" || method == "initFaceBookSdk")
    return args.empty() ? CallResult::Success() : CallResult::Failure(CallStatus::Refused);
  if (method == "initIronSourceSdk")
    return ArgsMatch(args, {K::String}) ? CallResult::Success() : CallResult::Failure(CallStatus::Refused);
  if (method == "initRewardAd") return Register(Format::Reward, method, args);
  if (method == "initInterPage") return Register(Format::Interstitial, method, args);
  if (method == "initBanner") return Register(Format::Banner, method, args);
  if (method == "startRewardAd") {
    if (!ArgsMatch(args, {K::Proxy})) return CallResult::Failure(CallStatus::Refused);
    return StartRewardAd(std::get<ProxyRef>(args[0]));
  }
  if (method == "showInterPage") {
    if (!ArgsMatch(args, {K::Proxy})) return CallResult::Failure(CallStatus::Refused);
    return ShowInterPage(std::get<ProxyRef>(args[0]));
  }
  // Only the four methods without arguments are left from here on: the two banner calls and the
  // two notch calls.
  if (!args.empty()) return CallResult::Failure(CallStatus::Refused);
  if (method == "showBanner") {
    // A banner needs a registered banner placement to have anything to show.
    _bannerVisible = !_registered[(size_t)Format::Banner].empty();
    return CallResult::Success();
  }
  if (method == "hiddenBanner") {
    _bannerVisible = false;
    return CallResult::Success();
  }
  if (method == "setNotchInScreenResult") {
    // The getter answers 0 until this call has been made. With a notch height of 80 it gives 0
    // before and 80 after.
    _notchMeasured = true;
    return CallResult::Success();
  }
  // getNotchInScreenResult
  return CallResult::Success(int32_t(_notchMeasured ? _notchHeight : 0));
}

// Arguments are checked before the mode, so a malformed call is refused in the same way in every
// mode.
CallResult AdSdkStandIn::Register(Format format, std::string_view method, std::span<const Value> args) {
  if (!ArgsMatch(args, {K::Int, K::String}) || !KnownNetwork(std::get<int32_t>(args[0])))
    return CallResult::Failure(CallStatus::Refused);
  if (_mode == AdsMode::None) {
    platform::log::Once(platform::log::Level::Warning, "standin.ads.none." + std::string(method),
                        "ad SDK stand-in (--ads none): " + std::string(method) + " registers nothing");
    return CallResult::Failure(CallStatus::Refused);
  }
  // Stored as code and placement id, so network 6 with placement "abc" becomes "6:abc". Repeats
  // are added again, which does no harm to the show calls, as they only test whether the list is
  // empty.
  _registered[(size_t)format].push_back(std::to_string(std::get<int32_t>(args[0])) + ":" +
                                        std::get<std::string>(args[1]));
  return CallResult::Success();
}

// Success means only that the request was taken; whether a video was shown or watched comes
// through the callback. An empty callback is refused because nobody could be answered.
CallResult AdSdkStandIn::StartRewardAd(ProxyRef callback) {
  if (!callback) return CallResult::Failure(CallStatus::Refused);
  if (_registered[(size_t)Format::Reward].empty()) {
    Answer(callback, "rewardAdShowError", {std::string("no rewarded placement is registered")});
    return CallResult::Success();
  }
  switch (_mode) {
    case AdsMode::Watch:
      // There is one overlay slot. A second request gets an error at once and leaves the running
      // ad, its callback and its elapsed time untouched.
      if (_overlay != Overlay::None) {
        Answer(callback, "rewardAdShowError", {std::string("another ad is on screen")});
        break;
      }
      BeginOverlay(Overlay::RewardedVideo, callback);
      break;
    case AdsMode::Instant:
      Answer(callback, "rewardAdShowComplete", {std::string("true")});
      break;
    case AdsMode::Skip:
      Answer(callback, "rewardAdShowComplete", {std::string("false")});
      break;
    case AdsMode::Error:
    case AdsMode::None:
      Answer(callback, "rewardAdShowError", {std::string("simulated: no video could be shown")});
      break;
  }
  return CallResult::Success();
}

// Follows the same path as StartRewardAd, with the interstitial's own placement list and callback
// methods.
CallResult AdSdkStandIn::ShowInterPage(ProxyRef callback) {
  if (!callback) return CallResult::Failure(CallStatus::Refused);
  if (_registered[(size_t)Format::Interstitial].empty()) {
    Answer(callback, "interstitialAdShowError", {std::string("no interstitial placement is registered")});
    return CallResult::Success();
  }
  switch (_mode) {
    case AdsMode::Watch:
      if (_overlay != Overlay::None) {
        Answer(callback, "interstitialAdShowError", {std::string("another ad is on screen")});
        break;
      }
      BeginOverlay(Overlay::Interstitial, callback);
      break;
    // An interstitial's completion carries no watched-to-the-end result, so these two modes give
    // the same answer.
    case AdsMode::Instant:
    case AdsMode::Skip:
      Answer(callback, "interstitialAdShowComplete", {});
      break;
    case AdsMode::Error:
    case AdsMode::None:
      Answer(callback, "interstitialAdShowError", {std::string("simulated: no interstitial could be shown")});
      break;
  }
  return CallResult::Success();
}

// Counts real time, because BeginOverlay sets the game's time scale to 0 and scaled time would
// never reach the end of the video. A rewarded video finishes here by itself, while an
// interstitial waits for CloseOverlay.
void AdSdkStandIn::BeginFrame(float realDelta) {
  if (_overlay == Overlay::None) return;
  _elapsed += realDelta;
  if (_overlay == Overlay::RewardedVideo && _elapsed >= VideoSeconds) {
    // Copied first, since EndOverlay clears _overlayCallback.
    ProxyRef callback = _overlayCallback;
    EndOverlay();
    Answer(callback, "rewardAdShowComplete", {std::string("true")});
  }
}

// Ends the overlay early. Kind and callback are both saved before EndOverlay resets them, and
// calling this with no ad on screen does nothing.
void AdSdkStandIn::CloseOverlay() {
  Overlay was = _overlay;
  ProxyRef callback = _overlayCallback;
  if (was == Overlay::None) return;
  EndOverlay();
  // A video closed before its end answers "false", which earns no reward; an interstitial is
  // complete once it is closed.
  if (was == Overlay::RewardedVideo)
    Answer(callback, "rewardAdShowComplete", {std::string("false")});
  else
    Answer(callback, "interstitialAdShowComplete", {});
}

void AdSdkStandIn::BeginOverlay(Overlay overlay, ProxyRef callback) {
  _overlay = overlay;
  _overlayCallback = callback;
  _elapsed = 0.f;
  // On the phone the ad's own screen covers the game, which stops until it closes; a revival countdown
  // must not run out behind the video it is waiting for.
  using platform::time::Time;
  _timeScaleBefore = Time::timeScale();
  Time::SetTimeScale(0.f);
  // Read after the write above, so that the freeze itself is included. If the count is 5 here and
  // still 5 in EndOverlay, the old scale is restored; if it is 6, the game has set a scale
  // meanwhile and that one stays.
  _timeScaleFrozen = Time::timeScaleWrites();
}

void AdSdkStandIn::EndOverlay() {
  using platform::time::Time;
  // A scale the game set while the ad was up is its own and stays.
  if (_overlay != Overlay::None && Time::timeScaleWrites() == _timeScaleFrozen)
    Time::SetTimeScale(_timeScaleBefore);
  // Cleared before the callers send their answer, so the slot is free again when the requester
  // hears of the result.
  _overlay = Overlay::None;
  _overlayCallback = {};
  _elapsed = 0.f;
}

// Sends a callback its answer by way of _worker, which passes it to the bridge. No path answers
// the same callback twice, so the proxy can be released here.
void AdSdkStandIn::Answer(ProxyRef callback, std::string method, std::vector<Value> args) {
  ++_answersSent;
  // The lambda owns the method name and arguments because it may run after this call has returned;
  // mutable lets it move them on into PostInvoke. The release comes after the post, as the bridge
  // still needs the proxy for the answer.
  _worker.Post([callback, method = std::move(method), args = std::move(args)]() mutable {
    platform::bridge::Bridge::PostInvoke(callback, std::move(method), std::move(args));
    platform::bridge::Bridge::ReleaseProxy(callback);
  });
}

}  // namespace kelvorin::standins

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "standins/standin_registry.hpp"

namespace kelvorin::standins {

/// The desktop stand-in for the phone's host activity class: the static field "currentActivity" reads as
/// null before frame `fromFrame` (time::Time::frameCount) and as the activity from then on. The activity
/// also answers the ad methods some builds call on it: static "JudgeAdsLoad"(type) → whether an ad of that
/// type is loaded (none is, unless a test says so), and instance "ShowAds"(type) and "CloseAds"(type).
class HostActivityStandIn final : public StandInClass {
 public:
  HostActivityStandIn(std::string className, int64_t fromFrame);

  const std::string& ClassName() const { return _className; }
  void SetFromFrame(int64_t frame) { _fromFrame = frame; }
  /// Whether "JudgeAdsLoad" reports an ad of `type` (1 full-screen, 2 rewarded) as loaded.
  void SetAdLoaded(int32_t type, bool loaded);
  int ShowAdsCalls(int32_t type) const;

  CallResult CallStatic(StandInRegistry& registry, std::string_view method,
                        std::span<const Value> args) override;
  CallResult GetStatic(StandInRegistry& registry, std::string_view field) override;

 private:
  class Activity;
  std::string _className;
  int64_t _fromFrame;
  std::shared_ptr<Activity> _activity;
  bool _loaded[3] = {false, false, false};
  int _shown[3] = {0, 0, 0};
};

}  // namespace kelvorin::standins

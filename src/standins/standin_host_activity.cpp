/*
 * Hands out one shared activity object once a set frame is reached, and answers ad calls for two
 * ad types. GetStatic creates the Activity on first use; its calls write to the owner's counters,
 * while the static query reads the loaded flags that SetAdLoaded sets.
 */
#include "standins/standin_host_activity.hpp"

#include "platform/time/game_time.hpp"

namespace kelvorin::standins {
namespace {

// The type is used directly as an index into the three-element arrays, so this check has to come
// before each access; slot 0 stays unused.
bool ValidType(int32_t type) {
  return type == 1 || type == 2;
}

}  // namespace

class HostActivityStandIn::Activity final : public StandInObject {
 public:
  explicit Activity(HostActivityStandIn& owner) : StandInObject(owner._className), _owner(owner) {}
  CallResult Call(StandInRegistry&, std::string_view method, std::span<const Value> args) override {
    if (method != "ShowAds" && method != "CloseAds") return CallResult::Failure(CallStatus::NoSuchMember);
    if (!ArgsMatch(args, {ValueKind::Int}) || !ValidType(std::get<int32_t>(args[0])))
      return CallResult::Failure(CallStatus::Refused);
    // CloseAds passes the same checks but leaves no count.
    if (method == "ShowAds") ++_owner._shown[std::get<int32_t>(args[0])];
    return CallResult::Success();
  }

 private:
  HostActivityStandIn& _owner;
};

HostActivityStandIn::HostActivityStandIn(std::string className, int64_t fromFrame)
    : _className(std::move(className)), _fromFrame(fromFrame) {}

void HostActivityStandIn::SetAdLoaded(int32_t type, bool loaded) {
  if (ValidType(type)) _loaded[type] = loaded;
}

int HostActivityStandIn::ShowAdsCalls(int32_t type) const {
  return ValidType(type) ? _shown[type] : 0;
}

CallResult HostActivityStandIn::CallStatic(StandInRegistry&, std::string_view method,
                                           std::span<const Value> args) {
  if (method != "JudgeAdsLoad") return CallResult::Failure(CallStatus::NoSuchMember);
  if (!ArgsMatch(args, {ValueKind::Int}) || !ValidType(std::get<int32_t>(args[0])))
    return CallResult::Failure(CallStatus::Refused);
  return CallResult::Success(_loaded[std::get<int32_t>(args[0])]);
}

CallResult HostActivityStandIn::GetStatic(StandInRegistry& registry, std::string_view field) {
  if (field != "currentActivity") return CallResult::Failure(CallStatus::NoSuchMember);
  // With _fromFrame 3, frames 0 to 2 read as null and frame 3 gives the activity.
  if (platform::time::Time::frameCount() < _fromFrame) return CallResult::Success();  // not there yet: null
  if (!_activity) _activity = std::make_shared<Activity>(*this);
  // Each read gives a new reference to the same object, so releasing one leaves the others valid.
  return CallResult::Success(registry.Track(_activity));
}

}  // namespace kelvorin::standins

/*
 * Checks calls against a fixed table of method signatures, counts those that match and writes them
 * to the event log. Instance calls come through an Entry made by New and static calls through
 * CallStatic; both end in Accept, so all objects share one set of counts with the class.
 */
#include "standins/standin_call_recorder.hpp"

#include "platform/bridge/event_log.hpp"

namespace kelvorin::standins {

class CallRecorderStandIn::Entry final : public StandInObject {
 public:
  explicit Entry(CallRecorderStandIn& owner) : StandInObject(owner._className), _owner(owner) {}
  CallResult Call(StandInRegistry&, std::string_view method, std::span<const Value> args) override {
    return _owner.Accept(method, args, false);
  }

 private:
  CallRecorderStandIn& _owner;
};

CallRecorderStandIn::CallRecorderStandIn(std::string className, std::string source,
                                         std::vector<Method> methods)
    : _className(std::move(className)), _source(std::move(source)), _methods(std::move(methods)) {}

int CallRecorderStandIn::Count(std::string_view method) const {
  auto it = _counts.find(method);
  return it == _counts.end() ? 0 : it->second;
}

CallResult CallRecorderStandIn::New(StandInRegistry& registry, std::span<const Value> args) {
  if (!args.empty()) return CallResult::Failure(CallStatus::Refused);
  return CallResult::Success(registry.Track(std::make_shared<Entry>(*this)));
}

CallResult CallRecorderStandIn::CallStatic(StandInRegistry&, std::string_view method,
                                           std::span<const Value> args) {
  return Accept(method, args, true);
}

CallResult CallRecorderStandIn::Accept(std::string_view method, std::span<const Value> args, bool isStatic) {
  // The first entry with this name and staticness decides: a later one with other argument kinds
  // is never tried.
  for (const Method& m : _methods) {
    if (m.Name != method || m.Static != isStatic) continue;
    if (args.size() != m.Args.size()) return CallResult::Failure(CallStatus::Refused);
    for (size_t i = 0; i < args.size(); ++i)
      if (KindOf(args[i]) != m.Args[i]) return CallResult::Failure(CallStatus::Refused);
    ++_counts[m.Name];
    platform::bridge::EventLog::Call(_source, method, args);
    return CallResult::Success();
  }
  // Also reached when a static method is called on an object, or the reverse.
  return CallResult::Failure(CallStatus::NoSuchMember);
}

}  // namespace kelvorin::standins

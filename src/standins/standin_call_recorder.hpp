#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "standins/standin_registry.hpp"

namespace kelvorin::standins {

/// A stand-in for a library that only receives calls (statistics, analytics): it accepts the listed methods
/// with exactly their argument kinds, answers void, and writes each call to the event log under its source
/// name. Instance methods are reached through objects made with no arguments; static methods on the class.
class CallRecorderStandIn final : public StandInClass {
 public:
  struct Method {
    std::string Name;
    std::vector<ValueKind> Args;
    bool Static = false;
  };

  CallRecorderStandIn(std::string className, std::string source, std::vector<Method> methods);

  const std::string& ClassName() const { return _className; }
  /// Accepted calls of `method` so far.
  int Count(std::string_view method) const;

  CallResult New(StandInRegistry& registry, std::span<const Value> args) override;
  CallResult CallStatic(StandInRegistry& registry, std::string_view method,
                        std::span<const Value> args) override;

 private:
  class Entry;
  CallResult Accept(std::string_view method, std::span<const Value> args, bool isStatic);

  std::string _className;
  std::string _source;
  std::vector<Method> _methods;
  std::map<std::string, int, std::less<>> _counts;
};

}  // namespace kelvorin::standins

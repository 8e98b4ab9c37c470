#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/json.hpp"

namespace kelvorin::platform::app {

/// Named values of the running game that scenarios and tools read and write ("play.status",
/// "record.Coin"). A name is served by the provider registered under exactly that name, else by the prefix
/// provider with the longest prefix it starts with ("record." serves "record.Coin" with field "Coin").
/// Getters and setters run on the main thread between frames.
class StateProviders {
 public:
  using Getter = std::function<Json()>;
  /// Applies a value; returns an empty string when it was taken, else why not ("must be a number").
  using Setter = std::function<std::string(const Json& value)>;
  /// The value of `field` (the name after the prefix), or nothing when there is no such field; `error` may
  /// then say why (left empty, the message says there is no such field).
  using PrefixGetter = std::function<std::optional<Json>(std::string_view field, std::string& error)>;
  using PrefixSetter = std::function<std::string(std::string_view field, const Json& value)>;
  /// The fields a prefix provider shows in a full snapshot, in order.
  using PrefixLister = std::function<std::vector<std::string>()>;

  /// Registers (or replaces) one value. Without a setter it is read-only.
  static void Register(std::string name, Getter get, Setter set = nullptr);
  /// Registers (or replaces) a provider of every name starting with `prefix` ("record.").
  static void RegisterPrefix(std::string prefix, PrefixGetter get, PrefixSetter set = nullptr,
                             PrefixLister list = nullptr);
  static void Unregister(std::string_view nameOrPrefix);
  /// Forgets every provider (tests).
  static void Clear();

  /// The value, or nothing with `error` saying why (no such name, no such field).
  static std::optional<Json> Get(std::string_view name, std::string* error = nullptr);
  /// True when the value was applied; else `error` says why (no such name, read-only, refused).
  static bool Set(std::string_view name, const Json& value, std::string* error = nullptr);
  /// Every exact provider in registration order, then every listed field of each prefix provider, as one
  /// object from name to value.
  static Json Snapshot();
};

}  // namespace kelvorin::platform::app

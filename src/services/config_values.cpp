/*
 * Keeps one process-wide set of configured values, which Set replaces as a whole and Get returns
 * by reference.
 */
#include "services/config_values.hpp"

namespace kelvorin::services {
namespace {

ConfigValues& Current() {
  static ConfigValues values;
  return values;
}

}  // namespace

const ConfigValues& ConfigValues::Get() {
  return Current();
}
void ConfigValues::Set(ConfigValues values) {
  Current() = std::move(values);
}

}  // namespace kelvorin::services

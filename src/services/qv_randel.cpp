/*
 * Creates and starts the statistics library's object once; ConfigValues must be filled before,
 * since init reads the key immediately.
 */
#include "services/qv_randel.hpp"

#include "services/config_values.hpp"

namespace kelvorin::services {

platform::core::Handle<QVRandel> QVRandel::instance;

void QVRandel::OnCreate() {
  if (instance) return;
  instance = this;
  qvrandelSdk = platform::bridge::BridgeObject::New(LibraryClass);
  qvrandelSdk.Call("init", ConfigValues::Get().StatisticsAppKey, false);
}

}  // namespace kelvorin::services

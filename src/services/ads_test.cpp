/*
 * Sends a fixed two-line text to the hint display through AdsManager, needing no AdsManager
 * instance.
 */
#include "services/ads_test.hpp"

#include "services/ads_manager.hpp"

namespace kelvorin::services {

platform::core::Handle<AdsTest> AdsTest::Instance;

void AdsTest::OnCreate() {
  if (!Instance) Instance = this;
}

void AdsTest::TestHint() {
  AdsManager::ShowHint("There are\nno more draws today");
}

}  // namespace kelvorin::services

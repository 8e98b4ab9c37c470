/*
 * Creates one node per outside service and adds its component, at the top level for the first
 * stage and under the given root for the two controllers.
 */
#include "content/services_setup.hpp"

#include "platform/core/scene.hpp"
#include "services/ads_controller.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_controller.hpp"
#include "services/android_helper.hpp"
#include "services/google_play_service_manager.hpp"
#include "services/qv_randel.hpp"
#include "services/umeng_manager.hpp"

namespace kelvorin::content {

namespace core = platform::core;

void BuildServiceNodes() {
  core::CreateNode("AndroidHelper")->AddComponent<services::AndroidHelper>();
  core::CreateNode("AdsManager")->AddComponent<services::AdsManager>();
  core::CreateNode("GooglePlayServiceManager")->AddComponent<services::GooglePlayServiceManager>();
  // Kept in a variable because the scene needs the node itself to mark it persistent.
  core::Node* statistics = core::CreateNode("QVRandel");
  statistics->AddComponent<services::QVRandel>();
  core::Scene::Instance().MarkPersistent(statistics);
  core::CreateNode("UmengManager")->AddComponent<services::UmengManager>();
}

void BuildRootServiceControllers(core::Node* root) {
  // The parent is set at creation, so the component is added to a node already under the root.
  core::CreateNode("AdsController", root)->AddComponent<services::AdsController>();
  core::CreateNode("AnalyticsController", root)->AddComponent<services::AnalyticsController>();
}

}  // namespace kelvorin::content

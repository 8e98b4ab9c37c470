#pragma once

#include "platform/core/node.hpp"

/// The nodes of the game's outside services: those of the first stage and the root's controllers.
namespace kelvorin::content {

/// The service nodes of the first stage, at the top level: AndroidHelper, AdsManager,
/// GooglePlayServiceManager, QVRandel and UmengManager (the first three keep themselves across stages;
/// QVRandel's node is kept too, as the statistics library is started once per run).
void BuildServiceNodes();

/// The root's service controllers: "AdsController" and "AnalyticsController" as children of `root` (the
/// application root, whose creation step finds them).
void BuildRootServiceControllers(platform::core::Node* root);

}  // namespace kelvorin::content

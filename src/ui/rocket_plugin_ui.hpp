#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::ui {

class CanonItem;

/// The rocket launchers of a cannon in the shop's preview: while shown (the page has the focus) they
/// launch a pair of decorative rockets every 1.67 s, the first pair 0.83 s after they were shown.
class RocketPluginUI : public platform::core::Component {
 public:
  /// The shop page that shows it; rockets fly in the node three levels above it.
  platform::core::Handle<ui::CanonItem> CanonItem;
  platform::core::Handle<platform::core::Node> RocketLEmitter;
  platform::core::Handle<platform::core::Node> RocketREmitter;
  /// The preview rocket template (an image with RocketUI).
  platform::core::Template RocketBulletUI;

 private:
  float _timeSpawn = 1.67f;
  float _time = 0.84f;

 public:
  /// Launches one preview rocket at `position` (world units).
  void SpawnRocket(platform::core::Vec3 position);

  float Time() const { return _time; }

  void OnEnable() override;
  void OnUpdate() override;
};

}  // namespace kelvorin::ui

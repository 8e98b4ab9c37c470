#pragma once

#include "combat/canon_plugin.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::combat {

class Canon;

/// A pair of rocket launchers on the cannon's shoulders. While shown (the cannon is firing) it launches
/// one rocket from each side every 1.67 s of game time, the first pair 0.83 s after it was shown. A rocket
/// hits as hard as MaxSpeed bullets of the carrying cannon.
class RocketPlugin : public CanonPlugin {
 public:
  platform::core::Handle<combat::Canon> Canon;
  platform::core::Handle<platform::core::Node> RocketLEmitter;
  platform::core::Handle<platform::core::Node> RocketREmitter;
  /// The rocket template handed to the pool.
  platform::core::Template RocketBullet;

 private:
  /// Seconds between rocket pairs.
  float _timeSpawn = 1.67f;
  /// Seconds since the last pair.
  float _time = 0.84f;

 public:
  /// Showing sets the launcher's clock back to 0.84 s first.
  void SetVisible(bool visible) override;
  /// Launches one rocket at `position` (world units) into the play field.
  void SpawnRocket(platform::core::Vec3 position);

  float Time() const { return _time; }

  /// Rockets (and their blasts) made ready in the pools when the launcher first runs, and puffs of each
  /// kind.
  static constexpr int32_t PreloadRockets = 4;
  static constexpr int32_t PreloadPuffs = 32;

  /// Fills the pools with what a firing launcher keeps in the air at most, so that no rocket or puff is
  /// made while it fires.
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace kelvorin::combat

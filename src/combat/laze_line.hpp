#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/tween/tween.hpp"

namespace kelvorin::combat {

class Canon;
class LaserHit;

/// One laser beam. Its node's up axis is the beam's direction and its parent node sweeps. Every frame it
/// casts a 20-unit ray from the hand on the layer "Ball", puts the end point on the first ball it meets
/// (or 20 units out), and draws the beam from the hand to the end point. A ball on the field that enters
/// the beam's own trigger takes half a bullet's damage.
class LazeLine : public platform::core::Component {
 public:
  platform::core::Handle<combat::Canon> Canon;
  /// Draws the beam's bright core.
  platform::core::Handle<platform::render::LineRenderer> BeamLine;
  /// The beam's end point.
  platform::core::Handle<combat::LaserHit> LaserHit;
  /// Where the beam starts.
  platform::core::Handle<platform::core::Node> Hand;
  /// A wider, fainter line drawn under the core (optional): the beam's glow.
  platform::core::Handle<platform::render::LineRenderer> BeamGlow;

  /// World units of the ray.
  static constexpr float Length = 20.f;

  /// Starts the endless sweep of the beam's parent: wait 0.5 s, turn to −30·t degrees over 0.5 s, to 30·t
  /// over 1 s, back to 0 over 0.5 s, again.
  void TweenLaze(int32_t t);

  /// Beams shown now (active and enabled).
  static int32_t LiveCount() { return _live; }

  /// Late, so that the beam starts where its hand was put this frame.
  void OnLateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(platform::core::Component& other) override;

 private:
  platform::tween::Sequence _sweep;
  static int32_t _live;
};

}  // namespace kelvorin::combat

/*
 * Runs one laser beam: a looping tween swings the parent node, and a late update casts a ray along
 * the beam's up axis to find its end. That point places the end node, and the lines are then drawn
 * from the hand to it.
 */
#include "combat/laze_line.hpp"

#include "combat/canon.hpp"
#include "combat/laser_hit.hpp"
#include "gameplay/ball.hpp"
#include "platform/math/mathf.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/tween/shortcuts.hpp"

namespace kelvorin::combat {

namespace core = platform::core;
namespace physics = platform::physics;
namespace tween = platform::tween;
namespace Mathf = platform::core::Mathf;
using core::Vec2;
using core::Vec3;

int32_t LazeLine::_live = 0;

void LazeLine::TweenLaze(int32_t t) {
  core::Node* sweep = GetNode()->Parent();
  if (!sweep) return;
  // Stops an earlier sweep, so that a second call does not leave two sequences turning the same
  // node.
  _sweep.Kill();
  const float angle = 30.f * (float)t;
  _sweep = tween::NewSequence()
               .AppendInterval(0.5f)
               .Append(tween::LocalRotate(sweep, {0.f, 0.f, -angle}, 0.5f))
               .Append(tween::LocalRotate(sweep, {0.f, 0.f, angle}, 1.f))
               .Append(tween::LocalRotate(sweep, {0.f, 0.f, 0.f}, 0.5f))
               .SetLoops(-1)
               .SetTarget(*sweep);
}

void LazeLine::OnEnable() {
  ++_live;
}

void LazeLine::OnDisable() {
  if (_live > 0) --_live;
}

void LazeLine::OnDestroy() {
  // The sweep targets the parent node, not this one, so it is stopped here explicitly.
  _sweep.Kill();
}

void LazeLine::OnLateUpdate() {
  core::Node* hand = Hand.Get();
  combat::LaserHit* end = LaserHit.Get();
  if (!hand || !end) return;
  const Vec3 origin = hand->Position();
  const float angle = GetNode()->Angle() * Mathf::Deg2Rad;
  // The up axis turned by the angle: 0 degrees gives (0, 1), 90 degrees gives (-1, 0).
  const Vec2 up{-Mathf::Sin(angle), Mathf::Cos(angle)};
  const int32_t ballMask = physics::LayerMask::GetMask("Ball");
  core::Node* endNode = end->GetNode();
  // The hit point is 2D, so z comes from the hand.
  if (physics::RaycastHit2D hit = physics::Physics2D::Raycast(origin.xy(), up, Length, ballMask))
    endNode->SetPosition({hit.Point.x, hit.Point.y, origin.z});
  else
    endNode->SetLocalPosition({0.f, Length, 0.f});
  // Read back in world space because a miss sets a local position.
  const Vec3 tip = endNode->Position();
  if (platform::render::LineRenderer* line = BeamLine.Get()) line->SetPositions(origin, tip);
  if (platform::render::LineRenderer* glow = BeamGlow.Get()) glow->SetPositions(origin, tip);
}

void LazeLine::OnTriggerEnter(core::Component& other) {
  if (!GetNode()->ActiveInHierarchy()) return;
  gameplay::Ball* ball = gameplay::Ball::OnFieldFrom(*other.GetNode());
  combat::Canon* canon = Canon.Get();
  if (!ball || !canon) return;
  ball->Bleed(canon->FirePower * 0.5f);
}

}  // namespace kelvorin::combat

/*
 * Starts the two beams' sweeps, then puts the emitters on the cannon's arm bones every frame; a
 * missing bone leaves its emitter where it was.
 */
#include "combat/laze_bullet.hpp"

#include "combat/canon.hpp"
#include "combat/laze_line.hpp"

namespace kelvorin::combat {

void LazeBullet::OnCreate() {
  // The sign mirrors the beams: -1 turns first to 30 degrees, 1 to -30.
  if (LazeLine* left = LeftLaze.Get()) left->TweenLaze(-1);
  if (LazeLine* right = RightLaze.Get()) right->TweenLaze(1);
}

void LazeBullet::OnUpdate() {
  combat::Canon* canon = Canon.Get();
  if (!canon) return;
  if (platform::render::SpriteRenderer* hand = HandLeft.Get())
    if (platform::anim::Bone* bone = canon->LeftArm.Bone())
      hand->GetNode()->SetPosition(bone->WorldPosition());
  if (platform::render::SpriteRenderer* hand = HandRight.Get())
    if (platform::anim::Bone* bone = canon->RightArm.Bone())
      hand->GetNode()->SetPosition(bone->WorldPosition());
}

}  // namespace kelvorin::combat

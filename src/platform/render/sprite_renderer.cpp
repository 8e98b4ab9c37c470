/*
 * Places a sprite from its node's transform, once as a world rectangle for callers and once as a
 * design-space rectangle handed to the renderer. Both methods share the same size and mirroring
 * rules, so a change to one belongs in the other.
 */
#include "platform/render/sprite_renderer.hpp"

#include <cmath>

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"

namespace kelvorin::platform::render {

core::Rect SpriteRenderer::WorldBounds() const {
  if (!Sprite) return {};
  core::Vec3 p = GetNode()->Position();
  core::Vec3 s = GetNode()->LossyScale();
  core::Vec2 size = Sprite->WorldSize();
  float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
  core::Vec2 pv = Sprite->Pivot();
  // A negative scale mirrors too, so it cancels a set flip. Mirroring moves the pivot: with pivot
  // x 0.25 and width 2, the left edge lies 0.5 left of the node, or 1.5 when flipped.
  bool fx = FlipX != (s.x < 0.f), fy = FlipY != (s.y < 0.f);
  float left = p.x - (fx ? 1.f - pv.x : pv.x) * w;
  float bottom = p.y - (fy ? 1.f - pv.y : pv.y) * h;
  return {left, bottom, w, h};
}

void SpriteRenderer::Draw(const Camera& camera) {
  if (!Sprite || Color.a <= 0.f) return;
  const core::Node* node = GetNode();
  core::Vec3 s = node->LossyScale();
  if (s.x == 0.f || s.y == 0.f) return;
  float ppu = camera.PixelsPerUnit();
  core::Vec2 size = Sprite->WorldSize();
  float w = size.x * std::fabs(s.x) * ppu, h = size.y * std::fabs(s.y) * ppu;
  bool fx = FlipX != (s.x < 0.f), fy = FlipY != (s.y < 0.f);
  // The sprite's pivot has its origin at the bottom-left; the draw API's at the top-left.
  core::Vec2 pv = Sprite->Pivot();
  // For pivot y 0.25 this gives 0.75 from the top, or 0.25 when flipped.
  core::Vec2 pivot{fx ? 1.f - pv.x : pv.x, fy ? pv.y : 1.f - pv.y};
  core::Vec2 at = camera.WorldToDesign(node->Position());
  Flip flip = (Flip)((fx ? (uint8_t)Flip::X : 0) | (fy ? (uint8_t)Flip::Y : 0));
  Renderer::Instance().DrawSprite(Sprite, {at.x - pivot.x * w, at.y - pivot.y * h, w, h}, node->Angle(),
                                  pivot, Color, flip);
}

}  // namespace kelvorin::platform::render

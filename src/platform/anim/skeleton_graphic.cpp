/*
 * Shows an animated skeleton among a canvas's graphics. The skeleton lives on a scaled child node
 * made by Skeleton(), which OnCreate calls, and Draw turns the current pose of each visible slot
 * node into one sprite in canvas units. Draw only reads the stored handle and never makes the
 * skeleton, so without data it draws nothing.
 */
#include "platform/anim/skeleton_graphic.hpp"

#include "platform/core/scene.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"

namespace kelvorin::platform::anim {

SkeletonGraphic::SkeletonGraphic(std::string_view path, float unitsPerSkeletonUnit)
    : SkeletonGraphic(Skeletons::Get(path), unitsPerSkeletonUnit) {}

SkeletonGraphic::SkeletonGraphic(std::shared_ptr<const SkeletonData> data, float unitsPerSkeletonUnit)
    : _data(std::move(data)), _unitsPerSkeletonUnit(unitsPerSkeletonUnit) {}

SkeletonAnimation* SkeletonGraphic::Skeleton() {
  if (SkeletonAnimation* s = _skeleton.Get()) return s;
  core::Node* node = GetNode();
  // Nothing is stored on this path, so a later call tries again.
  if (!_data || !node) return nullptr;
  core::Node* root = core::CreateNode("Skeleton", node);
  root->SetLocalScale({_unitsPerSkeletonUnit, _unitsPerSkeletonUnit, 1.f});
  SkeletonAnimation* s = root->AddComponent<SkeletonAnimation>(_data, false);
  _skeleton = s;
  return s;
}

void SkeletonGraphic::OnCreate() {
  ui::Graphic::OnCreate();
  Skeleton();
}

void SkeletonGraphic::Draw(render::Renderer& renderer, const ui::Canvas& canvas, float alpha) const {
  SkeletonAnimation* animation = _skeleton.Get();
  anim::Skeleton* skeleton = animation ? animation->GetSkeleton() : nullptr;
  if (!skeleton) return;
  core::Color tint = DrawColor(alpha) * animation->Color();
  const core::Node* canvasNode = canvas.GetNode();
  core::Vec3 canvasScale = canvasNode->LossyScale();
  float canvasAngle = canvasNode->Angle();
  for (Slot& slot : skeleton->Slots()) {
    const render::Sprite* sprite = slot.Attachment();
    const core::Node* node = slot.GetNode();
    if (!sprite || !node || !node->ActiveInHierarchy()) continue;
    core::Color color = tint * slot.Color();
    if (color.a <= 0.f) continue;
    core::Vec3 s = node->LossyScale();
    // Dividing by the canvas's own scale leaves design units: a slot at world scale 200 on a
    // canvas scaled 2 gives 100, so a sprite 0.5 units wide is drawn 50 wide. A zero canvas scale
    // gives 0, and the slot is skipped.
    float sx = canvasScale.x != 0.f ? s.x / canvasScale.x : 0.f;
    float sy = canvasScale.y != 0.f ? s.y / canvasScale.y : 0.f;
    if (sx == 0.f || sy == 0.f) continue;
    // Canvas units are design pixels; the sprite's size is in skeleton units.
    core::Vec2 size = sprite->WorldSize();
    float w = size.x * core::Mathf::Abs(sx), h = size.y * core::Mathf::Abs(sy);
    bool fx = sx < 0.f, fy = sy < 0.f;
    // The sprite's pivot has its origin at the bottom-left; the draw API's at the top-left.
    core::Vec2 pv = sprite->Pivot();
    // Mirroring moves the pivot to the opposite side. A sprite pivot of (0.25, 0.2) becomes (0.25,
    // 0.8) unflipped and (0.75, 0.2) flipped both ways.
    core::Vec2 pivot{fx ? 1.f - pv.x : pv.x, fy ? pv.y : 1.f - pv.y};
    core::Vec2 at = canvas.WorldToDesign(node->Position());
    auto flip = (render::Flip)((fx ? (int)render::Flip::X : 0) | (fy ? (int)render::Flip::Y : 0));
    renderer.DrawSprite(sprite, {at.x - pivot.x * w, at.y - pivot.y * h, w, h}, node->Angle() - canvasAngle,
                        pivot, color, flip);
  }
}

}  // namespace kelvorin::platform::anim

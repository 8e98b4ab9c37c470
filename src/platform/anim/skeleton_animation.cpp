/*
 * Drives a live skeleton from a component: it owns the data reference, the animation state and the
 * pose built from them. The pose is built lazily through EnsureBuilt, which needs both data and a
 * node. Each update runs Step, which advances the state, applies it and syncs the renderers; the
 * late update then lays the game's overrides on top and syncs again.
 */
#include "platform/anim/skeleton_animation.hpp"

#include "platform/time/game_time.hpp"

namespace kelvorin::platform::anim {

SkeletonAnimation::SkeletonAnimation(std::string_view path, bool spriteRenderers)
    : SkeletonAnimation(Skeletons::Get(path), spriteRenderers) {}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data, bool spriteRenderers)
    : _data(std::move(data)), _spriteRenderers(spriteRenderers) {
  AnimationState.SetData(_data);
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  // Bone and Slot pointers handed out earlier point into the old skeleton and dangle from here on.
  _skeleton.reset();
  _data = std::move(data);
  AnimationState.SetData(_data);
  EnsureBuilt();
}

bool SkeletonAnimation::EnsureBuilt() {
  if (_skeleton) return true;
  core::Node* node = GetNode();
  if (!_data || !node) return false;
  _skeleton = std::make_unique<anim::Skeleton>(_data, *node, _spriteRenderers);
  // Colour and sorting order may have been set before the skeleton existed, so the stored values
  // are passed on now. The constructor synced with its own default colour, hence the second sync.
  _skeleton->SetColor(_color);
  _skeleton->SetSortingOrder(_sortingOrder);
  _skeleton->SyncRenderers();
  return true;
}

const Animation* SkeletonAnimation::FindAnimation(std::string_view name) const {
  return _data ? _data->FindAnimation(name) : nullptr;
}

Bone* SkeletonAnimation::FindBone(std::string_view name) {
  return EnsureBuilt() ? _skeleton->FindBone(name) : nullptr;
}

Slot* SkeletonAnimation::FindSlot(std::string_view name) {
  return EnsureBuilt() ? _skeleton->FindSlot(name) : nullptr;
}

std::span<Bone> SkeletonAnimation::Bones() {
  return EnsureBuilt() ? _skeleton->Bones() : std::span<Bone>{};
}

std::span<Slot> SkeletonAnimation::Slots() {
  return EnsureBuilt() ? _skeleton->Slots() : std::span<Slot>{};
}

Skeleton* SkeletonAnimation::GetSkeleton() {
  return EnsureBuilt() ? _skeleton.get() : nullptr;
}

void SkeletonAnimation::SetToSetupPose() {
  if (!EnsureBuilt()) return;
  _skeleton->SetToSetupPose();
  _skeleton->SyncRenderers();
}

void SkeletonAnimation::SetBonesToSetupPose() {
  // Bone poses are written directly to the nodes, so no renderer sync is needed, unlike for slots.
  if (EnsureBuilt()) _skeleton->SetBonesToSetupPose();
}

void SkeletonAnimation::SetSlotsToSetupPose() {
  if (!EnsureBuilt()) return;
  _skeleton->SetSlotsToSetupPose();
  _skeleton->SyncRenderers();
}

void SkeletonAnimation::SetColor(core::Color color) {
  _color = color;
  if (_skeleton) _skeleton->SetColor(color);
}

void SkeletonAnimation::SetSortingOrder(int order) {
  _sortingOrder = order;
  if (_skeleton) _skeleton->SetSortingOrder(order);
}

void SkeletonAnimation::Step(float seconds) {
  if (!EnsureBuilt()) return;
  // Update comes first so that Apply poses the skeleton at the new time.
  AnimationState.Update(seconds);
  AnimationState.Apply(*_skeleton);
  _skeleton->SyncRenderers();
}

void SkeletonAnimation::OnCreate() {
  if (!EnsureBuilt()) return;
  if (!StartingAnimation.empty() && !AnimationState.GetCurrent(0))
    AnimationState.SetAnimation(0, StartingAnimation, StartingLoop);
  // Shows the first pose before the first frame is drawn.
  Step(0.f);
}

void SkeletonAnimation::OnUpdate() {
  Step(time::Time::deltaTime());
}

void SkeletonAnimation::OnLateUpdate() {
  // Does not build: without a skeleton there are no overrides to apply.
  if (!_skeleton) return;
  _skeleton->ApplyOverrides();
  _skeleton->SyncRenderers();
}

}  // namespace kelvorin::platform::anim

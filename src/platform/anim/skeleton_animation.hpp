#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/anim/animation_state.hpp"
#include "platform/anim/skeleton.hpp"
#include "platform/anim/skeleton_data.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::anim {

/// An animated skeleton in the world. Its bones are child nodes of this component's node (root bones
/// directly under it) and its slots child nodes of their bones, each with a sprite renderer (see
/// SkeletonGraphic for the interface), so the skeleton moves, scales and flips (negative scale) with its node
/// like any node.
///
/// Time: in the update step the animation state advances by the frame's scaled game time and poses the
/// bones and slots; in the late update the rotations, colours and attachments the game set since the last
/// late update are applied over that pose, so game code may set them in the fixed step, the update or the
/// late update and they show in this frame.
///
/// The bones and slots are built on first use (any of the accessors below, or the creation step), so a
/// template can look up slots right after adding the component.
class SkeletonAnimation : public core::Component {
 public:
  SkeletonAnimation() = default;
  /// The data registered under `path` with Skeletons (missing: logged once, the skeleton stays empty).
  /// Without `spriteRenderers` the slots get no renderers (an interface graphic draws them instead).
  explicit SkeletonAnimation(std::string_view path, bool spriteRenderers = true);
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data, bool spriteRenderers = true);
  ~SkeletonAnimation() override;

  /// Replaces the skeleton: the old bone nodes are destroyed (deferred) and new ones built now if the
  /// component is on a node. The tracks are cleared.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  /// Null when the component has no data.
  const SkeletonData* Data() const { return _data.get(); }

  /// Played on tracks; see AnimationState. Its names come from this skeleton's data.
  anim::AnimationState AnimationState;
  /// Set by a template: played on track 0 from the creation step (if nothing was set on track 0 by then).
  std::string StartingAnimation;
  bool StartingLoop = true;

  /// Null when the skeleton has no animation of that name.
  const Animation* FindAnimation(std::string_view name) const;
  /// Null when there is none of that name (or no data).
  anim::Bone* FindBone(std::string_view name);
  anim::Slot* FindSlot(std::string_view name);
  /// Bones parents first; slots in draw order. Empty without data.
  std::span<anim::Bone> Bones();
  std::span<anim::Slot> Slots();
  /// The live pose, or null without data.
  anim::Skeleton* GetSkeleton();

  /// Bones and slots back to the setup pose (game rotations and colours forgotten); takes effect at once.
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  /// Multiplies every slot's colour (a tint of the whole skeleton); drawn from the next pose write.
  core::Color Color() const { return _color; }
  void SetColor(core::Color color);
  /// Sorting order of the first slot; slot i draws at base + i. Takes effect at once.
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);

  /// Advances the animation by `seconds` and poses the skeleton, as the update step does with the frame's
  /// scaled delta. For previews and tests.
  void Step(float seconds);

  void OnCreate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  bool EnsureBuilt();

  std::shared_ptr<const SkeletonData> _data;
  std::unique_ptr<anim::Skeleton> _skeleton;
  core::Color _color = core::Color::White();
  int _sortingOrder = 0;
  bool _spriteRenderers = true;
};

}  // namespace kelvorin::platform::anim

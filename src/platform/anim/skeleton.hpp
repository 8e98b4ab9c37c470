#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::render {
class Sprite;
class SpriteRenderer;
}  // namespace kelvorin::platform::render

namespace kelvorin::platform::anim {

class Skeleton;

/// One bone of a live skeleton. Its pose is its node's local transform: position in the parent bone's units,
/// rotation in degrees counter-clockwise, scale. Animations write it in the update step.
class Bone {
 public:
  const BoneData& Data() const { return *_data; }
  const std::string& Name() const { return _data->Name; }
  int Index() const { return _index; }
  anim::Bone* Parent() const { return _parent; }
  /// The bone's node (a child of its parent bone's node, or of the skeleton's node for a root bone).
  core::Node* GetNode() const { return _node.Get(); }

  /// Local position in the parent bone's units, as the latest pose write left it.
  float X() const;
  float Y() const;
  /// Local rotation in degrees.
  float Rotation() const;
  /// Local scale (negative when the bone is flipped).
  float ScaleX() const;
  float ScaleY() const;
  /// Sets the local rotation in degrees. It takes effect on the node at once, is applied again after the
  /// animation in the skeleton's late update (so it wins over this frame's keys), and stays until an
  /// animation key next writes this bone's rotation.
  void SetRotation(float degrees);

  /// Position in world units: the skeleton node's transform is included, so moving, scaling or flipping the
  /// skeleton (negative scale) moves it. Current as of the latest pose write (the update step).
  core::Vec3 WorldPosition() const;
  float WorldX() const { return WorldPosition().x; }
  float WorldY() const { return WorldPosition().y; }
  /// Scale relative to the skeleton's node: the product of the bone scales from the root bone down to this
  /// one (negative when flipped within the skeleton). Multiply by the skeleton node's LossyScale for the
  /// scale in the world.
  float WorldScaleX() const;
  float WorldScaleY() const;

 private:
  friend class Skeleton;
  const BoneData* _data = nullptr;
  int _index = 0;
  anim::Bone* _parent = nullptr;
  core::Handle<core::Node> _node;
  float _rotationOverride = 0.f;
  bool _hasRotationOverride = false;
};

/// A named place on a bone where one sprite (the attachment) is drawn.
class Slot {
 public:
  const SlotData& Data() const { return *_data; }
  const std::string& Name() const { return _data->Name; }
  int Index() const { return _index; }
  anim::Bone* GetBone() const { return _bone; }
  /// The slot's node: a child of its bone's node, placed at the attachment's offset. Deactivate it to hide
  /// the slot.
  core::Node* GetNode() const { return _node.Get(); }
  /// The renderer drawing the slot, or null for a skeleton an interface graphic draws.
  render::SpriteRenderer* Renderer() const { return _renderer.Get(); }

  /// The slot's colour, multiplied into the attachment and by the skeleton's colour when drawn.
  core::Color Color() const { return _color; }
  /// Takes effect at once, is applied again in the skeleton's late update, and stays until an animation key
  /// next writes this slot's colour.
  void SetColor(core::Color color);
  /// The shown sprite, or null.
  const render::Sprite* Attachment() const { return _attachment; }
  /// Shows `sprite` (null hides it) until an attachment key next writes this slot.
  void SetAttachment(const render::Sprite* sprite);

 private:
  friend class Skeleton;
  const SlotData* _data = nullptr;
  int _index = 0;
  anim::Bone* _bone = nullptr;
  core::Handle<core::Node> _node;
  core::Handle<render::SpriteRenderer> _renderer;
  core::Color _color;
  const render::Sprite* _attachment = nullptr;
  core::Color _colorOverride;
  const render::Sprite* _attachmentOverride = nullptr;
  bool _hasColorOverride = false;
  bool _hasAttachmentOverride = false;
  // What the renderer was last given, so a colour or sprite the game set on it directly stays until the
  // pose changes.
  core::Color _drawnColor;
  const render::Sprite* _drawnSprite = nullptr;
  bool _drawnValid = false;
};

/// The live pose of a skeleton: bones as nodes under a root node, slots as nodes under their bones. Made by
/// the skeleton components; animations are applied to it by AnimationState.
class Skeleton {
 public:
  /// Builds the bone and slot nodes under `root`; with `renderers` each slot's node gets a sprite renderer.
  /// Attachment sprites are looked up once, here.
  Skeleton(std::shared_ptr<const SkeletonData> data, core::Node& root, bool renderers);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;
  /// Destroys the bone nodes (deferred, as every destroy).
  ~Skeleton();

  const SkeletonData& Data() const { return *_data; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return _data; }
  std::span<anim::Bone> Bones() { return _bones; }
  std::span<anim::Slot> Slots() { return _slots; }
  /// Null when there is none of that name.
  anim::Bone* FindBone(std::string_view name);
  anim::Slot* FindSlot(std::string_view name);

  /// Bones back to their setup pose, game rotations forgotten.
  void SetBonesToSetupPose();
  /// Slots back to their setup colour and attachment, game values forgotten.
  void SetSlotsToSetupPose();
  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }

  /// Poses every channel `animation` keys at `time` seconds of it (clamped to its keys).
  void ApplyAnimation(const Animation& animation, float time);
  /// Returns every channel `animation` keys to the setup pose (an animation replaced by another).
  void ResetChannels(const Animation& animation);
  /// Re-applies the rotations, colours and attachments the game set, over the animation.
  void ApplyOverrides();

  /// Multiplies every slot's colour when drawn.
  core::Color Color() const { return _color; }
  void SetColor(core::Color color) { _color = color; }
  /// Sorting order of the first slot; slot i draws at base + i.
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);
  /// Hands colours and attachments to the slots' renderers where they changed.
  void SyncRenderers();
  /// The sprite behind an attachment index of the data, or null.
  const render::Sprite* AttachmentSprite(int index) const;

 private:
  void SetBonePose(anim::Bone& bone, float x, float y, float rotation, float scaleX, float scaleY);
  void SetSlotPose(anim::Slot& slot, core::Color color, const render::Sprite* attachment);

  std::shared_ptr<const SkeletonData> _data;
  core::Handle<core::Node> _root;
  std::vector<anim::Bone> _bones;
  std::vector<anim::Slot> _slots;
  std::vector<const render::Sprite*> _attachments;
  core::Color _color;
  int _sortingOrder = 0;
};

}  // namespace kelvorin::platform::anim

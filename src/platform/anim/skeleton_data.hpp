#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.hpp"

namespace kelvorin::platform::anim {

/// How a key leads to the next one: a straight blend, or holding its value until the next key.
enum class Curve { Linear, Stepped };

/// One bone of a skeleton and its setup pose, relative to its parent bone (or to the skeleton's node for a
/// root bone): position in the skeleton's local units, rotation in degrees counter-clockwise, scale.
struct BoneData {
  std::string Name;
  /// The parent bone's name; empty for a root bone. Parents come before their children.
  std::string Parent;
  float X = 0.f;
  float Y = 0.f;
  float Rotation = 0.f;
  float ScaleX = 1.f;
  float ScaleY = 1.f;

  /// Filled by Finalize: index in SkeletonData::Bones, −1 for a root.
  int ParentIndex = -1;
};

/// A named place on a bone where a sprite is drawn. The order of slots is the draw order: the first slot is
/// drawn at the skeleton's base sorting order, each later one a step above.
struct SlotData {
  std::string Name;
  std::string Bone;
  /// Resource path of the sprite shown in the setup pose; empty shows nothing.
  std::string Attachment;
  core::Color Color = core::Color::White();
  /// Placement of the attachment relative to the bone, as the bone's own pose is given.
  float X = 0.f;
  float Y = 0.f;
  float Rotation = 0.f;
  float ScaleX = 1.f;
  float ScaleY = 1.f;

  /// Filled by Finalize.
  int BoneIndex = -1;
  int AttachmentIndex = -1;
};

/// Keys: times in seconds from the animation's start, kept sorted by Finalize. The curve of a key shapes
/// the way from it to the next key.
struct FloatKey {
  FloatKey() = default;
  FloatKey(float time, float value, anim::Curve curve = anim::Curve::Linear)
      : Time(time), Value(value), Curve(curve) {}
  float Time = 0.f;
  float Value = 0.f;
  anim::Curve Curve = anim::Curve::Linear;
};
struct Vec2Key {
  Vec2Key() = default;
  Vec2Key(float time, float x, float y, anim::Curve curve = anim::Curve::Linear)
      : Time(time), X(x), Y(y), Curve(curve) {}
  float Time = 0.f;
  float X = 0.f;
  float Y = 0.f;
  anim::Curve Curve = anim::Curve::Linear;
};
struct ColorKey {
  ColorKey() = default;
  ColorKey(float time, core::Color value, anim::Curve curve = anim::Curve::Linear)
      : Time(time), Value(value), Curve(curve) {}
  float Time = 0.f;
  core::Color Value;
  anim::Curve Curve = anim::Curve::Linear;
};
/// Switches the shown sprite (always stepped). An empty path hides the slot's picture.
struct AttachmentKey {
  AttachmentKey() = default;
  AttachmentKey(float time, std::string attachment) : Time(time), Attachment(std::move(attachment)) {}
  float Time = 0.f;
  std::string Attachment;

  /// Filled by Finalize: index in SkeletonData::AttachmentPaths, −1 for none.
  int Index = -1;
};

/// The keyed channels of one bone. Values are relative to the setup pose: rotation in degrees added to it
/// (interpolated as written, so 0 → 360 is a full turn), translation added to its position, scale
/// multiplying its scale.
struct BoneTimeline {
  std::string Bone;
  std::vector<FloatKey> Rotate;
  std::vector<Vec2Key> Translate;
  std::vector<Vec2Key> Scale;

  int BoneIndex = -1;
};

/// The keyed channels of one slot: its colour (absolute, multiplied into the sprite) and its attachment.
struct SlotTimeline {
  std::string Slot;
  std::vector<ColorKey> Color;
  std::vector<AttachmentKey> Attachment;

  int SlotIndex = -1;
};

/// A named animation. Before its first key a channel holds the first key's value, after its last key the
/// last key's value.
struct Animation {
  std::string Name;
  std::vector<BoneTimeline> Bones;
  std::vector<SlotTimeline> Slots;
  /// Length in seconds: the time of the latest key (Finalize raises a shorter value to it).
  float Duration = 0.f;

  /// The timeline of a bone, added if missing (valid until the next one is added).
  BoneTimeline& BoneKeys(std::string_view bone);
  SlotTimeline& SlotKeys(std::string_view slot);
};

/// What a skeleton is made of: bones (parents first), slots in draw order and animations. The content layer
/// fills one in code and registers it with Skeletons; Finalize resolves the names.
struct SkeletonData {
  std::string Name;
  std::vector<BoneData> Bones;
  std::vector<SlotData> Slots;
  std::vector<Animation> Animations;
  /// Filled by Finalize: every distinct sprite path the slots and attachment keys name.
  std::vector<std::string> AttachmentPaths;

  // The Add operations return the new element, valid until the next Add of the same kind.
  BoneData& AddBone(std::string name, std::string parent, float x = 0.f, float y = 0.f, float rotation = 0.f,
                    float scaleX = 1.f, float scaleY = 1.f);
  SlotData& AddSlot(std::string name, std::string bone, std::string attachment,
                    core::Color color = core::Color::White());
  Animation& AddAnimation(std::string name);

  /// Index by name, or −1.
  int FindBoneIndex(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  /// Null when the skeleton has no animation of that name.
  const Animation* FindAnimation(std::string_view name) const;

  /// Resolves names to indices, sorts keys by time and sets the durations. A bone whose parent is unknown
  /// or comes later, a slot on an unknown bone and a timeline of an unknown bone or slot are programmer
  /// errors: they assert, and a release build logs once and drops them (the bone becomes a root).
  void Finalize();
  bool Finalized() const { return _finalized; }

 private:
  int InternAttachment(const std::string& path);
  bool _finalized = false;
};

/// Makes a skeleton's data on its first use.
using SkeletonBuilder = std::function<SkeletonData()>;

/// Skeleton data by resource path ("Skeletons/Canon0"), built by builders the content layer registers. The
/// first Get runs the builder, finalizes the data and keeps it until the path is registered again. Main
/// thread only.
class Skeletons {
 public:
  /// Registering a path again replaces its builder; skeletons made from the old data keep it.
  static void Register(std::string path, SkeletonBuilder builder);
  static bool Has(std::string_view path);
  /// The data, built on first use; nullptr (logged once per path) for a path never registered.
  static std::shared_ptr<const SkeletonData> Get(std::string_view path);
  /// Forgets every path (tests).
  static void Clear();
};

}  // namespace kelvorin::platform::anim

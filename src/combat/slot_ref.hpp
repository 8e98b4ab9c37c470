#pragma once

#include <string_view>

#include "platform/anim/skeleton.hpp"
#include "platform/anim/skeleton_animation.hpp"
#include "platform/core/object.hpp"

namespace kelvorin::combat {

/// A slot of an animated skeleton, found by name once and safe to keep across frames: it reads as empty
/// once the skeleton component is gone or its skeleton has been replaced.
class SlotRef {
 public:
  SlotRef() = default;
  /// The slot named `name` of `animation`; empty when there is none.
  static SlotRef Find(platform::anim::SkeletonAnimation* animation, std::string_view name);

  platform::anim::Slot* Get() const;
  platform::anim::Slot* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// The slot's bone, or nullptr.
  platform::anim::Bone* Bone() const;

 private:
  platform::core::Handle<platform::anim::SkeletonAnimation> _owner;
  const platform::anim::SkeletonData* _data = nullptr;
  int _index = -1;
};

}  // namespace kelvorin::combat

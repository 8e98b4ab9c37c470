/*
 * Remembers a slot by its owner, skeleton data and index instead of by pointer, and looks it up
 * again on each Get.
 */
#include "combat/slot_ref.hpp"

namespace kelvorin::combat {

namespace anim = platform::anim;

SlotRef SlotRef::Find(anim::SkeletonAnimation* animation, std::string_view name) {
  SlotRef ref;
  if (!animation) return ref;
  anim::Slot* slot = animation->FindSlot(name);
  if (!slot) return ref;
  ref._owner = animation;
  ref._data = animation->Data();
  ref._index = slot->Index();
  return ref;
}

anim::Slot* SlotRef::Get() const {
  anim::SkeletonAnimation* owner = _owner.Get();
  // An index means something only for the data it was taken from, so a swapped skeleton yields
  // nullptr.
  if (!owner || _index < 0 || owner->Data() != _data) return nullptr;
  auto slots = owner->Slots();
  return (size_t)_index < slots.size() ? &slots[(size_t)_index] : nullptr;
}

anim::Bone* SlotRef::Bone() const {
  anim::Slot* slot = Get();
  return slot ? slot->GetBone() : nullptr;
}

}  // namespace kelvorin::combat

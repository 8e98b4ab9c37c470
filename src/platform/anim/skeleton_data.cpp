/*
 * Collects skeleton descriptions and serves them as shared, read-only data. A builder adds bones,
 * slots and animations by name; Finalize then turns the names into indices, sorts the keys and
 * works out durations, which the live skeleton relies on when it indexes without checks. The
 * registry keeps a builder per path, runs it on the first Get and hands out the cached result
 * afterwards.
 */
#include "platform/anim/skeleton_data.hpp"

#include <algorithm>
#include <cassert>
#include <map>
#include <string>

#include "platform/log/log.hpp"

namespace kelvorin::platform::anim {

namespace {

// Stops at the assert where asserts are enabled; elsewhere the problem is logged and Finalize
// carries on by dropping or re-rooting the entry.
void ReportDataError(const std::string& skeleton, const std::string& what) {
  assert(false && "skeleton data names a bone or slot that does not exist (see the log)");
  log::Once(log::Level::Error, "skeleton:" + skeleton + ":" + what, "Skeleton " + skeleton + ": " + what);
}

template <class Key>
void SortKeys(std::vector<Key>& keys) {
  // Stable, so keys with equal times keep the order they were added in. Two keys at time 1 make a
  // jump: a linear key before them blends towards the first, and from 1 on the second holds.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.f : keys.back().Time;
}

}  // namespace

BoneTimeline& Animation::BoneKeys(std::string_view bone) {
  for (auto& t : Bones)
    if (t.Bone == bone) return t;
  BoneTimeline& t = Bones.emplace_back();
  t.Bone = std::string(bone);
  return t;
}

SlotTimeline& Animation::SlotKeys(std::string_view slot) {
  for (auto& t : Slots)
    if (t.Slot == slot) return t;
  SlotTimeline& t = Slots.emplace_back();
  t.Slot = std::string(slot);
  return t;
}

BoneData& SkeletonData::AddBone(std::string name, std::string parent, float x, float y, float rotation,
                                float scaleX, float scaleY) {
  BoneData& b = Bones.emplace_back();
  b.Name = std::move(name);
  b.Parent = std::move(parent);
  b.X = x;
  b.Y = y;
  b.Rotation = rotation;
  b.ScaleX = scaleX;
  b.ScaleY = scaleY;
  return b;
}

SlotData& SkeletonData::AddSlot(std::string name, std::string bone, std::string attachment,
                                core::Color color) {
  SlotData& s = Slots.emplace_back();
  s.Name = std::move(name);
  s.Bone = std::move(bone);
  s.Attachment = std::move(attachment);
  s.Color = color;
  return s;
}

Animation& SkeletonData::AddAnimation(std::string name) {
  Animation& a = Animations.emplace_back();
  a.Name = std::move(name);
  return a;
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
  for (size_t i = 0; i < Bones.size(); ++i)
    if (Bones[i].Name == name) return (int)i;
  return -1;
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
  for (size_t i = 0; i < Slots.size(); ++i)
    if (Slots[i].Name == name) return (int)i;
  return -1;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : Animations)
    if (a.Name == name) return &a;
  return nullptr;
}

int SkeletonData::InternAttachment(const std::string& path) {
  // An empty path means no attachment. Other paths are stored once, so interning a, b, a gives 0,
  // 1, 0.
  if (path.empty()) return -1;
  for (size_t i = 0; i < AttachmentPaths.size(); ++i)
    if (AttachmentPaths[i] == path) return (int)i;
  AttachmentPaths.push_back(path);
  return (int)AttachmentPaths.size() - 1;
}

void SkeletonData::Finalize() {
  // Indices are handed out afresh below, so the list has to start empty.
  AttachmentPaths.clear();
  for (size_t i = 0; i < Bones.size(); ++i) {
    BoneData& bone = Bones[i];
    bone.ParentIndex = -1;
    if (bone.Parent.empty()) continue;
    int parent = FindBoneIndex(bone.Parent);
    // Requiring a lower index puts parents before their children and rules out cycles, including a
    // bone that names itself. Bone 2 with parent bone 5 becomes a root, because ParentIndex stays
    // -1.
    if (parent < 0 || parent >= (int)i) {
      ReportDataError(Name, "bone " + bone.Name + " has parent " + bone.Parent +
                                " that is unknown or not defined before it; made a root");
      continue;
    }
    bone.ParentIndex = parent;
  }
  for (SlotData& slot : Slots) {
    slot.BoneIndex = FindBoneIndex(slot.Bone);
    if (slot.BoneIndex < 0) ReportDataError(Name, "slot " + slot.Name + " is on unknown bone " + slot.Bone);
    slot.AttachmentIndex = InternAttachment(slot.Attachment);
  }
  // Slots on unknown bones are dropped; timelines refer to slots by index, so this comes first.
  std::erase_if(Slots, [](const SlotData& s) { return s.BoneIndex < 0; });

  for (Animation& animation : Animations) {
    float duration = 0.f;
    for (BoneTimeline& t : animation.Bones) {
      t.BoneIndex = FindBoneIndex(t.Bone);
      if (t.BoneIndex < 0)
        ReportDataError(Name, "animation " + animation.Name + " keys unknown bone " + t.Bone);
      SortKeys(t.Rotate);
      SortKeys(t.Translate);
      SortKeys(t.Scale);
      duration = std::max({duration, LastTime(t.Rotate), LastTime(t.Translate), LastTime(t.Scale)});
    }
    // Runs after the loop, since erasing inside it would disturb the iteration. ApplyAnimation
    // uses BoneIndex unchecked, so no -1 may remain.
    std::erase_if(animation.Bones, [](const BoneTimeline& t) { return t.BoneIndex < 0; });
    for (SlotTimeline& t : animation.Slots) {
      t.SlotIndex = FindSlotIndex(t.Slot);
      if (t.SlotIndex < 0)
        ReportDataError(Name, "animation " + animation.Name + " keys unknown slot " + t.Slot);
      SortKeys(t.Color);
      SortKeys(t.Attachment);
      for (AttachmentKey& key : t.Attachment) key.Index = InternAttachment(key.Attachment);
      duration = std::max({duration, LastTime(t.Color), LastTime(t.Attachment)});
    }
    std::erase_if(animation.Slots, [](const SlotTimeline& t) { return t.SlotIndex < 0; });
    // A duration set beforehand can lengthen the animation but not cut off keys: with the last key
    // at 1.5, a preset 2 stays 2 and a preset 1 becomes 1.5.
    animation.Duration = std::max(animation.Duration, duration);
  }
  _finalized = true;
}

namespace {

struct Entry {
  SkeletonBuilder builder;
  std::shared_ptr<const SkeletonData> data;
};

// The function-local static is created on first use, so registering from another file's static
// initialiser works. std::less<> allows lookups by string_view without building a string.
std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> registry;
  return registry;
}

}  // namespace

void Skeletons::Register(std::string path, SkeletonBuilder builder) {
  assert(builder && "a skeleton needs a builder");
  Entry& e = Registry()[std::move(path)];
  e.builder = std::move(builder);
  // Makes the next Get run the new builder; whoever still holds the old data keeps it alive.
  e.data.reset();
}

bool Skeletons::Has(std::string_view path) {
  return Registry().find(path) != Registry().end();
}

std::shared_ptr<const SkeletonData> Skeletons::Get(std::string_view path) {
  auto it = Registry().find(path);
  if (it == Registry().end()) {
    log::Once(log::Level::Error, "skeleton-missing:" + std::string(path),
              "No skeleton registered at " + std::string(path));
    return nullptr;
  }
  Entry& e = it->second;
  if (!e.data) {
    auto data = std::make_shared<SkeletonData>(e.builder());
    // Set before Finalize, whose error messages include the name.
    if (data->Name.empty()) data->Name = it->first;
    data->Finalize();
    e.data = std::move(data);
  }
  return e.data;
}

// Drops builders as well as cached data, so a path must be registered again before Get can find
// it.
void Skeletons::Clear() {
  Registry().clear();
}

}  // namespace kelvorin::platform::anim

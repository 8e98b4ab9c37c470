/*
 * Turns skeleton data into a tree of nodes and keeps that tree posed. The constructor creates the
 * bone nodes, hangs the slot nodes under them and applies the setup pose. Bone poses go straight
 * to the nodes, while a slot's colour and sprite wait in the Slot until SyncRenderers hands them
 * to its renderer. Within a frame ApplyAnimation has to come before ApplyOverrides, or keys would
 * overwrite the values the game set, and SyncRenderers follows so that the result is drawn.
 */
#include "platform/anim/skeleton.hpp"

#include <cassert>

#include "platform/core/scene.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace kelvorin::platform::anim {

namespace {

// The key pair around `time`: the last key at or before it (or the first key) and the blend towards the
// next one (0 when stepped, before the first key or after the last).
template <class Key>
const Key* Locate(const std::vector<Key>& keys, float time, const Key*& next, float& t) {
  // Both outputs are set before any return, so callers can pass uninitialised variables and test
  // `next` alone to decide whether to blend.
  next = nullptr;
  t = 0.f;
  if (keys.empty()) return nullptr;
  if (time < keys.front().Time) return &keys.front();
  // Needs keys sorted by time. With linear keys at 0, 1 and 2 and time 1.5, lo and hi meet at 2,
  // so the key at 1 is returned with the one at 2 as `next` and t = 0.5. Of several keys at the
  // same time the last one is chosen.
  size_t lo = 0, hi = keys.size();  // first key with Time > time
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (keys[mid].Time <= time)
      lo = mid + 1;
    else
      hi = mid;
  }
  // The early return for times before the first key keeps lo above 0; without it lo - 1 could wrap
  // around.
  const Key* key = &keys[lo - 1];
  if (lo < keys.size() && key->Curve == Curve::Linear) {
    next = &keys[lo];
    float span = next->Time - key->Time;
    t = span > 0.f ? (time - key->Time) / span : 0.f;
  }
  return key;
}

float Blend(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

float Bone::X() const {
  return _node ? _node->LocalPosition().x : _data->X;
}
float Bone::Y() const {
  return _node ? _node->LocalPosition().y : _data->Y;
}
float Bone::Rotation() const {
  return _node ? _node->LocalEulerAngles().z : _data->Rotation;
}
float Bone::ScaleX() const {
  return _node ? _node->LocalScale().x : _data->ScaleX;
}
float Bone::ScaleY() const {
  return _node ? _node->LocalScale().y : _data->ScaleY;
}

void Bone::SetRotation(float degrees) {
  _rotationOverride = degrees;
  _hasRotationOverride = true;
  if (core::Node* n = _node.Get()) {
    core::Vec3 e = n->LocalEulerAngles();
    if (e.z != degrees) n->SetLocalEulerAngles({e.x, e.y, degrees});
  }
}

core::Vec3 Bone::WorldPosition() const {
  core::Node* n = _node.Get();
  return n ? n->Position() : core::Vec3{};
}

// Multiplies the x scales up the parent chain and ignores rotations between the bones. A bone
// scaled -0.5 under a root scaled 2 gives -1.
float Bone::WorldScaleX() const {
  float s = 1.f;
  for (const Bone* b = this; b; b = b->_parent) s *= b->ScaleX();
  return s;
}

float Bone::WorldScaleY() const {
  float s = 1.f;
  for (const Bone* b = this; b; b = b->_parent) s *= b->ScaleY();
  return s;
}

void Slot::SetColor(core::Color color) {
  _color = color;
  _colorOverride = color;
  _hasColorOverride = true;
}

void Slot::SetAttachment(const render::Sprite* sprite) {
  _attachment = sprite;
  _attachmentOverride = sprite;
  // Null is a legal override (show nothing), so this flag, not the pointer, tells whether one is
  // set.
  _hasAttachmentOverride = true;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, core::Node& root, bool renderers)
    : _data(std::move(data)), _root(&root) {
  assert(_data && "a skeleton needs its data");
  assert(_data->Finalized() && "skeleton data must be finalized (Skeletons::Get does it)");
  const SkeletonData& d = *_data;
  _attachments.reserve(d.AttachmentPaths.size());
  for (const std::string& path : d.AttachmentPaths) _attachments.push_back(render::Sprites::Get(path));

  // Sized once, before any pointer is taken: _parent and Slot::_bone point into this vector, so
  // growing it later would leave them dangling.
  _bones.resize(d.Bones.size());
  for (size_t i = 0; i < d.Bones.size(); ++i) {
    const BoneData& bd = d.Bones[i];
    Bone& bone = _bones[i];
    bone._data = &bd;
    bone._index = (int)i;
    // Finalize accepts only parents with a lower index, so the parent's node already exists when
    // its children are made.
    bone._parent = bd.ParentIndex >= 0 ? &_bones[(size_t)bd.ParentIndex] : nullptr;
    core::Node* parentNode = bone._parent ? bone._parent->GetNode() : &root;
    bone._node = core::CreateNode(bd.Name, parentNode);
  }
  _slots.resize(d.Slots.size());
  for (size_t i = 0; i < d.Slots.size(); ++i) {
    const SlotData& sd = d.Slots[i];
    Slot& slot = _slots[i];
    slot._data = &sd;
    slot._index = (int)i;
    slot._bone = &_bones[(size_t)sd.BoneIndex];
    core::Node* node = core::CreateNode(sd.Name, slot._bone->GetNode());
    node->SetLocalPosition({sd.X, sd.Y, 0.f});
    node->SetLocalEulerAngles({0.f, 0.f, sd.Rotation});
    node->SetLocalScale({sd.ScaleX, sd.ScaleY, 1.f});
    slot._node = node;
    if (renderers) slot._renderer = node->AddComponent<render::SpriteRenderer>();
  }
  SetToSetupPose();
  SetSortingOrder(_sortingOrder);
  SyncRenderers();
}

Skeleton::~Skeleton() {
  // Root bones carry the rest of the tree with them.
  for (Bone& bone : _bones)
    if (!bone._parent)
      if (core::Node* n = bone._node.Get()) core::Destroy(n);
}

Bone* Skeleton::FindBone(std::string_view name) {
  for (Bone& b : _bones)
    if (b.Name() == name) return &b;
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
  for (Slot& s : _slots)
    if (s.Name() == name) return &s;
  return nullptr;
}

const render::Sprite* Skeleton::AttachmentSprite(int index) const {
  return index >= 0 && (size_t)index < _attachments.size() ? _attachments[(size_t)index] : nullptr;
}

// Writes only the parts that differ from the node's transform. The position's z, the x and y
// angles and the scale's z pass through unchanged.
void Skeleton::SetBonePose(Bone& bone, float x, float y, float rotation, float scaleX, float scaleY) {
  core::Node* n = bone._node.Get();
  if (!n) return;
  core::Vec3 p = n->LocalPosition();
  if (p.x != x || p.y != y) n->SetLocalPosition({x, y, p.z});
  core::Vec3 e = n->LocalEulerAngles();
  if (e.z != rotation) n->SetLocalEulerAngles({e.x, e.y, rotation});
  core::Vec3 s = n->LocalScale();
  if (s.x != scaleX || s.y != scaleY) n->SetLocalScale({scaleX, scaleY, s.z});
}

void Skeleton::SetSlotPose(Slot& slot, core::Color color, const render::Sprite* attachment) {
  slot._color = color;
  slot._attachment = attachment;
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : _bones) {
    const BoneData& d = *b._data;
    SetBonePose(b, d.X, d.Y, d.Rotation, d.ScaleX, d.ScaleY);
    // Otherwise the next ApplyOverrides would put the game's rotation back over the setup pose.
    b._hasRotationOverride = false;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& s : _slots) {
    SetSlotPose(s, s._data->Color, AttachmentSprite(s._data->AttachmentIndex));
    s._hasColorOverride = false;
    s._hasAttachmentOverride = false;
  }
}

// Bone keys are relative to the setup pose: rotation and translation are added, scale is
// multiplied. A setup rotation of 30 halfway between keys 0 and 90 gives 75; a setup scale of 2
// halfway between 1 and 1.5 gives 2.5. Slot keys replace the value instead.
void Skeleton::ApplyAnimation(const Animation& animation, float time) {
  for (const BoneTimeline& tl : animation.Bones) {
    Bone& bone = _bones[(size_t)tl.BoneIndex];
    const BoneData& d = *bone._data;
    core::Node* n = bone._node.Get();
    if (!n) continue;
    // Starting from the node's present values lets a channel without keys keep what an earlier
    // animation or the game gave it.
    core::Vec3 p = n->LocalPosition();
    float x = p.x, y = p.y, rotation = n->LocalEulerAngles().z;
    core::Vec3 s = n->LocalScale();
    float scaleX = s.x, scaleY = s.y;
    const FloatKey* fnext;
    const Vec2Key* vnext;
    float t;
    // Angles are blended as plain numbers, not along the shorter arc: keys 350 and 10 turn back
    // through 180.
    if (const FloatKey* k = Locate(tl.Rotate, time, fnext, t))
      rotation = d.Rotation + (fnext ? Blend(k->Value, fnext->Value, t) : k->Value);
    if (const Vec2Key* k = Locate(tl.Translate, time, vnext, t)) {
      x = d.X + (vnext ? Blend(k->X, vnext->X, t) : k->X);
      y = d.Y + (vnext ? Blend(k->Y, vnext->Y, t) : k->Y);
    }
    if (const Vec2Key* k = Locate(tl.Scale, time, vnext, t)) {
      scaleX = d.ScaleX * (vnext ? Blend(k->X, vnext->X, t) : k->X);
      scaleY = d.ScaleY * (vnext ? Blend(k->Y, vnext->Y, t) : k->Y);
    }
    SetBonePose(bone, x, y, rotation, scaleX, scaleY);
  }
  for (const SlotTimeline& tl : animation.Slots) {
    Slot& slot = _slots[(size_t)tl.SlotIndex];
    const ColorKey* cnext;
    float t;
    if (const ColorKey* k = Locate(tl.Color, time, cnext, t))
      slot._color =
          cnext ? core::Color{Blend(k->Value.r, cnext->Value.r, t), Blend(k->Value.g, cnext->Value.g, t),
                              Blend(k->Value.b, cnext->Value.b, t), Blend(k->Value.a, cnext->Value.a, t)}
                : k->Value;
    if (!tl.Attachment.empty()) {
      // Attachment keys always hold: the last key at or before `time` (the first one before it).
      const AttachmentKey* k = &tl.Attachment.front();
      for (const AttachmentKey& key : tl.Attachment)
        if (key.Time <= time) k = &key;
      slot._attachment = AttachmentSprite(k->Index);
    }
  }
}

// Channels without keys keep their present values. Override flags are left alone, so a value the
// game has just set still wins in ApplyOverrides.
void Skeleton::ResetChannels(const Animation& animation) {
  for (const BoneTimeline& tl : animation.Bones) {
    Bone& bone = _bones[(size_t)tl.BoneIndex];
    const BoneData& d = *bone._data;
    core::Node* n = bone._node.Get();
    if (!n) continue;
    core::Vec3 p = n->LocalPosition();
    core::Vec3 s = n->LocalScale();
    bool move = !tl.Translate.empty(), scale = !tl.Scale.empty();
    SetBonePose(bone, move ? d.X : p.x, move ? d.Y : p.y,
                tl.Rotate.empty() ? n->LocalEulerAngles().z : d.Rotation, scale ? d.ScaleX : s.x,
                scale ? d.ScaleY : s.y);
  }
  for (const SlotTimeline& tl : animation.Slots) {
    Slot& slot = _slots[(size_t)tl.SlotIndex];
    if (!tl.Color.empty()) slot._color = slot._data->Color;
    if (!tl.Attachment.empty()) slot._attachment = AttachmentSprite(slot._data->AttachmentIndex);
  }
}

void Skeleton::ApplyOverrides() {
  for (Bone& b : _bones) {
    if (!b._hasRotationOverride) continue;
    b._hasRotationOverride = false;
    b.SetRotation(b._rotationOverride);
    // SetRotation raises the flag again, so it is lowered after the call. Left up, the old
    // rotation would be reapplied on each later call and hide this bone's rotation keys.
    b._hasRotationOverride = false;
  }
  for (Slot& s : _slots) {
    if (s._hasColorOverride) s._color = s._colorOverride;
    if (s._hasAttachmentOverride) s._attachment = s._attachmentOverride;
    s._hasColorOverride = false;
    s._hasAttachmentOverride = false;
  }
}

// Goes straight to the renderers without SyncRenderers: with order 10, slot 3 gets 13.
void Skeleton::SetSortingOrder(int order) {
  _sortingOrder = order;
  for (Slot& s : _slots)
    if (render::SpriteRenderer* r = s._renderer.Get()) r->SortingOrder = order + s._index;
}

void Skeleton::SyncRenderers() {
  for (Slot& s : _slots) {
    render::SpriteRenderer* r = s._renderer.Get();
    if (!r) continue;
    core::Color c = _color * s._color;
    // Colour and sprite are compared separately, so a change of one does not rewrite the other.
    // Before the first hand-over _drawnValid is false and both are written.
    if (!s._drawnValid || c != s._drawnColor) r->Color = c;
    if (!s._drawnValid || s._attachment != s._drawnSprite) r->Sprite = s._attachment;
    s._drawnColor = c;
    s._drawnSprite = s._attachment;
    s._drawnValid = true;
  }
}

}  // namespace kelvorin::platform::anim

/*
 * Drives one shop page: its lock look, its animation and its preview fire. SetFocus settles the
 * lock first and stores the resulting focus in _isFocus. OnUpdate reads that flag and, while it is
 * set, turns elapsed time into volleys for SpawnBullet. The beams swing independently of focus,
 * from OnStart until OnDestroy.
 */
#include "ui/canon_item.hpp"

#include "combat/bullet_ui.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace pui = platform::ui;
namespace tween = platform::tween;
namespace Mathf = platform::core::Mathf;
using core::Vec3;

namespace {

bool Owned(int32_t canonId) {
  const auto& statuses = record::Preference::Instance().DataGame.CannonStatuses;
  // An id outside the stored list counts as not owned, so a short record cannot cause a read past
  // its end.
  return canonId >= 0 && (size_t)canonId < statuses.size() && statuses[(size_t)canonId].IsOpen;
}

/// The first text in `node`'s subtree below it, inactive ones included.
core::Node* FirstTextChild(core::Node* node) {
  // Searches depth first: a child, then everything below it, before the next sibling. The text on
  // the starting node itself does not count.
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    core::Node* child = node->Child(i);
    if (child->GetComponent<pui::Text>()) return child;
    if (core::Node* deeper = FirstTextChild(child)) return deeper;
  }
  return nullptr;
}

}  // namespace

int32_t CanonItem::UnlockLevel(int32_t canonId) {
  switch (canonId) {
    case 8:
      return 20;
    case 9:
      return 50;
    default:
      return 0;
  }
}

bool CanonItem::IsLevelLocked(int32_t canonId) {
  const int32_t level = UnlockLevel(canonId);
  // Cannon 8, not owned, is locked at CurrentLevel 19 and free at 20. Owning it lifts the lock at
  // any level.
  return level > 0 && record::Preference::Instance().DataGame.CurrentLevel < level && !Owned(canonId);
}

core::Node* CanonItem::LockNote() const {
  platform::anim::SkeletonGraphic* picture = Picture.Get();
  return picture ? FirstTextChild(picture->GetNode()) : nullptr;
}

bool CanonItem::LockShown() const {
  core::Node* note = LockNote();
  return note && note->ActiveSelf();
}

void CanonItem::SetFocus(bool isFocus) {
  _isFocus = isFocus;
  platform::anim::SkeletonGraphic* picture = Picture.Get();
  if (UnlockLevel(CanonId) > 0) {
    const bool locked = IsLevelLocked(CanonId);
    // The lock overrides the requested focus, so the add-on, the animation and OnUpdate below all
    // see the page as idle.
    if (locked) _isFocus = false;
    if (core::Node* note = LockNote()) note->SetActive(locked);
    if (picture) picture->Color = locked ? core::Color::Black() : core::Color::White();
  }
  if (core::Node* plugin = GoPlugin.Get()) plugin->SetActive(_isFocus);
  if (platform::anim::SkeletonAnimation* skeleton = picture ? picture->Skeleton() : nullptr)
    if (!skeleton->AnimationState.SetAnimation(0, _isFocus ? FireName : IdleName, true))
      skeleton->AnimationState.ClearTracks();
}

void CanonItem::OnStart() {
  if (pui::RectTransform* left = LazeLeft.Get()) TweenLaze(left, -1);
  if (pui::RectTransform* right = LazeRight.Get()) TweenLaze(right, 1);
}

void CanonItem::OnDestroy() {
  // The swings loop without end, so they have to be stopped by hand when the item goes.
  _lazeLeft.Kill();
  _lazeRight.Kill();
}

void CanonItem::TweenLaze(pui::RectTransform* hand, int32_t t) {
  if (!hand) return;
  core::Node* node = hand->GetNode();
  const float angle = 30.f * (float)t;
  tween::Sequence swing = tween::NewSequence()
                              .AppendInterval(0.5f)
                              .Append(tween::LocalRotate(node, {0.f, 0.f, -angle}, 0.5f))
                              .Append(tween::LocalRotate(node, {0.f, 0.f, angle}, 1.f))
                              .Append(tween::LocalRotate(node, {0.f, 0.f, 0.f}, 0.5f))
                              .SetLoops(-1)
                              .SetTarget(*node);
  // Any hand other than LazeRight uses the left slot. The old swing is killed first, so two never
  // turn the same beam.
  tween::Sequence& slot = hand == LazeRight.Get() ? _lazeRight : _lazeLeft;
  slot.Kill();
  slot = swing;
}

void CanonItem::OnUpdate() {
  if (!_isFocus) return;
  _timeSpawn += platform::time::Time::fixedDeltaTime;
  // With the defaults, the smaller of 30 and 10 gives a volley every 0.1 s.
  const float interval = 1.f / Mathf::Min(_fireSpeed, _maxSpeed);
  if (_timeSpawn < interval) return;
  // Subtracts the interval instead of clearing the timer, so the time left over counts towards the
  // next volley.
  _timeSpawn -= interval;
  // Bullets above the volley cap are packed into each volley: 30 / 10 gives 3, with a minimum of
  // 1. The remainder is carried in _oddSpeed to the next volley.
  const int32_t n = Mathf::SaturateToInt(Mathf::Max((_oddSpeed + _fireSpeed) / _maxSpeed, 1.f));
  _oddSpeed = Mathf::Max(0.f, _oddSpeed + _fireSpeed - _maxSpeed * (float)n);
  core::Node* emitter = BulletEmitter.Get();
  SpawnBullet(emitter ? emitter->Position() : GetNode()->Position(), n);
}

void CanonItem::SpawnBullet(Vec3 position, int32_t num) {
  core::Node* parent = GetNode()->Parent();
  // Climbs to the third node above this one as the bullets' parent. If the tree is shallower,
  // nothing is fired.
  for (int i = 0; i < 2 && parent; ++i) parent = parent->Parent();
  if (!parent) return;
  for (int32_t i = 0; i < num; ++i) {
    core::Node* copy = presentation::VemoPool::Spawn(Bullet, parent);
    if (!copy) return;
    auto* image = copy->GetComponent<pui::Image>();
    if (image && SpriteBullet) image->Sprite = SpriteBullet;
    copy->SetPosition(position);
    auto* rect = copy->GetComponent<pui::RectTransform>();
    const float w = rect ? rect->Width() : 0.f;
    // Centres the fan on the start point. With 3 bullets 20 wide the step is 25, so the offsets
    // are -25, 0 and 25.
    const float x = copy->LocalPosition().x + w * 1.25f * ((float)i - (float)(num - 1) / 2.f);
    if (auto* bullet = copy->GetComponent<combat::BulletUI>())
      bullet->SpreadTo(x, 0.13f);
    else
      presentation::VemoPool::Despawn(copy);
  }
}

}  // namespace kelvorin::ui

#pragma once

#include <cstdint>
#include <string>

#include "platform/anim/skeleton_graphic.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/core/templates.hpp"
#include "platform/math/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::ui {

/// One page of the cannon shop: a cannon's animated picture with its name and price. The focused page
/// plays the firing animation, shows its add-on and fires little pooled preview bullets; a cannon locked
/// by level (8 below level 20, 9 below level 50, while not owned) is drawn black with its lock note and
/// never takes the focus look.
class CanonItem : public platform::core::Component {
 public:
  /// Cannon id 0–9.
  int32_t CanonId = 0;
  /// The cannon's picture. Its first text child (active or not) is the lock note.
  platform::core::Handle<platform::anim::SkeletonGraphic> Picture;
  /// Played while not focused; a name the picture lacks clears its tracks.
  std::string IdleName;
  /// Played while focused.
  std::string FireName = "fire_01";
  /// Where preview bullets start.
  platform::core::Handle<platform::core::Node> BulletEmitter;
  /// A preview bullet: an image with BulletUI.
  platform::core::Template Bullet;

 private:
  /// Preview bullets per second, before the cap.
  float _fireSpeed = 30.f;
  /// Volleys per second (the cap).
  float _maxSpeed = 10.f;
  float _timeSpawn = 0.f;
  float _oddSpeed = 0.f;

 public:
  /// The picture of the cannon's add-on, shown while focused (optional).
  platform::core::Handle<platform::core::Node> GoPlugin;
  std::string CanonName;
  /// 0 = free.
  int32_t PriceCoin = 0;
  /// Premium cannons are not sold for coins.
  bool IsPremium = false;
  const platform::render::Sprite* SpriteBullet = nullptr;

 private:
  bool _isFocus = false;

 public:
  /// The laser preview's two beams (optional), swung by TweenLaze from the item's start on, in mirror image.
  platform::core::Handle<platform::ui::RectTransform> LazeLeft;
  platform::core::Handle<platform::ui::RectTransform> LazeRight;

  /// The level that must be cleared before cannon `canonId` can be bought, or 0 for no level lock:
  /// 20 for cannon 8, 50 for cannon 9. Clearing the level shown as N raises CurrentLevel to N.
  static int32_t UnlockLevel(int32_t canonId);
  /// Whether cannon `canonId` is locked by level in the current record: it has an unlock level, the
  /// record's CurrentLevel is below it, and the cannon is not owned.
  static bool IsLevelLocked(int32_t canonId);

  /// Focused or idle look; a level-locked cannon stays idle, black, with its lock note.
  void SetFocus(bool isFocus);
  /// One volley of `num` preview bullets from `position` (world units), fanned out 1.25 bullet widths
  /// apart over 0.13 s.
  void SpawnBullet(platform::core::Vec3 position, int32_t num);
  /// Swings `hand` back and forth for ever: wait 0.5 s, turn to −30·t degrees over 0.5 s, to 30·t over
  /// 1 s, back to 0 over 0.5 s.
  void TweenLaze(platform::ui::RectTransform* hand, int32_t t);

  bool IsFocus() const { return _isFocus; }
  float TimeSpawn() const { return _timeSpawn; }
  float OddSpeed() const { return _oddSpeed; }
  /// Whether the lock note shows.
  bool LockShown() const;
  /// The lock note: the picture's first text child, or nullptr.
  platform::core::Node* LockNote() const;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  platform::tween::Sequence _lazeLeft;
  platform::tween::Sequence _lazeRight;
};

}  // namespace kelvorin::ui

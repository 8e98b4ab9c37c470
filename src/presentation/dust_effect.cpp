/*
 * Spreads and fades a random number of puffs copied from a template child, then gives the whole
 * effect back after its lifetime. Copies are kept in _puffs and reused by index, so MakePuffs can
 * create them ahead and StartEffect only has to reset them. StartEffect arms _endAt, and OnUpdate
 * waits for it on scaled time.
 */
#include "presentation/dust_effect.hpp"

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/effect_tweens.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::presentation {

using platform::core::Vec2;
using platform::core::Vec3;
using platform::random::Random;
using platform::render::SpriteRenderer;
namespace tween = platform::tween;

namespace {

// A puff as the template child makes it: a fresh copy, or an earlier one set back (its tweens stopped).
SpriteRenderer* Puff(const platform::core::Node& blur, platform::core::Node* parent,
                     std::vector<platform::core::Handle<SpriteRenderer>>& puffs, size_t index) {
  // A slot can outlive its sprite: an empty handle is filled with a new copy in place, so the
  // other indices stay valid.
  SpriteRenderer* puff = index < puffs.size() ? puffs[index].Get() : nullptr;
  if (!puff) {
    puff = effect::CopySprite(blur, parent);
    if (!puff) return nullptr;
    if (index < puffs.size())
      puffs[index] = puff;
    else
      puffs.emplace_back(puff);
    return puff;
  }
  platform::core::Node* node = puff->GetNode();
  // The move targets the node and the fade targets the sprite, so both are killed; a leftover one
  // would pull the reset puff back to its old course.
  tween::Tweens::Kill(*node);
  tween::Tweens::Kill(*puff);
  node->SetLocalPosition(blur.LocalPosition());
  node->SetLocalEulerAngles(blur.LocalEulerAngles());
  node->SetLocalScale(blur.LocalScale());
  // The last use faded the alpha to 0, so without the template's colour the puff would stay
  // invisible.
  if (const auto* from = blur.GetComponent<SpriteRenderer>()) puff->Color = from->Color;
  node->SetActive(true);
  return puff;
}

}  // namespace

void DustEffect::MakePuffs() {
  platform::core::Node* blur = BallBlur.Get();
  if (!blur) return;
  _puffs.reserve((size_t)MAX_PUFFS);
  for (size_t i = 0; i < (size_t)MAX_PUFFS; ++i) {
    // Puffs that already exist are kept, so a second call only fills gaps.
    if (i < _puffs.size() && _puffs[i]) continue;
    SpriteRenderer* puff = effect::CopySprite(*blur, GetNode());
    if (!puff) return;
    puff->GetNode()->SetActive(false);
    if (i < _puffs.size())
      _puffs[i] = puff;
    else
      _puffs.emplace_back(puff);
  }
}

void DustEffect::StartEffect(Vec3 position, float scale, float colliderWidth) {
  platform::core::Node* node = GetNode();
  node->SetLocalScale({scale, scale, scale});
  node->SetPosition(position);
  platform::core::Node* blur = BallBlur.Get();
  _puffs.reserve((size_t)MAX_PUFFS);
  // A fresh bound before every puff: 5 to 9 puffs, the higher counts less likely.
  for (_puffCount = 0; _puffCount < Random::Range(5, 10); ++_puffCount) {
    // The loop draws its bound again each time: at count 5 it ends with a chance of 1 in 5, at 6
    // with 2 in 5, and at 9 for certain.
    auto* puff = blur ? Puff(*blur, node, _puffs, (size_t)_puffCount) : nullptr;
    float duration = Random::Range(0.4f, 0.6f);
    float distance = Random::Range(colliderWidth / 4.f, colliderWidth / 3.f);
    int angle = Random::Range(0, 360);
    float k = Random::Range(0.2f, 0.4f);
    // Tested after the draws, so a missing puff uses up as many random numbers as a present one.
    if (!puff) continue;
    puff->GetNode()->SetLocalScale({k, k, 1.f});
    // Local to the effect's node, so its scale applies too: a collider 1.2 wide gives 0.3 to 0.4,
    // halved at scale 0.5.
    Vec2 to = effect::Direction((float)angle) * distance;
    tween::LocalMove(puff->GetNode(), {to.x, to.y, 0.f}, duration).SetEase(tween::Ease::OutQuad);
    effect::FadeSprite(puff, 0.f, duration).SetEase(tween::Ease::InQuad);
  }
  // Puffs of an earlier, larger use stay hidden.
  for (size_t i = (size_t)_puffCount; i < _puffs.size(); ++i)
    if (SpriteRenderer* extra = _puffs[i].Get()) extra->GetNode()->SetActive(false);
  // The longest puff tween also lasts 0.6 s, so a shorter LIFETIME would cut puffs off.
  _endAt = platform::time::Time::timeAsDouble() + (double)LIFETIME;
}

void DustEffect::OnUpdate() {
  if (_endAt < 0.0 || platform::time::Time::timeAsDouble() < _endAt) return;
  // Cleared first, so the effect is handed back once and then idles until StartEffect sets a new
  // time.
  _endAt = -1.0;
  VemoPool::Despawn(GetNode());
}

}  // namespace kelvorin::presentation

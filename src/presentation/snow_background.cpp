/*
 * Keeps a set of pooled flakes falling through a layout rectangle. OnStart fills the pool and
 * starts a routine that launches the flakes after layout; OnUpdate then moves each one and
 * relaunches it from the top once it lands. The list of falls is the shared state, with one entry
 * per flake in the air.
 */
#include "presentation/snow_background.hpp"

#include "platform/core/node.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/ease.hpp"
#include "platform/ui/image.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::presentation {

using platform::core::Color;
using platform::core::Node;
using platform::core::Rect;

// One generator serves every instance, and its fixed seed repeats the same sequence of draws in
// each run.
platform::random::Generator& SnowBackground::Flakes() {
  static platform::random::Generator generator(0x534E4F57u);
  return generator;
}

void SnowBackground::OnStart() {
  _falls.reserve((size_t)FlakeCount);
  VemoPool::Preload(ImageSnow, GetNode(), FlakeCount);
  StartRoutine(Begin());
}

platform::routine::Routine SnowBackground::Begin() {
  // The rectangle has its final size once this frame has been laid out.
  co_await platform::routine::EndOfFrame();
  Rect area = Area();
  // Random heights spread the first flakes over the whole area; later launches start at its top
  // edge.
  for (int32_t i = 0; i < FlakeCount; ++i) CreateSnow(area.y + Flakes().Range(0.f, area.height));
}

Rect SnowBackground::Area() const {
  platform::ui::RectTransform* rect = LayoutRect.Get();
  return rect ? rect->GetRect() : Rect{};
}

void SnowBackground::CreateSnow(float posY) {
  Fall fall;
  if (Launch(posY, fall)) _falls.push_back(fall);
}

// On failure `fall` is left untouched, so the caller must discard it.
bool SnowBackground::Launch(float posY, Fall& fall) {
  Node* flake = VemoPool::Spawn(ImageSnow, GetNode());
  if (!flake) return false;
  platform::random::Generator& random = Flakes();
  Rect area = Area();
  flake->SetLocalPosition({area.x + random.Range(0.f, area.width), posY, 0.f});
  float k = random.Range(0.2f, 1.f);
  flake->SetLocalScale({k, k, 1.f});
  if (auto* image = flake->GetComponent<platform::ui::Image>())
    image->Color = Color(1.f, 1.f, 1.f, random.Range(0.5f, 1.f));
  int speed = random.Range(100, 150);
  fall.Flake = flake;
  fall.StartY = posY;
  fall.EndY = area.y;
  // A drop of 600 at speed 120 takes 5 s.
  fall.Duration = (posY - area.y) / (float)speed;
  fall.Elapsed = 0.f;
  return true;
}

void SnowBackground::OnUpdate() {
  const float dt = platform::time::Time::deltaTime();
  for (size_t i = 0; i < _falls.size();) {
    Fall& fall = _falls[i];
    Node* flake = fall.Flake.Get();
    if (!flake) {
      // Destroyed from outside: the snow goes on with one flake fewer.
      _falls[i] = _falls.back();
      _falls.pop_back();
      // The last entry now sits at index i, so i stays put for it to be handled too.
      continue;
    }
    fall.Elapsed += dt;
    // Testing for landing first keeps a zero duration, from a flake launched at the bottom edge,
    // out of Evaluate.
    bool landed = fall.Elapsed >= fall.Duration;
    float e =
        landed ? 1.f : platform::tween::Evaluate(platform::tween::Ease::OutQuad, fall.Elapsed, fall.Duration);
    platform::core::Vec3 p = flake->LocalPosition();
    flake->SetLocalPosition({p.x, fall.StartY + (fall.EndY - fall.StartY) * e, p.z});
    if (landed) {
      ++_landed;
      VemoPool::Despawn(flake);
      Rect top = Area();
      // Launch overwrites this same entry, so the list does not grow and the reference stays
      // valid.
      if (!Launch(top.y + top.height, fall)) {
        _falls[i] = _falls.back();
        _falls.pop_back();
        continue;
      }
    }
    ++i;
  }
}

}  // namespace kelvorin::presentation

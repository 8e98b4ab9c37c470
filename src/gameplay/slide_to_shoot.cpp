/*
 * Plays the swipe hint as an endless coroutine. OnStart records where the scene placed the four
 * images, and each pass puts them Sweep units to the left, invisible, then fades them in, slides
 * them home and fades them out. The tweens run on their own while the coroutine only waits between
 * the steps, so the waits and the tween durations have to fit together.
 */
#include "gameplay/slide_to_shoot.hpp"

#include "platform/core/node.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace tween = platform::tween;
namespace routine = platform::routine;
using platform::ui::Image;

namespace {

constexpr float FadeIn = 0.1f;
constexpr float SlideTime = 1.f;
constexpr float FadeOut = 0.2f;
constexpr float SwooshAlpha = 0.8f;

core::Vec2 LocalXY(const core::Handle<Image>& image) {
  return image ? image->GetNode()->LocalPosition().xy() : core::Vec2{};
}

/// Puts the image at `at` (z 0) and stops whatever still animates it from an earlier loop.
void Place(Image* image, core::Vec2 at, float alpha) {
  // Moves are started on the node and fades on the image, so both have to be stopped; a leftover
  // one would fight the new position or alpha.
  core::Node* node = image->GetNode();
  tween::Tweens::Kill(*node);
  tween::Tweens::Kill(*image);
  node->SetLocalPosition({at.x, at.y, 0.f});
  image->Color = core::Color::White().WithAlpha(alpha);
}

}  // namespace

void SlideToShoot::OnStart() {
  // The homes must be read before SwipeHand, which shifts the images: read later, a home at x 100
  // would be recorded as -200.
  _handPos = LocalXY(ImageHand);
  _sw1Pos = LocalXY(ImageSwoosh1);
  _sw2Pos = LocalXY(ImageSwoosh2);
  _sw3Pos = LocalXY(ImageSwoosh3);
  _started = true;
  SwipeHand();
}

void SlideToShoot::OnEnable() {
  // An enable that comes before OnStart is ignored, because the homes are not recorded yet and the
  // images would sweep to zero.
  if (_started) SwipeHand();
}

void SlideToShoot::SwipeHand() {
  if (Image* hand = ImageHand.Get()) Place(hand, {_handPos.x - Sweep, _handPos.y}, 0.f);
  // Ends any loop already running, so that repeated calls never leave two loops moving the same
  // images.
  StopAllRoutines();
  StartRoutine(SwipeLoop());
}

routine::Routine SlideToShoot::SwipeLoop() {
  for (;;) {
    // Every stroke is placed and faded in at once; the slides then start one after the other.
    Image* hand = ImageHand.Get();
    if (hand) {
      Place(hand, {_handPos.x - Sweep, _handPos.y}, 0.f);
      platform::ui::Fade(hand, 1.f, FadeIn);
    }
    Image* swooshes[3] = {ImageSwoosh1.Get(), ImageSwoosh2.Get(), ImageSwoosh3.Get()};
    core::Vec2 homes[3] = {_sw1Pos, _sw2Pos, _sw3Pos};
    for (int i = 0; i < 3; ++i)
      if (swooshes[i]) {
        Place(swooshes[i], {homes[i].x - Sweep, homes[i].y}, 0.f);
        platform::ui::Fade(swooshes[i], SwooshAlpha, FadeIn);
      }
    // Equal to FadeIn, so the images have reached full strength when the hand starts to move.
    co_await routine::Wait(0.1f);

    // The images are looked up again after the wait, since a pointer taken before the suspension
    // may no longer be valid.
    if ((hand = ImageHand.Get())) {
      core::Handle<Image> target(hand);
      tween::LocalMoveX(hand->GetNode(), _handPos.x, SlideTime)
          .SetEase(tween::Ease::OutQuad)
          .OnComplete([target] {
            if (Image* i = target.Get()) platform::ui::Fade(i, 0.f, FadeOut).SetDelay(0.3f);
          });
    }
    // The two tables make everything fade together. Counted from the hand's start, the swooshes
    // arrive at 1.1, 1.2 and 1.3 s and wait 0.2, 0.1 and 0 s, so each fades at 1.3 s, as does the
    // hand (1 + 0.3).
    const float delays[3] = {0.1f, 0.2f, 0.3f};
    const float fadeAfter[3] = {0.2f, 0.1f, 0.f};
    swooshes[0] = ImageSwoosh1.Get();
    swooshes[1] = ImageSwoosh2.Get();
    swooshes[2] = ImageSwoosh3.Get();
    for (int i = 0; i < 3; ++i)
      if (Image* swoosh = swooshes[i]) {
        core::Handle<Image> target(swoosh);
        float after = fadeAfter[i];
        tween::LocalMoveX(swoosh->GetNode(), homes[i].x, SlideTime)
            .SetEase(tween::Ease::OutQuad)
            .SetDelay(delays[i])
            .OnComplete([target, after] {
              if (Image* s = target.Get()) platform::ui::Fade(s, 0.f, FadeOut).SetDelay(after);
            });
      }
    // The last fade ends at about 1.5 s, which leaves roughly half a second with nothing visible
    // before the next pass.
    co_await routine::Wait(2.f);
  }
}

}  // namespace kelvorin::gameplay

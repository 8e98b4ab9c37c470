/*
 * Builds tweens that drive a property of an interface component through a getter and a setter.
 * Each function checks its pointer first and returns an empty tween on null. Otherwise the lambdas
 * keep the raw pointer, and SetTarget ties the tween to the component, so that it must end before
 * the pointer dangles.
 */
#include "platform/ui/ui_tweens.hpp"

#include "platform/log/log.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {

using core::Vec2;

namespace {

// The log key is built from `what`, so the three anchored moves, which pass the same words, share
// one message between them.
bool Present(const void* target, const char* what) {
  if (target) return true;
  log::Once(log::Level::Error, std::string("ui-tween-null-") + what,
            std::string("A ") + what + " tween was asked for a missing component; nothing moves");
  return false;
}

}  // namespace

// Writes the alpha alone, so a change other code makes to red, green or blue meanwhile is kept.
tween::Tween Fade(Graphic* g, float alpha, float duration) {
  if (!Present(g, "fade")) return {};
  return tween::To([g] { return g->Color.a; }, [g](float a) { g->Color.a = a; }, alpha, duration)
      .SetTarget(*g);
}

// Writes the alpha as well: beside a running Fade on the same graphic both set it, and the later
// write of a tick stands.
tween::Tween ColorTo(Graphic* g, core::Color color, float duration) {
  if (!Present(g, "colour")) return {};
  return tween::To([g] { return g->Color; }, [g](core::Color c) { g->Color = c; }, color, duration)
      .SetTarget(*g);
}

tween::Tween FadeGroup(CanvasGroup* group, float alpha, float duration) {
  if (!Present(group, "group fade")) return {};
  return tween::To([group] { return group->Alpha; }, [group](float a) { group->Alpha = a; }, alpha, duration)
      .SetTarget(*group);
}

tween::Tween FillAmountTo(Image* image, float amount, float duration) {
  if (!Present(image, "fill")) return {};
  return tween::To([image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
                   amount, duration)
      .SetTarget(*image);
}

tween::Tween AnchorPosTo(RectTransform* rect, Vec2 target, float duration) {
  if (!Present(rect, "anchored move")) return {};
  return tween::To([rect] { return rect->AnchoredPosition(); },
                   [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, target, duration)
      .SetTarget(*rect);
}

tween::Tween AnchorPosX(RectTransform* rect, float x, float duration) {
  if (!Present(rect, "anchored move")) return {};
  return tween::To([rect] { return rect->AnchoredPosition().x; },
                   [rect](float v) {
                     // y is read again at each tick, so an AnchorPosY can run on the same
                     // rectangle: x to 10 and y to 20 together end at (10, 20).
                     rect->SetAnchoredPosition({v, rect->AnchoredPosition().y});
                   },
                   x, duration)
      .SetTarget(*rect);
}

tween::Tween AnchorPosY(RectTransform* rect, float y, float duration) {
  if (!Present(rect, "anchored move")) return {};
  return tween::To([rect] { return rect->AnchoredPosition().y; },
                   [rect](float v) {
                     // An x remembered from the start would undo what an AnchorPosX or other code
                     // has written since.
                     rect->SetAnchoredPosition({rect->AnchoredPosition().x, v});
                   },
                   y, duration)
      .SetTarget(*rect);
}

tween::Tween SizeDeltaTo(RectTransform* rect, Vec2 size, float duration) {
  if (!Present(rect, "size")) return {};
  return tween::To([rect] { return rect->SizeDelta(); }, [rect](Vec2 s) { rect->SetSizeDelta(s); }, size,
                   duration)
      .SetTarget(*rect);
}

}  // namespace kelvorin::platform::ui

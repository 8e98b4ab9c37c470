/*
 * Sizes a UI image around another one, then runs a growth tween and a fade sequence side by side
 * in real time. OnCreate must run before StartEff, because it fills the image handle without which
 * StartEff only destroys the node.
 */
#include "presentation/effect_button.hpp"

#include "platform/core/scene.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace kelvorin::presentation {

namespace tween = platform::tween;
namespace pui = platform::ui;
using platform::core::Color;
using platform::core::Node;
using platform::core::Vec2;

void EffectButton::OnCreate() {
  Image = GetComponent<pui::Image>();
}

int EffectButton::LiveCount() {
  int count = 0;
  platform::core::Scene::Instance().ForEachComponent([&count](platform::core::Component& c) {
    // Copies already marked for destruction can still be visited, so they are left out of the
    // count.
    if (dynamic_cast<EffectButton*>(&c) && !c.IsDestroying()) ++count;
  });
  return count;
}

void EffectButton::StartEff(pui::Image* parent) {
  pui::Image* image = Image.Get();
  Node* node = GetNode();
  if (!image) {
    platform::core::Destroy(node);
    return;
  }
  if (!parent) parent = image;
  image->Color = Color(1.f, 1.f, 1.f, 0.f);
  auto* rect = GetComponent<pui::RectTransform>();
  auto* around = parent->GetComponent<pui::RectTransform>();
  if (!rect || !around) {
    platform::core::Destroy(node);
    return;
  }
  // A 200 by 80 button starts the ripple at 210 by 90 and ends it at 280 by 160.
  Vec2 start = around->Size() + Vec2{RippleStartMargin, RippleStartMargin};
  rect->SetSizeDelta(start);
  // In real time, as the press that starts it: a ripple of the pause screen's button plays while game
  // time stands still.
  pui::SizeDeltaTo(rect, start + Vec2{RippleGrowth, RippleGrowth}, RippleTime)
      .SetUpdate(true)
      .OnComplete([node] { platform::core::Destroy(node); });
  // The fades take 0.1 + 0.4 = 0.5 s, as long as the growth, so the outline is transparent when
  // its node goes.
  tween::NewSequence()
      .Append(pui::Fade(image, 1.f, RippleFadeIn))
      .Append(pui::Fade(image, 0.f, RippleFadeOut))
      .SetTarget(*image)
      .SetUpdate(true);
}

}  // namespace kelvorin::presentation

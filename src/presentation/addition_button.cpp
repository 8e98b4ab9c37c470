/*
 * Gives a button its press feedback by hooking its events once, at creation. A press plays the
 * click, starts the shrink and may add a ripple; a release starts the way back; hiding the button
 * puts it at full size at once. These steps share _press, the one scale tween, and _held, which
 * still marks the press after the shrink has ended.
 */
#include "presentation/addition_button.hpp"

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/effect_button.hpp"

namespace kelvorin::presentation {

using platform::core::Handle;
using platform::core::Node;
using platform::ui::EventTrigger;
using platform::ui::EventTriggerType;
using RES = base::DATA_RESOURCES;

void AdditionButton::OnCreate() {
  if (EffectType == EFFECT_TYPE::NOEFF) {
    if (auto* button = GetComponent<platform::ui::Button>()) button->OnClick.AddListener([] { PlayClick(); });
    return;
  }
  EventTrigger* hook = GetComponent<EventTrigger>();
  if (!hook) hook = GetNode()->AddComponent<EventTrigger>();
  trigger = hook;
  // The listeners hold a handle instead of `this`, so an event that arrives after the component is
  // gone finds null and does nothing.
  Handle<AdditionButton> self(this);
  hook->Add(EventTriggerType::PointerDown, [self] {
    if (AdditionButton* b = self.Get()) b->EffectOnDown();
  });
  hook->Add(EventTriggerType::PointerUp, [self] {
    if (AdditionButton* b = self.Get()) b->EffectOnExit();
  });
}

void AdditionButton::PlayClick() {
  if (AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(RES::AUDIO::EFFECT_CLICK);
}

void AdditionButton::EffectOnDown() {
  PlayClick();
  Node* node = GetNode();
  _held = true;
  // The way back from the last release may still be running; unless it ends here, two tweens would
  // write the scale.
  _press.Kill(false);
  _press = platform::tween::Scale(node, PressedScale, PressScaleTime).SetUpdate(true);
  const char* ripple = EffectType == EFFECT_TYPE::CIRCLE      ? RES::PREFAB::CIRCLE_BUTTON_EFFECT
                       : EffectType == EFFECT_TYPE::RECTANGLE ? RES::PREFAB::REC_BUTTON_EFFECT
                                                              : nullptr;
  if (!ripple) return;
  Node* copy = InstantiatePrefab(ripple);
  if (!copy) return;
  copy->SetParent(node, false);
  if (auto* effect = copy->GetComponent<EffectButton>())
    effect->StartEff(GetComponent<platform::ui::Image>());
}

void AdditionButton::EffectOnExit() {
  _held = false;
  _press.Kill(false);
  _press = platform::tween::Scale(GetNode(), 1.f, PressScaleTime).SetUpdate(true);
}

void AdditionButton::OnDisable() {
  // Both tests are needed: a button held for 1 s has finished its 0.2 s shrink and rests at 0.95,
  // while one just released is no longer held but still growing. With neither, the scale is left
  // alone.
  if (!_held && !_press.IsActive()) return;
  _held = false;
  _press.Kill(false);
  _press = {};
  GetNode()->SetLocalScale({1.f, 1.f, 1.f});
}

}  // namespace kelvorin::presentation

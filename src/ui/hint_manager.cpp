/*
 * Shows a short message on a panel that slides up, grows and later goes away by itself. ShowHint
 * fills in the text, starts the tweens and a timed routine; the routine calls HideHint, whose fade
 * ends by resetting the panel and switching the window off. Both stop the stored tweens first,
 * because old and new ones would drive the same colour, position and scale.
 */
#include "ui/hint_manager.hpp"

#include <string>

#include "platform/app/json.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/log/log.hpp"
#include "platform/render/font.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace kelvorin::ui {

namespace tween = platform::tween;
using platform::core::Node;
using platform::core::Vec3;

platform::core::Handle<HintManager> HintManager::Ins;

void HintManager::OnCreate() {
  Ins = this;
  // The callback reads Ins on each call and captures nothing, so it gives a default Json when
  // there is no instance or no visible hint.
  platform::app::StateProviders::Register("hint", [] {
    const std::string* text = Ins ? Ins->ShownText() : nullptr;
    return text ? platform::app::Json(*text) : platform::app::Json();
  });
}

void HintManager::OnStart() {
  if (Node* window = HintWindow.Get()) window->SetActive(false);
}

void HintManager::OnDestroy() {
  // If another instance has taken over Ins, the "hint" name now serves that one and must stay
  // registered.
  if (Ins == this) platform::app::StateProviders::Unregister("hint");
}

Node* HintManager::Panel() const {
  Node* window = HintWindow.Get();
  return window ? window->Child(0) : nullptr;
}

platform::ui::Image* HintManager::PanelImage() const {
  Node* panel = Panel();
  return panel ? panel->GetComponent<platform::ui::Image>() : nullptr;
}

platform::ui::Text* HintManager::PanelText() const {
  Node* panel = Panel();
  Node* label = panel ? panel->Child(0) : nullptr;
  return label ? label->GetComponent<platform::ui::Text>() : nullptr;
}

const std::string* HintManager::ShownText() const {
  Node* window = HintWindow.Get();
  platform::ui::Text* text = PanelText();
  return window && window->ActiveSelf() && text ? &text->GetText() : nullptr;
}

size_t HintManager::CountCharacters(std::string_view utf8) {
  size_t count = 0;
  // NextCodePoint moves `i` forward, so the loop has no step of its own. "A" counts 1 and U+1F600
  // counts 2, so eight such emoji already reach the 16-character limit.
  for (size_t i = 0; i < utf8.size();) count += platform::render::NextCodePoint(utf8, i) > 0xFFFF ? 2 : 1;
  return count;
}

void HintManager::ShowHint(const char* str, Node* tra) {
  // A string_view must not be built from a null pointer, so null becomes an empty view, which the
  // other overload replaces with NoAdsText.
  ShowHint(str ? std::string_view(str) : std::string_view(), tra);
}

void HintManager::KillPanelTweens() {
  _fade.Kill();
  _move.Kill();
  _scale.Kill();
}

void HintManager::ShowHint(std::string_view str, Node* tra) {
  (void)tra;
  platform::log::Info("=========================str" + std::string(str));
  std::string_view message = str.empty() ? std::string_view(NoAdsText) : str;
  Node* window = HintWindow.Get();
  Node* panel = Panel();
  if (!window || !panel) {
    platform::log::Once(platform::log::Level::Error, "HintManager.NoWindow", "HintManager: no hint window");
    return;
  }
  window->SetActive(true);
  if (platform::ui::Text* text = PanelText()) text->SetText(message);

  size_t characters = CountCharacters(message);
  float displayTime = DisplayTime(characters);
  // A hide that is still fading out would deactivate the new hint when it ends.
  KillPanelTweens();
  if (platform::ui::Image* image = PanelImage()) _fade = platform::ui::Fade(image, 1.f, 0.1f);
  panel->SetLocalPosition({0.f, -200.f, 0.f});
  _move = tween::ToAxis([panel] { return panel->LocalPosition(); },
                        [panel](Vec3 p) { panel->SetLocalPosition(p); }, 0.f, 1, 0.2f)
              .SetTarget(*panel);
  panel->SetLocalScale({0.3f, 0.3f, 0.3f});
  // The step is at 16, as in DisplayTime: 15 characters grow to 1.5 by 1.5, 16 grow to 2.5 by 3.
  Vec3 grown = characters >= 16 ? Vec3{2.5f, 3.f, 1.5f} : Vec3{1.5f, 1.5f, 1.5f};
  _scale = tween::To([panel] { return panel->LocalScale(); }, [panel](Vec3 s) { panel->SetLocalScale(s); },
                     grown, 0.2f)
               .SetTarget(*panel);
  StartRoutine(HideAfter(displayTime));
}

platform::routine::Routine HintManager::HideAfter(float seconds) {
  co_await platform::routine::Wait(seconds);
  HideHint();
}

void HintManager::HideHint() {
  Node* window = HintWindow.Get();
  Node* panel = Panel();
  if (!window || !panel) return;
  KillPanelTweens();
  _move = tween::ToAxis([panel] { return panel->LocalPosition(); },
                        [panel](Vec3 p) { panel->SetLocalPosition(p); }, 100.f, 1, 0.2f)
              .SetTarget(*panel);
  platform::core::Handle<Node> windowHandle(window);
  platform::core::Handle<Node> panelHandle(panel);
  // This can run after the nodes are gone, so it holds handles and checks each one.
  auto finish = [windowHandle, panelHandle] {
    if (Node* p = panelHandle.Get()) {
      p->SetLocalScale({1.5f, 1.5f, 1.f});
      p->SetLocalPosition({0.f, 0.f, 0.f});
    }
    if (Node* w = windowHandle.Get()) w->SetActive(false);
  };
  if (platform::ui::Image* image = PanelImage())
    _fade = platform::ui::Fade(image, 0.f, 0.2f).OnComplete(finish);
  else
    finish();
}

}  // namespace kelvorin::ui

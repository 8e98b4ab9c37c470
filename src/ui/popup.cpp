/*
 * Slides a dialog in from the left over a fading backdrop and out to the right, and pays out
 * coins. Show sets `_opening` while the backdrop fades in; the end of that fade, or an earlier
 * Hide, calls OnShowComplete through FinishOpening. Hide disables the controls until OnHidden has
 * switched the node off. Show stops both tweens and releases the controls first, so it can
 * interrupt a Hide.
 */
#include "ui/popup.hpp"

#include <algorithm>

#include "base/game_state.hpp"
#include "base/provided.hpp"
#include "base/screen_links.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/node.hpp"
#include "platform/math/mathf.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "record/preference.hpp"
#include "services/ads_controller.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/menu_ui.hpp"

namespace kelvorin::ui {

namespace tween = platform::tween;
using platform::core::Node;
using platform::ui::Image;
using platform::ui::RectTransform;

gameplay::PlayController* Popup::Play() {
  // The screen links come first; the game state's controller is used when there are no links or
  // they have no controller.
  if (const base::ScreenLinks* screens = base::Provided<base::ScreenLinks>::Get())
    if (gameplay::PlayController* play = screens->PlayController()) return play;
  return base::GameState::PlayController();
}

void Popup::PayCoins(int64_t coin) {
  // Negative amounts pay nothing and large ones are cut: 3000000000 pays 2147483647.
  const int32_t amount = (int32_t)std::clamp<int64_t>(coin, 0, INT32_MAX);
  gameplay::PlayController* play = Play();
  if (MenuUI* menu = play ? play->MenuUI.Get() : nullptr) {
    menu->StartAddCoinEffect(amount);
    return;
  }
  record::DataGame& data = record::Preference::Instance().DataGame;
  data.Coin = platform::core::Mathf::AddSaturated(data.Coin, amount);
}

void Popup::OnCreate() {
  // Must be read before the first Show, which sets the alpha to 0 and fades up to the value kept
  // here.
  if (Image* blur = BackgroundBlur.Get()) _blurColor = blur->Color;
}

void Popup::StopAllTweens() {
  _backgroundBlurTweener.Kill();
}

float Popup::OffscreenX() const {
  const RectTransform* own = GetNode()->GetComponent<RectTransform>();
  float width = own ? own->Width() : 0.f;
  float groupWidth = Group ? Group->Width() : 0.f;
  // With both centred, this is the distance at which the group just clears the popup: widths of
  // 1080 and 800 give 540 + 400 = 940.
  return width / 2.f + groupWidth / 2.f;
}

void Popup::HoldControls() {
  _controlsScratch.clear();
  GetNode()->GetComponentsInChildren<platform::ui::Selectable>(_controlsScratch, true);
  for (platform::ui::Selectable* control : _controlsScratch) {
    // Controls that are already disabled are not recorded, so ReleaseControls leaves them
    // disabled. A second Hide also records nothing twice.
    if (!control->Enabled()) continue;
    control->SetEnabled(false);
    _heldControls.emplace_back(control);
  }
}

void Popup::ReleaseControls() {
  for (const auto& held : _heldControls)
    if (platform::ui::Selectable* control = held.Get()) control->SetEnabled(true);
  _heldControls.clear();
}

void Popup::Show() {
  Node* node = GetNode();
  node->SetAsLastSibling();
  _backgroundBlurTweener.Kill();
  _groupTweener.Kill();
  _hiding = false;
  _opening = false;
  ReleaseControls();
  node->SetActive(true);

  platform::core::Handle<Popup> self(this);
  if (Image* blur = BackgroundBlur.Get()) {
    blur->Color = _blurColor.WithAlpha(0.f);
    _opening = true;
    _backgroundBlurTweener = platform::ui::Fade(blur, _blurColor.a, _timeOpen).OnComplete([self] {
      if (self) self->FinishOpening();
    });
  }
  if (RectTransform* group = Group.Get()) {
    group->SetAnchoredPosition({-OffscreenX(), 0.f});
    _groupTweener = platform::ui::AnchorPosX(group, 0.f, _timeOpen).SetEase(tween::Ease::OutBack);
  }
  if (WantsBanner())
    if (services::AdsController* ads = base::SharedControllers::AdsController.Get()) ads->SetBannerShow(true);
}

void Popup::Hide() {
  _backgroundBlurTweener.Kill();
  _groupTweener.Kill();
  _hiding = true;
  HoldControls();
  // The opening's end was stopped with its fade: what it would have done is done now.
  FinishOpening();
  platform::core::Handle<Popup> self(this);
  if (RectTransform* group = Group.Get()) {
    _groupTweener = platform::ui::AnchorPosX(group, OffscreenX(), _timeClose).OnComplete([self] {
      if (self) self->OnHidden();
    });
  } else {
    // Without a group there is no slide to wait for, so the popup closes at once.
    OnHidden();
  }
  if (Image* blur = BackgroundBlur.Get()) _backgroundBlurTweener = platform::ui::Fade(blur, 0.f, _timeClose);
}

void Popup::FinishOpening() {
  // The flag lets OnShowComplete run at most once per Show, whether the fade ends or Hide comes
  // first.
  if (!_opening) return;
  _opening = false;
  OnShowComplete();
}

void Popup::OnHidden() {
  GetNode()->SetActive(false);
  _hiding = false;
  ReleaseControls();
  // The banner stays wanted while another dialog is open, and outside the play stage.
  ui::DialogManager* dialogs = base::SharedControllers::DialogManager.Get();
  const base::ScreenLinks* screens = base::Provided<base::ScreenLinks>::Get();
  services::AdsController* ads = base::SharedControllers::AdsController.Get();
  // If the ads, the dialogs or the screen state cannot be reached, the banner is left as it is.
  if (ads && dialogs && dialogs->GetNumberActiveDialog() == 0 && screens && screens->HasScreenManager() &&
      screens->stateGame() == base::StateGame::PLAY)
    ads->SetBannerShow(false);
}

}  // namespace kelvorin::ui

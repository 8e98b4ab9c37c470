/*
 * Celebrates a cleared level and credits its bonus. Show fixes the bonus, writes the labels and
 * launches the streamers; when the opening ends, OnShowComplete starts the TurnLevel routine and
 * adds the bonus to the record; Continue puts the play controller back into its START state. The
 * handle _sequence lets a new showing stop a turn left over from the last one. CurrentLevel is
 * only read by this code, and the label's higher number is computed for display.
 */
#include "ui/dialog_level_clear.hpp"

#include <algorithm>
#include <string>

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/game_color.hpp"
#include "record/preference.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_rate_us.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace tween = platform::tween;
namespace routine = platform::routine;
namespace pui = platform::ui;
using platform::random::Random;

namespace {

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

}  // namespace

int32_t DialogLevelClear::BonusFor(float firePower) {
  return core::Mathf::SaturateToInt(firePower * 50.f);
}

void DialogLevelClear::OnStart() {
  Popup::OnStart();
  base::BindClick(ButtonContinue, this, &DialogLevelClear::Continue);
}

void DialogLevelClear::Show() {
  record::DataGame& data = Data();
  // Kept for the whole showing, so the label and the later credit use the same amount even if the
  // fire power changes between them.
  _coinBonus = BonusFor(data.FirePower);
  Popup::Show();
  if (TextLevel) {
    // A dialog closed while its level number was turning left the label off centre: start it centred.
    StopRoutine(_sequence);
    core::Node* label = TextLevel->GetNode();
    // Killed after the routine is stopped, which could otherwise start another slide, and before
    // the label is placed, which a live tween would undo.
    tween::Tweens::Kill(*label);
    label->SetLocalPosition({0.f, label->LocalPosition().y, label->LocalPosition().z});
    TextLevel->SetText(std::to_string(data.CurrentLevel));
  }
  if (TextCoinBonus) TextCoinBonus->SetText(std::to_string(_coinBonus));
  LaunchFireworks();
}

void DialogLevelClear::LaunchFireworks() {
  // Streamers hang on the dialog's parent, not on the dialog, so they are not removed along with
  // its node and each has to destroy itself.
  core::Node* parent = GetNode()->Parent();
  if (!parent) return;
  core::Rect area{};
  if (const pui::RectTransform* rect = parent->GetComponent<pui::RectTransform>()) area = rect->GetRect();
  const auto& palette = presentation::GameColor::GAME_COLOR;
  for (int i = 0; i < FireworkCount; ++i) {
    pui::Image* image = CreateImage(Firework, parent);
    image->RaycastTarget = false;
    if (!palette.empty()) image->Color = palette[(size_t)Random::Range(0, (int)palette.size())];
    core::Node* node = image->GetNode();
    node->SetLocalEulerAngles({0.f, 0.f, (float)Random::Range(0, 360)});
    float scaleX = Random::Range(0.5f, 1.f);
    float scaleY = Random::Range(0.3f, 1.f);
    node->SetLocalScale({scaleX, scaleY, 0.f});
    float x = Random::Range(-area.width / 2.f, area.width / 2.f);
    // Falls from 20 above the top edge to 20 below the bottom: an area with y -400 and height 800
    // gives 420 down to -420.
    node->SetLocalPosition({x, area.y + area.height + 20.f, 0.f});
    node->SetActive(false);

    float duration = Random::Range(0.8f, 1.6f);
    float delay = Random::Range(0.f, 1.f);
    // The callbacks hold a handle instead of the raw pointer, because the node may be gone before
    // they run.
    core::Handle<core::Node> streamer(node);
    // Both tweens share one delay and duration. The streamer stays inactive until this one starts,
    // so it appears just as its fall begins.
    tween::LocalRotate(node, {0.f, 0.f, (float)Random::Range(0, 360)}, duration)
        .SetEase(tween::Ease::Linear)
        .SetDelay(delay)
        .OnStart([streamer] {
          if (core::Node* n = streamer.Get()) n->SetActive(true);
        });
    tween::LocalMoveY(node, area.y - 20.f, duration)
        .SetEase(tween::Ease::Linear)
        .SetDelay(delay)
        .OnComplete([streamer] {
          if (core::Node* n = streamer.Get()) core::Destroy(n);
        });
  }
}

void DialogLevelClear::OnShowComplete() {
  Popup::OnShowComplete();
  // Two routines must not move the same label, so an earlier turn is stopped first.
  StopRoutine(_sequence);
  _sequence = StartRoutine(TurnLevel());
  record::DataGame& data = Data();
  // Credited here and not in Continue, so pressing the button adds no coins. The 64-bit sum is
  // clamped to keep the balance from wrapping.
  data.Coin = (int32_t)std::clamp<int64_t>((int64_t)data.Coin + _coinBonus, INT32_MIN, INT32_MAX);
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(base::DATA_RESOURCES::AUDIO::COIN_FLY);
}

// The old number slides left to -60, the label jumps to 60 with the new number and slides back to
// 0. The label may disappear during a wait, so its handle is tested again after each one.
routine::Routine DialogLevelClear::TurnLevel() {
  co_await routine::Wait(0.2f);
  if (!TextLevel) co_return;
  tween::Tween out = tween::LocalMoveX(TextLevel->GetNode(), -60.f, 0.2f).SetEase(tween::Ease::Linear);
  co_await routine::Wait(0.2f);
  if (!TextLevel) co_return;
  // The wait and the tween both last 0.2 s but need not end in the same frame; a tween still alive
  // would pull the label back towards -60 after the jump.
  out.Kill(true);
  core::Node* label = TextLevel->GetNode();
  label->SetLocalPosition({60.f, label->LocalPosition().y, 0.f});
  TextLevel->SetText(std::to_string((int64_t)Data().CurrentLevel + 1));
  co_await routine::Wait(0.1f);
  if (!TextLevel) co_return;
  tween::LocalMoveX(TextLevel->GetNode(), 0.f, 0.2f).SetEase(tween::Ease::Linear);
}

void DialogLevelClear::Continue() {
  Hide();
  record::DataGame& data = Data();
  if (gameplay::PlayController* play = Play()) {
    play->SetBackground(Random::Range(0, (int)play->BackgroundPrefabs.size()));
    play->SetGameStatus(gameplay::PlayController::Game_Status::START);
  }
  // The reference reads the level as it stands after SetGameStatus has run. The flag is set before
  // the dialog is looked up, so the one request counts as used even if no dialog can be shown.
  if (!data.RateUs && data.CurrentLevel == RateUsLevel) {
    data.RateUs = true;
    if (DialogManager* dialogs = base::SharedControllers::DialogManager.Get())
      if (DialogRateUs* rate = dialogs->DialogRateUs()) rate->Show();
  }
}

}  // namespace kelvorin::ui

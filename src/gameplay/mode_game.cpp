/*
 * Switches the menu between level play and survival and slides the matching card into view. A
 * click on Button runs Toggle, which flips SurvivalMode on the play controller and hands a card
 * type to SetModeGame. That method moves the three cards and then picks the level or high-score
 * line from SurvivalMode, so the flag has to be set before the call. CheckFocus takes the arrows'
 * blinking from the record.
 */
#include "gameplay/mode_game.hpp"

#include "base/game_state.hpp"
#include "base/provided.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_menu.hpp"
#include "platform/core/node.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "record/preference.hpp"

namespace kelvorin::gameplay {

namespace core = platform::core;
namespace tween = platform::tween;
namespace routine = platform::routine;
using platform::ui::RectTransform;

namespace {

constexpr float SlideTime = 0.2f;
constexpr float BlinkAlpha = 0.1f;
constexpr float BlinkTime = 0.5f;
/// Survival opens from this level index on (level 10).
constexpr int32_t SurvivalFromLevel = 9;

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

void SetActive(core::Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

void ModeGame::OnStart() {
  if (platform::ui::Button* button = Button.Get()) {
    // The listener holds a handle, not `this`, so a click that arrives after the component is gone
    // does nothing.
    core::Handle<ModeGame> self(this);
    button->OnClick.AddListener([self] {
      if (self) self->Toggle();
    });
  }
}

void ModeGame::Toggle() {
  gameplay::PlayController* play = PlayController ? PlayController.Get() : base::GameState::PlayController();
  if (!play) return;
  record::DataGame& data = Data();
  if (play->SurvivalMode) {
    play->SurvivalMode = false;
    SetModeGame(Chalenger);
  } else if (data.CurrentLevel >= SurvivalFromLevel) {
    play->SurvivalMode = true;
    // Cleared before CheckFocus, which then kills the blinking, turns the arrows white and returns
    // without starting it again.
    data.FirstChangeMode = false;
    CheckFocus();
    SetModeGame(Survival);
  } else {
    SetModeGame(SurvivalLocked);
    // A second click on the locked card restarts the wait, so the card stays for a full second
    // after the last click.
    StopRoutine(_sequence);
    _sequence = StartRoutine(BackToChalenger());
  }
}

routine::Routine ModeGame::BackToChalenger() {
  co_await routine::Wait(1.f);
  SetModeGame(Chalenger);
}

void ModeGame::CheckFocus() {
  _tweenFade1.Kill();
  _tweenFade2.Kill();
  platform::ui::Image* arrows[2] = {NextMode.Get(), PreMode.Get()};
  // A killed fade leaves its arrow at whatever alpha it had reached, so the colour is put back
  // before any new blinking starts.
  for (platform::ui::Image* arrow : arrows)
    if (arrow) arrow->Color = core::Color::White();
  record::DataGame& data = Data();
  if (!data.FirstChangeMode || data.CurrentLevel < SurvivalFromLevel) return;
  if (arrows[0])
    _tweenFade1 = platform::ui::Fade(arrows[0], BlinkAlpha, BlinkTime).SetLoops(-1, tween::LoopType::Yoyo);
  if (arrows[1])
    _tweenFade2 = platform::ui::Fade(arrows[1], BlinkAlpha, BlinkTime).SetLoops(-1, tween::LoopType::Yoyo);
}

float ModeGame::OutsideX(const RectTransform* card) const {
  const RectTransform* mask = RectMask.Get();
  float window = mask ? mask->Width() : 0.f;
  // With a mask 300 wide and a card 200 wide this gives 250: centred there, the card's near edge
  // sits at 150, exactly on the mask's edge.
  return window / 2.f + card->Width() / 2.f;
}

tween::Tween ModeGame::Slide(RectTransform* card, float x, bool hideAtEnd) {
  core::Node* node = card->GetNode();
  tween::Tween slide = tween::LocalMoveX(node, x, SlideTime);
  if (hideAtEnd) {
    core::Handle<core::Node> target(node);
    slide.OnComplete([target] {
      if (core::Node* n = target.Get()) n->SetActive(false);
    });
  }
  return slide;
}

void ModeGame::SetModeGame(int type) {
  // An earlier slide may still be on its way to hide its card; left running, it would switch off a
  // card that this call brings back.
  _tweenCha.Kill();
  _tweenSur.Kill();
  _tweenDis.Kill();
  RectTransform* chalenger = GoChalenger.Get();
  RectTransform* survival = GoSurvival.Get();
  RectTransform* locked = GoSurvivalDisable.Get();
  if (type == Chalenger) {
    if (chalenger) {
      chalenger->GetNode()->SetActive(true);
      _tweenCha = Slide(chalenger, 0.f, false);
    }
    if (survival) _tweenSur = Slide(survival, OutsideX(survival), true);
    if (locked) _tweenDis = Slide(locked, OutsideX(locked), true);
  } else if (type == SurvivalLocked || type == Survival) {
    RectTransform* shown = type == Survival ? survival : locked;
    // The two survival cards share one place, so the unwanted one is switched off at once instead
    // of sliding. Chalenger leaves to the left while they wait on the right.
    RectTransform* hidden = type == Survival ? locked : survival;
    if (shown) shown->GetNode()->SetActive(true);
    if (hidden) hidden->GetNode()->SetActive(false);
    if (shown) (type == Survival ? _tweenSur : _tweenDis) = Slide(shown, 0.f, false);
    if (chalenger) _tweenCha = Slide(chalenger, -OutsideX(chalenger), true);
  }

  gameplay::PlayController* play = PlayController ? PlayController.Get() : base::GameState::PlayController();
  ui::MenuUI* menu = play ? play->MenuUI.Get() : nullptr;
  const PlayMenu* links = base::Provided<PlayMenu>::Get();
  if (!menu || !links) return;
  // Read from the flag, not from `type`: with the locked card showing, SurvivalMode is still false
  // and the level line stays.
  bool survivalOn = play->SurvivalMode;
  if (platform::ui::Text* level = links->TextLevel(*menu)) SetActive(level->GetNode()->Parent(), !survivalOn);
  if (platform::ui::Text* high = links->TextHighScore(*menu))
    SetActive(high->GetNode()->Parent(), survivalOn);
}

}  // namespace kelvorin::gameplay

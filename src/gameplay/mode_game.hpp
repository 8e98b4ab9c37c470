#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::gameplay {

class PlayController;

/// The menu's switch between the level ladder and survival mode. Survival unlocks when CurrentLevel is
/// above 8 (level 10 on); until the player has switched to it once, the two arrows blink. The cards slide
/// through RectMask in 0.2 s of game time.
class ModeGame : public platform::core::Component {
 public:
  /// The card types SetModeGame takes.
  static constexpr int Chalenger = 1;
  static constexpr int SurvivalLocked = 2;
  static constexpr int Survival = 3;

  // Scene-editor fields.
  platform::core::Handle<gameplay::PlayController> PlayController;
  platform::core::Handle<platform::ui::Button> Button;
  platform::core::Handle<platform::ui::RectTransform> GoChalenger;
  platform::core::Handle<platform::ui::RectTransform> GoSurvival;
  platform::core::Handle<platform::ui::RectTransform> GoSurvivalDisable;
  platform::core::Handle<platform::ui::RectTransform> RectMask;
  /// Filled by the menu panel.
  platform::core::Handle<platform::ui::Text> TextLevel;
  platform::core::Handle<platform::ui::Text> TextHighScore;
  platform::core::Handle<platform::ui::Image> NextMode;
  platform::core::Handle<platform::ui::Image> PreMode;

  void OnStart() override;

  /// The click on Button: survival off, on, or the locked card for a second.
  void Toggle();
  /// Starts or stops the arrows' blinking.
  void CheckFocus();
  /// Brings a card to the centre: Chalenger, SurvivalLocked or Survival.
  void SetModeGame(int type);

  /// Whether the arrows blink now.
  bool Blinking() const { return _tweenFade1.IsActive() || _tweenFade2.IsActive(); }

 private:
  platform::routine::Routine BackToChalenger();
  /// Slides `card` to local x over 0.2 s; with `hideAtEnd` the card is deactivated when it arrives.
  platform::tween::Tween Slide(platform::ui::RectTransform* card, float x, bool hideAtEnd);
  /// Half the mask's width plus half the card's: just outside the window.
  float OutsideX(const platform::ui::RectTransform* card) const;

  platform::routine::RoutineHandle _sequence;
  platform::tween::Tween _tweenCha;
  platform::tween::Tween _tweenSur;
  platform::tween::Tween _tweenDis;
  platform::tween::Tween _tweenFade1;
  platform::tween::Tween _tweenFade2;
};

}  // namespace kelvorin::gameplay

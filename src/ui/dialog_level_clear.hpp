#pragma once

#include <cstdint>

#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/routine/routine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// A cleared level: fireworks, the level number turning over to the next one, and a bonus of fifty times
/// the fire power credited at once (the coins picked up during the level are not paid).
class DialogLevelClear : public Popup {
 public:
  static constexpr int FireworkCount = 60;
  /// The seventh level asks for a rating, once in the record's life.
  static constexpr int32_t RateUsLevel = 7;

  // Scene-editor fields.
  /// The level number, turned over from the cleared level to the next.
  platform::core::Handle<platform::ui::Text> TextLevel;
  /// One firework streamer.
  const platform::render::Sprite* Firework = nullptr;
  platform::core::Handle<platform::ui::Button> ButtonContinue;
  platform::core::Handle<platform::ui::Text> TextCoinBonus;

  void Show() override;
  /// Turns the level number over and credits the bonus.
  void OnShowComplete() override;
  /// Back to the menu with a new background (ButtonContinue).
  void Continue();

  int32_t CoinBonus() const { return _coinBonus; }
  /// FirePower × 50 in float, truncated.
  static int32_t BonusFor(float firePower);

  void OnStart() override;

 private:
  void LaunchFireworks();
  platform::routine::Routine TurnLevel();

  int32_t _coinBonus = 0;
  platform::routine::RoutineHandle _sequence;
};

}  // namespace kelvorin::ui

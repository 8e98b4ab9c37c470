#pragma once

#include <cstdint>
#include <vector>

#include "base/game_state.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::gameplay {
class ModeGame;
}

namespace kelvorin::ui {

/// The panel between runs: level or best score, the coin balance, the two upgrades whose prices rise by a
/// tenth with every purchase, the buttons to the other screens, the mission dot and the mode switch. A
/// swipe on the play area starts a run (StartGame). Reward dialogs pay through its coin fly-in.
class MenuUI : public base::GameState {
 public:
  /// Grey of the button and half-transparent white of its price while an upgrade is not affordable.
  static constexpr platform::core::Color Unaffordable{0.5f, 0.5f, 0.5f, 1.f};
  /// Thresholds of the four daily missions behind the red dot.
  static constexpr int32_t MissionBallShoot = 500;
  static constexpr int32_t MissionUpgradeSpeed = 10;
  static constexpr int32_t MissionPlay = 50;
  static constexpr int32_t MissionBossKill = 1;

  // Scene-editor fields.
  /// Pictures of the flying coins, one picked at random per coin.
  std::vector<const platform::render::Sprite*> CoinSprites;
  /// The coin icon by the balance, where flying coins land.
  platform::core::Handle<platform::ui::Image> ImageMyCoin;
  /// Glows behind the upgrade buttons, shown while that upgrade is affordable.
  platform::core::Handle<platform::core::Node> FlashSpeed;
  platform::core::Handle<platform::core::Node> FlashPower;
  platform::core::Handle<platform::ui::Text> TextFireSpeed;
  platform::core::Handle<platform::ui::Text> TextFirePower;
  platform::core::Handle<platform::ui::Image> ImageCoinSpeed;
  platform::core::Handle<platform::ui::Image> ImageCoinPower;
  /// Each has a text child that shows its price.
  platform::core::Handle<platform::ui::Button> ButonUpgradeSpeed;
  platform::core::Handle<platform::ui::Button> ButtonUpgradePower;
  platform::core::Handle<platform::ui::Button> ButtonSetting;
  platform::core::Handle<platform::ui::Button> ButtonShopCanon;
  platform::core::Handle<platform::ui::Button> ButtonRank;
  platform::core::Handle<platform::ui::Button> ButtonDailyMission;
  /// "Lv " and the level number; its parent node is the level badge.
  platform::core::Handle<platform::ui::Text> TextLevel;
  /// Its parent node is the best-score badge.
  platform::core::Handle<platform::ui::Text> TextHighScore;
  platform::core::Handle<platform::ui::Text> TextCoin;
  platform::core::Handle<platform::ui::Text> TextSwipeToPlay;
  platform::core::Handle<platform::ui::Image> ImageTutUpgrade;
  platform::core::Handle<platform::ui::Image> ImageArrow;
  platform::core::Handle<platform::ui::Image> ImageDot;
  platform::core::Handle<gameplay::ModeGame> ModeGame;

  void OnStart() override;
  void OnUpdate() override;
  void Open() override;

  /// Starts a run when the play status is START; does nothing otherwise.
  void StartGame();
  /// Repaints both upgrade buttons for the current prices and balance.
  void UpgradePrice();
  void SetPriceUpgradeSpeed(int32_t price);
  void SetPriceUpgradePower(int32_t price);
  /// 20 to 29 coins fly from the panel's centre to the balance; `coin` is credited once, when the first
  /// one lands (about 0.8–1.3 s of game time later).
  void StartAddCoinEffect(int32_t coin);
  void ShowTutorial();
  void UpdateMission();
  void ShowLeaderBoard();

  /// The presses of the two upgrade buttons.
  void UpgradeSpeed();
  void UpgradePower();

  /// The price of the next upgrade in whole coins (the stored price truncated).
  static int32_t PriceOf(float storedPrice);

 private:
  /// Paints one upgrade button for `price` against the balance.
  void PaintUpgrade(platform::ui::Button* button, platform::ui::Image* coinImage, platform::core::Node* glow,
                    int32_t price);
  void HideTutorial();
  /// The cannon's short shake and power-up effect after an upgrade.
  void PowerUpCanon();
  void FlyCoin(int index, int32_t coin);

  platform::tween::Tween _tweenArrow;
  float _arrowY = 0.f;
  bool _arrowYKnown = false;
};

}  // namespace kelvorin::ui

#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "ui/mission_item.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The four daily missions (balls broken, fire-speed upgrades, runs started, bosses beaten) and the two
/// chests that open after two and after four collected missions. Rewards follow the power upgrade's price;
/// counters and collected flags restart with each daily reward.
class DialogDailyMission : public Popup {
 public:
  /// Fader alpha and tint of a chest that cannot be opened yet.
  static constexpr float ChestDimmed = 0.6f;
  static constexpr platform::core::Color ChestGrey{0.5f, 0.5f, 0.5f, 1.f};
  /// Coins of the burst around a collected mission or chest.
  static constexpr int BurstCoins = 10;

  /// The coins of one collection of each kind for a power-upgrade price.
  struct Rewards {
    int32_t Reward = 0;
    int32_t Reward2Day = 0;
    int32_t Reward4Day = 0;
  };
  /// a = (the price truncated, integer-divided by 10) × 5; a mission pays 2a, the chests 4a and 8a. Never
  /// negative, and at most what the balance can hold.
  static Rewards RewardsFor(float coinUpgradePower);

  /// The missions while the dialog exists (the menu makes it when it starts).
  static platform::core::Handle<DialogDailyMission> Ins;

  // Scene-editor fields.
  /// In the order balls broken, fire-speed upgrades, runs started, bosses beaten.
  std::vector<platform::core::Handle<MissionItem>> MissionItems;
  /// The chests' progress steps, one per mission.
  std::vector<platform::core::Handle<platform::ui::Image>> ImageStep;
  /// Each chest has a text child with its coins, an image, and a fader (a group on its node).
  platform::core::Handle<platform::ui::Button> Button2;
  platform::core::Handle<platform::ui::Button> Button4;
  platform::core::Color ColorBlack = platform::core::Color::Black();
  platform::core::Color ColorGreen = platform::core::Color::FromBytes(90, 220, 80);
  platform::core::Handle<platform::ui::Button> ButtonClose;
  /// Pictures of the burst's coins, one picked at random per coin.
  std::vector<const platform::render::Sprite*> SpriteCoins;

  void Show() override;
  /// Paints the chests and the steps for the missions collected so far.
  void CheckDone();
  /// Ten coins scatter and fade around the world position `position`; the balance changed already.
  void StartCoinEffect(platform::core::Vec2 position);

  /// The presses of mission `k`'s collect button and of the two chests.
  void CollectMission(int k);
  void OpenChest2();
  void OpenChest4();

  /// The counter behind mission `k` (0–3) in the record.
  static int32_t Counter(int k);
  /// Whether mission `k` was collected today.
  static bool Collected(int k);
  /// The coins of this showing: per mission, and in the two chests.
  Rewards CurrentRewards() const { return {_reward, _reward2Day, _reward4Day}; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  /// Pays `coins` from `button` (a chest) when its fader is bright, setting `flag`.
  void OpenChest(platform::ui::Button* button, int32_t coins, bool& flag);
  int32_t _reward2Day = 0;
  int32_t _reward4Day = 0;
  int32_t _reward = 0;
};

}  // namespace kelvorin::ui

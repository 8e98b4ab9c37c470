/*
 * Pays out the daily missions and the two chests they open. Show takes the day's counters and the
 * done flags from the game record, works out the rewards and paints the rows. Collecting a mission
 * sets its flag, adds the coins and runs CheckDone, which repaints the chests. OpenChest in turn
 * relies on that paint: a chest pays only while it is bright. What has been paid is kept in the
 * record, not in the dialog, so reopening the dialog cannot pay it again.
 */
#include "ui/dialog_daily_mission.hpp"

#include <algorithm>
#include <cstdint>

#include "base/data_resources.hpp"
#include "base/shared_controllers.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "presentation/audio_controller.hpp"
#include "record/format_util.hpp"
#include "record/preference.hpp"
#include "ui/menu_ui.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace tween = platform::tween;
namespace pui = platform::ui;
using platform::random::Random;
using record::FormatUtil;

core::Handle<DialogDailyMission> DialogDailyMission::Ins;

namespace {

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

void AddCoins(int32_t coins) {
  record::DataGame& data = Data();
  // The sum stops at the type's limit, so a very rich player does not wrap round to a negative
  // balance.
  data.Coin = core::Mathf::AddSaturated(data.Coin, coins);
}

// Null when there is no play controller or no menu, and callers then skip the menu update.
MenuUI* Menu() {
  gameplay::PlayController* play = Popup::Play();
  return play ? play->MenuUI.Get() : nullptr;
}

void UpdateMission() {
  if (MenuUI* menu = Menu()) menu->UpdateMission();
}

void SetButtonText(pui::Button* button, int32_t coins) {
  if (!button) return;
  if (pui::Text* text = button->GetNode()->GetComponentInChildren<pui::Text>(true))
    text->SetText(FormatUtil::FormatMoney(coins));
}

/// Paints a chest's fader and image.
void PaintChest(pui::Button* button, bool bright) {
  // The alpha set here is more than looks, because Bright reads it back to decide whether the
  // chest may be opened.
  if (!button) return;
  if (pui::CanvasGroup* fader = button->GetNode()->GetComponent<pui::CanvasGroup>())
    fader->Alpha = bright ? MissionItem::AlphaReady : DialogDailyMission::ChestDimmed;
  if (pui::Image* image = button->GetNode()->GetComponent<pui::Image>())
    image->Color = bright ? core::Color::White() : DialogDailyMission::ChestGrey;
}

bool Bright(const pui::Button* button) {
  const pui::CanvasGroup* fader = button ? button->GetNode()->GetComponent<pui::CanvasGroup>() : nullptr;
  // A chest without a fader counts as dim and therefore cannot be opened.
  return fader && fader->Alpha >= MissionItem::AlphaReady;
}

}  // namespace

// Works in steps of ten: a power of 57 gives 5 tens, times 5 is 25, so the rewards are 50, 100 and
// 200. A power below 10 pays nothing.
DialogDailyMission::Rewards DialogDailyMission::RewardsFor(float coinUpgradePower) {
  // A damaged price must neither pay a negative amount nor overflow the chest of eight parts.
  const int64_t a =
      std::clamp<int64_t>((int64_t)(core::Mathf::SaturateToInt(coinUpgradePower) / 10) * 5, 0, INT32_MAX / 8);
  return {(int32_t)(2 * a), (int32_t)(4 * a), (int32_t)(8 * a)};
}

// The index k is the row's position in MissionItems, so the order of the rows must match these
// cases.
int32_t DialogDailyMission::Counter(int k) {
  const record::DataGame& data = Data();
  switch (k) {
    case 0:
      return data.NumBallShoot;
    case 1:
      return data.NumUpgradeSpeed;
    case 2:
      return data.NumPlay;
    case 3:
      return data.NumBossKill;
    default:
      return 0;
  }
}

bool DialogDailyMission::Collected(int k) {
  const std::vector<bool>& done = Data().DoneMi;
  // A list shorter than expected reads as not collected. CollectMission extends it when it has to
  // write.
  return k >= 0 && (size_t)k < done.size() && done[(size_t)k];
}

void DialogDailyMission::OnCreate() {
  Popup::OnCreate();
  Ins = this;
}

void DialogDailyMission::OnDestroy() {
  // Clears the shared handle only if it still points here, so a dialog created later keeps its
  // place.
  if (Ins == this) Ins.Reset();
}

void DialogDailyMission::OnStart() {
  Popup::OnStart();
  // The listeners hold a handle and test it, instead of using a bare this that might be gone by
  // the time of a click.
  core::Handle<DialogDailyMission> self(this);
  if (pui::Button* close = ButtonClose.Get())
    close->OnClick.AddListener([self] {
      if (self) self->Hide();
    });
  for (size_t k = 0; k < MissionItems.size(); ++k)
    if (MissionItem* item = MissionItems[k].Get())
      if (pui::Button* collect = item->ButtonCollect.Get())
        collect->OnClick.AddListener([self, k] {
          if (self) self->CollectMission((int)k);
        });
  base::BindClick(Button2, this, &DialogDailyMission::OpenChest2);
  base::BindClick(Button4, this, &DialogDailyMission::OpenChest4);
}

void DialogDailyMission::Show() {
  Popup::Show();
  // The amounts are fixed when the dialog opens, so what is paid matches what the buttons show
  // even if the price changes meanwhile.
  const Rewards rewards = RewardsFor(Data().CoinUpgradePower);
  _reward = rewards.Reward;
  _reward2Day = rewards.Reward2Day;
  _reward4Day = rewards.Reward4Day;
  if (MissionItems.size() != (size_t)record::DataGame::MissionCount)
    platform::log::Once(
        platform::log::Level::Error, "DialogDailyMission.Items",
        "DialogDailyMission: " + std::to_string(MissionItems.size()) + " mission rows instead of 4");
  for (size_t k = 0; k < MissionItems.size(); ++k)
    if (MissionItem* item = MissionItems[k].Get()) {
      item->SetValue(Counter((int)k), Collected((int)k));
      SetButtonText(item->ButtonCollect.Get(), _reward);
    }
  SetButtonText(Button2.Get(), _reward2Day);
  SetButtonText(Button4.Get(), _reward4Day);
  CheckDone();
}

void DialogDailyMission::CheckDone() {
  int n = 0;
  for (int k = 0; k < record::DataGame::MissionCount; ++k) n += Collected(k) ? 1 : 0;
  // With two missions collected the first chest turns bright and the first two steps turn green.
  // The second chest needs all four.
  PaintChest(Button2.Get(), n >= 2);
  PaintChest(Button4.Get(), n == 4);
  for (size_t i = 0; i < ImageStep.size(); ++i)
    if (pui::Image* step = ImageStep[i].Get()) step->Color = (int)i < n ? ColorGreen : ColorBlack;
  const record::DataGame& data = Data();
  // A chest already opened is hidden, whatever its paint.
  if (pui::Button* chest = Button2.Get()) chest->GetNode()->SetActive(!data.DoneMi2);
  if (pui::Button* chest = Button4.Get()) chest->GetNode()->SetActive(!data.DoneMi4);
}

void DialogDailyMission::CollectMission(int k) {
  // k has to fit both the record's missions and the rows laid out, since the two counts can
  // differ.
  if (k < 0 || k >= record::DataGame::MissionCount || (size_t)k >= MissionItems.size()) return;
  MissionItem* item = MissionItems[(size_t)k].Get();
  pui::Button* button = item ? item->ButtonCollect.Get() : nullptr;
  // Only a finished mission, and only once a day.
  if (!item || !item->Ready() || Collected(k)) return;
  record::DataGame& data = Data();
  if (data.DoneMi.size() < (size_t)record::DataGame::MissionCount)
    data.DoneMi.resize(record::DataGame::MissionCount, false);
  // Set before CheckDone runs, so the mission just collected already counts towards the chests.
  data.DoneMi[(size_t)k] = true;
  if (button) button->GetNode()->SetActive(false);
  AddCoins(_reward);
  const core::Vec3 at = button ? button->GetNode()->Position() : GetNode()->Position();
  StartCoinEffect({at.x, at.y});
  CheckDone();
  UpdateMission();
}

void DialogDailyMission::OpenChest2() {
  OpenChest(Button2.Get(), _reward2Day, Data().DoneMi2);
}

void DialogDailyMission::OpenChest4() {
  OpenChest(Button4.Get(), _reward4Day, Data().DoneMi4);
}

// flag refers to the chest's own entry in the record. Setting it records the payment and turns
// away a second click.
void DialogDailyMission::OpenChest(pui::Button* button, int32_t coins, bool& flag) {
  if (!button || !Bright(button) || flag) return;
  AddCoins(coins);
  flag = true;
  button->GetNode()->SetActive(false);
  const core::Vec3 at = button->GetNode()->Position();
  StartCoinEffect({at.x, at.y});
  UpdateMission();
}

void DialogDailyMission::StartCoinEffect(core::Vec2 position) {
  // Both callers add the coins first, so the menu works with the new balance here.
  if (MenuUI* menu = Menu()) menu->UpgradePrice();
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(base::DATA_RESOURCES::AUDIO::COIN_FLY);
  core::Node* node = GetNode();
  const float z = node->Position().z;
  for (int i = 0; i < BurstCoins; ++i) {
    const platform::render::Sprite* sprite =
        SpriteCoins.empty() ? nullptr : SpriteCoins[(size_t)Random::Range(0, (int)SpriteCoins.size())];
    pui::Image* image = CreateImage(sprite, node);
    // The flying coins must not catch clicks meant for the buttons under them.
    image->RaycastTarget = false;
    core::Node* coin = image->GetNode();
    coin->SetPosition({position.x, position.y, z});
    coin->SetLocalScale({0.85f, 0.85f, 0.85f});
    pui::RectTransform* rect = coin->GetComponent<pui::RectTransform>();

    // Each coin gets its own flight time. At 0.6 s the last fade starts at 0.4 s and ends together
    // with the flight; at 0.4 s it starts at about 0.27 s and ends at about 0.47 s, a little after
    // the flight. The callback is appended at the end of the sequence, so the coin is destroyed
    // only once it is invisible.
    const float t = Random::Range(0.4f, 0.6f);
    const core::Vec2 from = rect->AnchoredPosition();
    const core::Vec2 target{from.x + (float)Random::Range(-50, 50), from.y + (float)Random::Range(-20, 150)};
    const float angle = (float)Random::Range(0, 360);
    // The coin is a child of the dialog and may be destroyed before its sequence ends, so the
    // callback checks a handle.
    core::Handle<core::Node> handle(coin);
    tween::NewSequence()
        .Append(tween::LocalRotate(coin, {0.f, 0.f, angle}, t).SetEase(tween::Ease::Linear))
        .Join(pui::AnchorPosTo(rect, target, t).SetEase(tween::Ease::Linear))
        .Join(pui::Fade(image, 0.3f, t).SetEase(tween::Ease::Linear))
        .Insert(t * 2.f / 3.f, pui::Fade(image, 0.f, 0.2f).SetEase(tween::Ease::Linear))
        .AppendCallback([handle] {
          if (core::Node* n = handle.Get()) core::Destroy(n);
        });
  }
}

}  // namespace kelvorin::ui

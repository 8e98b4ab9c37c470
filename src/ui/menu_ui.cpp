/*
 * Runs the menu panel that sells fire upgrades, starts runs and takes in reward coins. Its numbers
 * come from the shared DataGame record: OnUpdate rewrites speed, power and balance, while prices
 * and the mission dot are repainted only on request, so code that changes their data must call
 * UpgradePrice or UpdateMission. A purchase changes the record first and repaints afterwards.
 * Rewards enter through StartAddCoinEffect and are credited when the first flying coin lands. The
 * PlayMenu object gives the play field access to the same panel.
 */
#include "ui/menu_ui.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/data_resources.hpp"
#include "base/provided.hpp"
#include "base/shared_controllers.hpp"
#include "combat/canon.hpp"
#include "gameplay/mode_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_menu.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/ui_tweens.hpp"
#include "presentation/audio_controller.hpp"
#include "record/format_util.hpp"
#include "record/preference.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_controller.hpp"
#include "services/google_play_service_manager.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/dialog_shop_canon.hpp"
#include "ui/feature_not_open.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace tween = platform::tween;
namespace pui = platform::ui;
using base::DATA_RESOURCES;
using platform::core::Mathf::AddSaturated;
using platform::core::Mathf::SaturateToInt;
using platform::random::Random;
using record::FormatUtil;

namespace {

/// What the play field reads of the menu and asks of it.
class PlayMenu final : public gameplay::PlayMenu {
 public:
  base::GameState* Panel(MenuUI& menu) const override { return &menu; }
  pui::Text* TextSwipeToPlay(MenuUI& menu) const override { return menu.TextSwipeToPlay.Get(); }
  pui::Text* TextLevel(MenuUI& menu) const override { return menu.TextLevel.Get(); }
  pui::Text* TextHighScore(MenuUI& menu) const override { return menu.TextHighScore.Get(); }
  void UpdateMission(MenuUI& menu) const override { menu.UpdateMission(); }
};
const PlayMenu kPlayMenu;
// The variable exists for its initialiser, which registers kPlayMenu during static initialisation.
// kPlayMenu must be defined above it, since objects in one source file are initialised in order of
// definition.
[[maybe_unused]] const bool kPlayMenuProvided = base::Provided<gameplay::PlayMenu>::Provide(kPlayMenu);

constexpr float StartPrice = 20.f;
// The tutorial arrow swings between its base height and 10 units below it, 0.3 s each way.
constexpr float ArrowBob = 10.f;
constexpr float ArrowTime = 0.3f;

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

void PlayOneShot(const char* path) {
  if (presentation::AudioController* audio = base::SharedControllers::AudioController.Get())
    audio->PlayOneShot(path);
}

void LogEvent(std::string_view name, std::string_view parameter, float value) {
  if (services::AnalyticsController* analytics = base::SharedControllers::AnalyticsController.Get())
    analytics->LogEvent(name, parameter, value);
}

/// A stored price that a real record can never hold (below the start price, or not a number) is taken
/// back to the start price, so a damaged record can neither give upgrades away nor pay coins out.
float& CheckedPrice(float& stored, const char* field) {
  // The negated comparison also catches NaN, for which `stored < StartPrice` would be false: 19.9
  // and NaN become 20, while 20 stays.
  if (!(stored >= StartPrice)) {
    // The field name is part of the key, so the speed price and the power price are reported
    // separately.
    platform::log::Once(platform::log::Level::Error, std::string("MenuUI.BadPrice.") + field,
                        std::string("MenuUI: the record's ") + field + " of " + std::to_string(stored) +
                            " is not a price; using " + std::to_string((int)StartPrice));
    stored = StartPrice;
  }
  return stored;
}

void SetActive(core::Node* node, bool active) {
  if (node) node->SetActive(active);
}

// Gives nullptr for an unset text, which SetActive accepts.
core::Node* BadgeOf(const core::Handle<pui::Text>& text) {
  return text ? text->GetNode()->Parent() : nullptr;
}

/// Shows a dialog the menu opens, or the "not open yet" notice when its screen is missing.
template <class T>
void ShowDialog(T* (DialogManager::*accessor)()) {
  DialogManager* dialogs = base::SharedControllers::DialogManager.Get();
  if (!dialogs) return;
  if (T* dialog = (dialogs->*accessor)()) {
    dialog->Show();
    return;
  }
  if (FeatureNotOpen* notice = dialogs->FeatureNotOpen()) notice->ShowNotOpen();
}

}  // namespace

int32_t MenuUI::PriceOf(float storedPrice) {
  // Saturation matters because a stored price grows without a limit here, and a plain cast of a
  // float beyond the int32_t range is undefined.
  return SaturateToInt(storedPrice);
}

void MenuUI::OnStart() {
  base::GameState::OnStart();
  // Lifts the panel's lower edge by half of the safe area's y: 80 gives an offset of 40.
  if (pui::RectTransform* rect = GetNode()->GetComponent<pui::RectTransform>())
    rect->SetOffsetMin({0.f, pui::Screen::SafeArea().y * 0.5f});

  // The listeners capture a handle and not `this`, so a press that comes after the panel is gone
  // finds nullptr and does nothing.
  core::Handle<MenuUI> self(this);
  auto bind = [self](const core::Handle<pui::Button>& button, void (MenuUI::*action)()) {
    if (pui::Button* b = button.Get())
      b->OnClick.AddListener([self, action] {
        if (MenuUI* menu = self.Get()) (menu->*action)();
      });
  };
  bind(ButonUpgradeSpeed, &MenuUI::UpgradeSpeed);
  bind(ButtonUpgradePower, &MenuUI::UpgradePower);
  bind(ButtonRank, &MenuUI::ShowLeaderBoard);
  if (pui::Button* shop = ButtonShopCanon.Get())
    shop->OnClick.AddListener([] { ShowDialog(&DialogManager::DialogShopCanon); });
  if (pui::Button* setting = ButtonSetting.Get())
    setting->OnClick.AddListener([] { ShowDialog(&DialogManager::DialogSetting); });
  if (pui::Button* missions = ButtonDailyMission.Get())
    missions->OnClick.AddListener([] { ShowDialog(&DialogManager::DialogDailyMission); });
  // The menu's dialogs exist from the menu's start on.
  if (DialogManager* dialogs = base::SharedControllers::DialogManager.Get()) {
    dialogs->DialogShopCanon();
    dialogs->DialogSetting();
    dialogs->DialogDailyMission();
  }
  UpgradePrice();
}

void MenuUI::OnUpdate() {
  const record::DataGame& data = Data();
  SetNumber(TextFireSpeed.Get(), data.FireSpeed, "", " bps");
  // FirePower is a factor shown as a percentage: 1.2 reads 120%. Rounding hides the small float
  // error that repeated steps of 0.1 build up.
  SetNumber(TextFirePower.Get(), core::Mathf::RoundToInt(data.FirePower * 100.f), "", "%");
  if (pui::Text* coin = TextCoin.Get()) coin->SetText(FormatUtil::FormatMoney(data.Coin));
}

void MenuUI::Open() {
  base::GameState::Open();
  gameplay::PlayController* play = PlayController();
  // Without a play controller the menu counts as not being in survival mode and shows the level
  // badge.
  bool survival = play && play->SurvivalMode;
  SetActive(BadgeOf(TextLevel), !survival);
  SetActive(BadgeOf(TextHighScore), survival);

  record::DataGame& data = Data();
  gameplay::ModeGame* mode = ModeGame.Get();
  if (mode) {
    // CurrentLevel counts from zero, so the mode switch first appears at 7, which the labels below
    // show as "Lv 8".
    mode->GetNode()->SetActive(data.CurrentLevel > 6);
    mode->CheckFocus();
  }
  // The cast comes before the addition, so a level at the 32-bit maximum cannot overflow.
  SetNumber(TextLevel.Get(), (int64_t)data.CurrentLevel + 1, "Lv ", "");
  if (mode) SetNumber(mode->TextLevel.Get(), (int64_t)data.CurrentLevel + 1, "Lv ", "");
  std::string best = FormatUtil::FormatHighScore(data.HighScore);
  if (pui::Text* text = TextHighScore.Get()) text->SetText(best);
  if (mode && mode->TextHighScore) mode->TextHighScore->SetText(best);

  // This has to run before ShowTutorial: it repairs a damaged speed price in the record, and
  // ShowTutorial reads that price without checking it.
  UpgradePrice();
  if (play && play->Tutorial) {
    // The flag is a request for one showing; clearing it keeps the next Open from starting the
    // tutorial again.
    play->Tutorial = false;
    ShowTutorial();
  }
  UpdateMission();
}

void MenuUI::StartGame() {
  gameplay::PlayController* play = PlayController();
  if (!play || play->GameStatus != gameplay::PlayController::Game_Status::START) return;
  platform::log::Info("startGame.................................." +
                      std::to_string((int64_t)Data().CurrentLevel + 1));
  play->StartGame();
  if (services::AdsManager* ads = services::AdsManager::Ins.Get()) ads->ShowBannerAd();
}

void MenuUI::UpgradePrice() {
  record::DataGame& data = Data();
  // CheckedPrice works on a reference into the record, so a repaint also writes a repaired price
  // back.
  SetPriceUpgradeSpeed(PriceOf(CheckedPrice(data.CoinUpgradeSpeed, "CoinUpgradeSpeed")));
  SetPriceUpgradePower(PriceOf(CheckedPrice(data.CoinUpgradePower, "CoinUpgradePower")));
}

void MenuUI::SetPriceUpgradeSpeed(int32_t price) {
  PaintUpgrade(ButonUpgradeSpeed.Get(), ImageCoinSpeed.Get(), FlashSpeed.Get(), price);
}

void MenuUI::SetPriceUpgradePower(int32_t price) {
  PaintUpgrade(ButtonUpgradePower.Get(), ImageCoinPower.Get(), FlashPower.Get(), price);
}

// Null parts are skipped. A balance equal to the price is enough: at a price of 22, 22 coins paint
// everything bright, while 21 turn the button grey, fade its label and coin icon to half and hide
// the glow.
void MenuUI::PaintUpgrade(pui::Button* button, pui::Image* coinImage, core::Node* glow, int32_t price) {
  // A price that no longer fits a coin balance reads as the largest one, and no balance pays it.
  bool affordable = price < INT32_MAX && Data().Coin >= price;
  core::Color faded = core::Color::White().WithAlpha(affordable ? 1.f : 0.5f);
  if (button) {
    if (pui::Text* label = button->GetNode()->GetComponentInChildren<pui::Text>(true)) {
      label->SetText(FormatUtil::FormatMoney(price));
      label->Color = faded;
    }
    if (pui::Image* image = button->GetNode()->GetComponent<pui::Image>())
      image->Color = affordable ? core::Color::White() : Unaffordable;
  }
  if (coinImage) coinImage->Color = faded;
  SetActive(glow, affordable);
}

void MenuUI::UpgradeSpeed() {
  record::DataGame& data = Data();
  float& stored = CheckedPrice(data.CoinUpgradeSpeed, "CoinUpgradeSpeed");
  // Taken before the stored price is raised, so the player pays the price that was on the button.
  int32_t price = PriceOf(stored);
  // All three conditions must hold: a payable price, enough coins and a speed below the maximum.
  // If one fails, nothing is charged or logged and only the tutorial pointer goes away.
  if (record::DataGame::IsPayablePrice(stored) && data.Coin >= price &&
      data.FireSpeed < record::DataGame::MaxFireSpeed) {
    data.FireSpeed = AddSaturated(data.FireSpeed, 1);
    data.Coin -= price;
    // `stored` refers to the record, so this sets the next price. The fraction is kept and dropped
    // only by PriceOf: 20, 22, 24.2, 26.62 are sold for 20, 22, 24, 26.
    stored += stored * 0.1f;
    UpgradePrice();
    LogEvent("upgrade_speed", "speed", (float)data.FireSpeed);
    PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
    PowerUpCanon();
    // Counted before UpdateMission, so the tenth purchase can light the mission dot at once.
    data.NumUpgradeSpeed = AddSaturated(data.NumUpgradeSpeed, 1);
    UpdateMission();
  }
  HideTutorial();
}

void MenuUI::UpgradePower() {
  record::DataGame& data = Data();
  float& stored = CheckedPrice(data.CoinUpgradePower, "CoinUpgradePower");
  int32_t price = PriceOf(stored);
  if (record::DataGame::IsPayablePrice(stored) && data.Coin >= price &&
      data.FirePower < record::DataGame::MaxFirePower) {
    // One step is ten percentage points: 1.0 becomes 1.1, shown as 110%. UpdateMission reads no
    // count of power upgrades, so this purchase does not call it.
    data.FirePower += 0.1f;
    data.Coin -= price;
    stored += stored * 0.1f;
    UpgradePrice();
    LogEvent("upgrade_power", "power", data.FirePower);
    PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
    PowerUpCanon();
  }
  HideTutorial();
}

void MenuUI::PowerUpCanon() {
  gameplay::PlayController* play = PlayController();
  if (combat::Canon* canon = play ? play->Canon.Get() : nullptr) canon->PowerUp();
}

void MenuUI::ShowTutorial() {
  record::DataGame& data = Data();
  // The pointer appears only when the balance covers the speed upgrade, so the tutorial does not
  // ask for a purchase that cannot be made.
  if (data.Coin >= PriceOf(data.CoinUpgradeSpeed)) {
    if (pui::Image* pointer = ImageTutUpgrade.Get()) pointer->GetNode()->SetActive(true);
    if (pui::Image* arrow = ImageArrow.Get()) {
      core::Node* node = arrow->GetNode();
      _tweenArrow.Kill();
      core::Vec3 p = node->LocalPosition();
      // The base height is read once, before the first swing. Read again in mid-swing, it would
      // sink with each restart: an arrow based at 100 and stopped at 94 would then swing between
      // 94 and 84.
      if (!_arrowYKnown) {
        _arrowY = p.y;
        _arrowYKnown = true;
      }
      node->SetLocalPosition({p.x, _arrowY, p.z});
      // The tween loops without end, so it must be stored for HideTutorial to stop.
      _tweenArrow =
          tween::LocalMoveY(node, _arrowY - ArrowBob, ArrowTime).SetLoops(-1, tween::LoopType::Yoyo);
    }
  } else if (gameplay::PlayController* play = PlayController()) {
    play->Tutorial = false;
  }
}

void MenuUI::HideTutorial() {
  pui::Image* pointer = ImageTutUpgrade.Get();
  // The pointer's active flag tells whether the tutorial is showing. Each upgrade press calls this
  // method, and most of its work is skipped once the pointer is hidden.
  if (!pointer || !pointer->GetNode()->ActiveSelf()) return;
  pointer->GetNode()->SetActive(false);
  _tweenArrow.Kill();
}

void MenuUI::UpdateMission() {
  const record::DataGame& data = Data();
  // A record with fewer mission flags counts the missing ones as not collected.
  auto notDone = [&data](size_t i) { return i >= data.DoneMi.size() || !data.DoneMi[i]; };
  // A mission lights the dot when its count is reached and its flag is not set: 500 balls shot
  // with DoneMi[0] false is enough, whatever the other three say.
  bool collectable = (data.NumBallShoot >= MissionBallShoot && notDone(0)) ||
                     (data.NumUpgradeSpeed >= MissionUpgradeSpeed && notDone(1)) ||
                     (data.NumPlay >= MissionPlay && notDone(2)) ||
                     (data.NumBossKill >= MissionBossKill && notDone(3));
  if (pui::Image* dot = ImageDot.Get()) dot->GetNode()->SetActive(collectable);
}

void MenuUI::ShowLeaderBoard() {
  if (services::GooglePlayServiceManager* services = services::GooglePlayServiceManager::Instance.Get()) {
    services->ShowLeaderBoard();
    return;
  }
  platform::log::Once(platform::log::Level::Error, "MenuUI.NoLeaderboard",
                      "MenuUI: no game services to show the leaderboard");
}

void MenuUI::StartAddCoinEffect(int32_t coin) {
  PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
  if (!GetNode()->ActiveInHierarchy()) {
    // Nothing can fly on a hidden panel; the reward is still due.
    Data().Coin = AddSaturated(Data().Coin, coin);
    UpgradePrice();
    return;
  }
  // The bound is drawn again on each pass. Indices 0 to 19 are below every possible bound and 29
  // is below none, which gives 20 to 29 coins.
  for (int index = 0; index < Random::Range(20, 30); ++index) FlyCoin(index, coin);
}

// A coin moves in two stages: it scatters from the panel's centre, then flies to the balance icon.
// Each coin gets the full amount, but only index 0 pays it.
void MenuUI::FlyCoin(int index, int32_t coin) {
  // An empty list has no element for a random index, so the coin is then created with a null
  // sprite.
  const platform::render::Sprite* sprite =
      CoinSprites.empty() ? nullptr : CoinSprites[(size_t)Random::Range(0, (int)CoinSprites.size())];
  pui::Image* image = CreateImage(sprite, GetNode());
  // Flying coins pass over the buttons and must not catch presses meant for them.
  image->RaycastTarget = false;
  core::Node* node = image->GetNode();
  node->SetLocalScale({0.85f, 0.85f, 0.85f});
  node->SetLocalPosition({0.f, 0.f, 0.f});

  // Stays zero without a rect transform, and the coins then wait at the centre.
  core::Vec2 size{};
  if (const pui::RectTransform* rect = GetNode()->GetComponent<pui::RectTransform>()) size = rect->Size();
  // A panel of 600 by 900 scatters coins up to 300 to each side and up to 300 up or down.
  float x = Random::Range(-size.x / 2.f, size.x / 2.f);
  float y = Random::Range(-size.y / 3.f, size.y / 3.f);
  float spread = Random::Range(0.2f, 0.4f);

  core::Handle<MenuUI> self(this);
  core::Handle<pui::Image> coinImage(image);
  tween::LocalMove(node, {x, y, 0.f}, spread).OnComplete([self, coinImage, index, coin] {
    pui::Image* flying = coinImage.Get();
    MenuUI* menu = self.Get();
    if (!flying) return;
    float d = Random::Range(0.3f, 0.6f);
    // The fade and the flight below share the delay and the duration `d`, so the coin is faintest
    // as it lands.
    platform::ui::Fade(flying, 0.2f, d).SetDelay(0.3f).SetEase(tween::Ease::InQuart);
    // Without the menu or its icon the coin flies to where it already is; the tween still
    // completes, and its completion pays the reward.
    core::Vec3 target = flying->GetNode()->Position();
    if (menu && menu->ImageMyCoin) target = menu->ImageMyCoin->GetNode()->Position();
    tween::Move(flying->GetNode(), target, d).SetDelay(0.3f).OnComplete([self, coinImage, index, coin] {
      if (pui::Image* landed = coinImage.Get()) core::Destroy(landed->GetNode());
      // With a reward of 50 and 25 coins, the balance rises by 50 and not by 1250.
      if (index != 0) return;
      // The record is reached through Preference and not through the menu, so the reward is also
      // paid when the menu's handle has become empty during the flight.
      record::DataGame& data = record::Preference::Instance().DataGame;
      data.Coin = AddSaturated(data.Coin, coin);
      if (MenuUI* m = self.Get()) m->UpgradePrice();
    });
  });
}

}  // namespace kelvorin::ui

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "game/services_fixture.hpp"
#include "game/shell_fixture.hpp"
#include "gameplay/mode_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/bridge/bridge.hpp"
#include "platform/core/templates.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "services/ads_manager.hpp"
#include "services/android_helper.hpp"
#include "services/config_values.hpp"
#include "standins/desktop_standins.hpp"
#include "standins/standin_ad_sdk.hpp"
#include "standins/standin_registry.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/hint_manager.hpp"
#include "ui/menu_ui.hpp"

namespace kelvorin::testing {

namespace core = platform::core;
namespace pui = platform::ui;
namespace bridge = platform::bridge;

/// A play stage cut down to what the menus and dialogs touch: the play controller with a hand-built menu
/// panel, in-play panel and mode switch, the dialog manager with the four end-of-run dialogs, and the ad
/// services on the desktop stand-ins (videos answer at once unless a test picks another mode).
class MenusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Tests that run several cases tear down and set up again in between: start each case afresh.
    Log.clear();
    Hints.clear();
    bridge::Bridge::Reset();
    standins::ForgetDesktopStandIns();
    bridge::Bridge::InstallFrameHook();
    services::ConfigValues::Set(services::testing::TestConfig());
    // The static callback captures this fixture, which is why TearDown clears it. A call without
    // text is recorded as "<default>", so a test can tell it from a call with an empty string.
    services::AdsManager::HintDisplay = [this](std::optional<std::string_view> text) {
      Hints.emplace_back(text ? std::string(*text) : std::string("<default>"));
    };
    // BuildScene hands the manager only names. The templates behind them have to be registered
    // before a test asks for a dialog.
    RegisterDialogTemplates();
    BuildScene();
  }
  void TearDown() override {
    // Goes first because the lambda points at this fixture; a call made after the fixture is gone
    // would append to a dead vector.
    services::AdsManager::HintDisplay = nullptr;
    // This slot is static and outlives the scene, so it must not keep referring to this case's
    // manager.
    app::GameController::DialogManager.Reset();
    ShellTest::TearDown();
    core::Templates::Clear();
    bridge::Bridge::Reset();
    standins::ForgetDesktopStandIns();
  }

  /// The ad SDK's stand-in answering in `mode`, and the ad manager started on it.
  void StartAds(standins::AdsMode mode = standins::AdsMode::Instant) {
    standins::StandInOptions options;
    options.Ads = mode;
    // An ASSERT in a helper returns from the helper alone. A test that must not go on after a
    // failed start has to check HasFatalFailure itself.
    ASSERT_TRUE(
        standins::InstallDesktopStandIns(options, false, services::testing::TestConfig().HostActivityClass));
    core::CreateNode("AdsManager")->AddComponent<services::AdsManager>();
    core::CreateNode("AndroidHelper")->AddComponent<services::AndroidHelper>();
    Frame();
    // The video must count as loaded after that one frame in every mode passed in, since Skip and
    // Error concern how a video ends or shows and not whether one is ready.
    ASSERT_TRUE(services::AdsManager::Ins->AdmobVideoLoaded);
  }
  size_t SdkCalls(std::string_view method) const {
    const standins::DesktopStandIns* s = standins::CurrentDesktopStandIns();
    return s ? s->Registry->CountCalls(standins::AdSdkStandIn::ClassName, method) : 0;
  }
  /// The hint banner's text while it shows, else "".
  static std::string Hint() {
    // Two nulls end up as "": no manager instance, and a manager with no banner up.
    const std::string* text = ui::HintManager::Ins ? ui::HintManager::Ins->ShownText() : nullptr;
    return text ? *text : std::string();
  }
  int Count(std::string_view line) const {
    int n = 0;
    // Compares whole lines, not parts of them: with "a", "ab", "a" in the log, Count("a") is 2, as
    // each comparison adds 0 or 1.
    for (const std::string& l : Log) n += l == line;
    return n;
  }

  static pui::Text* AddText(core::Node* parent, const char* name) {
    return pui::CreateRect(name, parent)->GetNode()->AddComponent<pui::Text>();
  }
  /// A button with an image and a "Text" child.
  static pui::Button* AddButton(core::Node* parent, const char* name) {
    core::Node* node = pui::CreateRect(name, parent)->GetNode();
    node->AddComponent<pui::Image>();
    // The label is a child node, so it is switched off together with the button.
    AddText(node, "Text");
    return node->AddComponent<pui::Button>();
  }
  /// A text inside a badge node, as the panels lay them out.
  static pui::Text* AddBadgeText(core::Node* parent, const char* badge, const char* name) {
    // The badge is the text's parent. Tests read the badge's own active flag through
    // GetNode()->Parent(), because the mode switch shows and hides the badge and not the text.
    return AddText(pui::CreateRect(badge, parent)->GetNode(), name);
  }

  template <class T>
  static T* BuildDialog(core::Node* parent, const char* name) {
    // Lays down the skeleton shared by the dialog templates: a stretched root carrying T, a dark
    // backdrop and a fixed-size group for the contents. T needs the fields Group and
    // BackgroundBlur.
    pui::RectTransform* root = pui::CreateRect(name, parent);
    root->Stretch();
    pui::RectTransform* blur = pui::CreateRect("BackgroundBlur", root->GetNode());
    blur->Stretch();
    auto* blurImage = blur->GetNode()->AddComponent<pui::Image>();
    blurImage->Color = core::Color(0.f, 0.f, 0.f, 0.7f);
    pui::RectTransform* group = pui::CreateRect("Group", root->GetNode());
    group->SetSizeDelta({500.f, 600.f});
    T* popup = root->GetNode()->AddComponent<T>();
    // Both fields are set after AddComponent has returned, so code that T runs while being added
    // cannot rely on them yet.
    popup->Group = group;
    popup->BackgroundBlur = blurImage;
    return popup;
  }

  static void RegisterDialogTemplates() {
    // A template is a function run when a dialog is wanted, not now. It builds a fresh tree under
    // the given parent, fills in the component's fields and returns the root node.
    core::Templates::Register("Test/DialogGameOver", [](core::Node* parent) {
      auto* d = BuildDialog<ui::DialogGameOver>(parent, "DialogGameOver");
      core::Node* g = d->Group->GetNode();
      d->TextScore = AddText(g, "TextScore");
      d->TextHightScore = AddText(g, "TextHightScore");
      d->TextCoin = AddText(g, "TextCoin");
      d->ButtonContinue = AddButton(g, "ButtonContinue");
      d->ButtonX2Coin = AddButton(g, "ButtonX2Coin");
      return d->GetNode();
    });
    core::Templates::Register("Test/DialogSecondChance", [](core::Node* parent) {
      auto* d = BuildDialog<ui::DialogSecondChance>(parent, "DialogSecondChance");
      d->TextTime = AddText(d->Group->GetNode(), "TextTime");
      d->ButtonSecondChance = AddButton(d->Group->GetNode(), "ButtonSecondChance");
      return d->GetNode();
    });
    core::Templates::Register("Test/DialogLevelClear", [](core::Node* parent) {
      auto* d = BuildDialog<ui::DialogLevelClear>(parent, "DialogLevelClear");
      d->TextLevel = AddText(d->Group->GetNode(), "TextLevel");
      d->TextCoinBonus = AddText(d->Group->GetNode(), "TextCoinBonus");
      d->ButtonContinue = AddButton(d->Group->GetNode(), "ButtonContinue");
      return d->GetNode();
    });
    core::Templates::Register("Test/DialogIdleEarn", [](core::Node* parent) {
      auto* d = BuildDialog<ui::DialogIdleEarn>(parent, "DialogIdleEarn");
      d->TextCoin = AddText(d->Group->GetNode(), "TextCoin");
      d->ButtonCollect = AddButton(d->Group->GetNode(), "ButtonCollect");
      d->ButtonX3 = AddButton(d->Group->GetNode(), "ButtonX3");
      return d->GetNode();
    });
    core::Templates::Register("Test/DialogRateUs", [](core::Node* parent) {
      // Gets the bare skeleton with no answer buttons, which is enough to see whether the prompt
      // appears but not to answer it.
      return BuildDialog<ui::DialogRateUs>(parent, "DialogRateUs")->GetNode();
    });
  }

  // The order matters: the play controller and the menu must exist before BuildModeGame, which
  // stores one in the switch and stores the switch in the other.
  void BuildScene() {
    pui::RectTransform* dialogLayer = pui::CreateRect("DialogManager", nullptr);
    // Dialogs live on a canvas of their own with an explicit order, while PlayCanvas keeps the
    // default one.
    dialogLayer->GetNode()->AddComponent<pui::Canvas>()->SortingOrder = 100;
    Dialogs = dialogLayer->GetNode()->AddComponent<ui::DialogManager>();
    // These strings must match the names in RegisterDialogTemplates letter for letter; the
    // compiler cannot check the pairing.
    Dialogs->PrefabDialogGameOver = "Test/DialogGameOver";
    Dialogs->PrefabDialogSecondChance = "Test/DialogSecondChance";
    Dialogs->PrefabDialogLevelClear = "Test/DialogLevelClear";
    Dialogs->PrefabDialogIdleEarn = "Test/DialogIdleEarn";
    Dialogs->PrefabDialogRateUs = "Test/DialogRateUs";
    app::GameController::DialogManager = Dialogs;

    pui::RectTransform* canvas = pui::CreateRect("PlayCanvas", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
    // Created ahead of the panels because the mode switch copies this pointer; built later, it
    // would be copied as null.
    Play = core::CreateNode("PlayController")->AddComponent<gameplay::PlayController>();

    pui::RectTransform* menuRect = pui::CreateRect("MenuUI", canvas->GetNode());
    menuRect->Stretch();
    core::Node* m = menuRect->GetNode();
    Menu = m->AddComponent<ui::MenuUI>();
    AddStrips(*Menu);
    Menu->ButonUpgradeSpeed = AddButton(m, "ButonUpgradeSpeed");
    Menu->ButtonUpgradePower = AddButton(m, "ButtonUpgradePower");
    Menu->ImageCoinSpeed = pui::CreateRect("ImageCoinSpeed", m)->GetNode()->AddComponent<pui::Image>();
    Menu->ImageCoinPower = pui::CreateRect("ImageCoinPower", m)->GetNode()->AddComponent<pui::Image>();
    Menu->FlashSpeed = pui::CreateRect("FlashSpeed", m)->GetNode();
    Menu->FlashPower = pui::CreateRect("FlashPower", m)->GetNode();
    Menu->TextFireSpeed = AddText(m, "TextFireSpeed");
    Menu->TextFirePower = AddText(m, "TextFirePower");
    Menu->TextCoin = AddText(m, "TextCoin");
    Menu->TextLevel = AddBadgeText(m, "LevelBadge", "TextLevel");
    Menu->TextHighScore = AddBadgeText(m, "HighScoreBadge", "TextHighScore");
    Menu->ImageMyCoin = pui::CreateRect("ImageMyCoin", m)->GetNode()->AddComponent<pui::Image>();
    Menu->ImageMyCoin->GetNode()->SetLocalPosition({-250.f, 580.f, 0.f});
    Menu->ImageTutUpgrade = pui::CreateRect("ImageTutUpgrade", m)->GetNode()->AddComponent<pui::Image>();
    // Hangs under the tutorial image, so switching that image off below hides the arrow as well.
    Menu->ImageArrow = pui::CreateRect("ImageArrow", Menu->ImageTutUpgrade->GetNode())
                           ->GetNode()
                           ->AddComponent<pui::Image>();
    Menu->ImageTutUpgrade->GetNode()->SetActive(false);
    Menu->ImageDot = pui::CreateRect("ImageDot", m)->GetNode()->AddComponent<pui::Image>();
    Menu->TextSwipeToPlay = AddText(m, "TextSwipeToPlay");
    BuildModeGame(m);

    pui::RectTransform* hudRect = pui::CreateRect("PlayUI", canvas->GetNode());
    hudRect->Stretch();
    core::Node* h = hudRect->GetNode();
    Hud = h->AddComponent<gameplay::PlayUI>();
    AddStrips(*Hud);
    Hud->TextCurrentLevel = AddBadgeText(h, "LevelBadge", "TextCurrentLevel");
    Hud->TextNextLevel = AddText(h, "TextNextLevel");
    Hud->TextScore = AddText(h, "TextScore");
    Hud->TextHighScore = AddBadgeText(h, "BestBadge", "TextHighScore");
    Hud->TextCoin = AddText(h, "TextCoin");
    Hud->Progress = pui::CreateRect("Progress", h)->GetNode()->AddComponent<pui::Slider>();
    // With a maximum of 100 the slider's value is the percentage itself, so tests compare the bar
    // with numbers such as 57.9 directly.
    Hud->Progress->SetMaxValue(100.f);

    core::Node* hintRoot = pui::CreateRect("HintManager", canvas->GetNode())->GetNode();
    core::Node* window = pui::CreateRect("HintWindow", hintRoot)->GetNode();
    core::Node* panel = pui::CreateRect("Panel", window)->GetNode();
    panel->AddComponent<pui::Image>();
    AddText(panel, "Text");
    // The window, panel and text exist before the component is added, and the window is assigned
    // before the first frame with the full scene.
    hintRoot->AddComponent<ui::HintManager>()->HintWindow = window;

    // The panels are linked to the controller before Frame, so what the components do in that
    // frame finds the links in place.
    Play->MenuUI = Menu;
    Play->PlayUI = Hud;
    Frame();
  }

  /// A top strip and a centre block, so that Close takes the panel out and deactivates it.
  static void AddStrips(base::GameState& panel) {
    // Taking the base type lets the menu and the in-play panel share this code; both get the same
    // strip and block.
    core::Node* node = panel.GetNode();
    pui::RectTransform* top = pui::CreateRect("Top", node);
    top->SetSizeDelta({720.f, 200.f});
    top->SetAnchoredPosition({0.f, 540.f});
    pui::RectTransform* center = pui::CreateRect("Center", node);
    center->GetNode()->AddComponent<pui::CanvasGroup>();
    panel.Top = top;
    panel.Center = center;
  }

  void BuildModeGame(core::Node* menu) {
    pui::RectTransform* rect = pui::CreateRect("ModeGame", menu);
    Mode = rect->GetNode()->AddComponent<gameplay::ModeGame>();
    Mode->PlayController = Play;
    Mode->Button = AddButton(rect->GetNode(), "Button");
    pui::RectTransform* mask = pui::CreateRect("RectMask", rect->GetNode());
    // The window is 400 wide and the cards are 300, so a card centred at 400 / 2 + 300 / 2 = 350
    // lies just outside it. The mode switch test expects exactly that place.
    mask->SetSizeDelta({400.f, 120.f});
    Mode->RectMask = mask;
    // Only one card starts active, matching a stage that opens in level mode.
    auto card = [mask](const char* name, bool active) {
      pui::RectTransform* c = pui::CreateRect(name, mask->GetNode());
      c->SetSizeDelta({300.f, 100.f});
      c->GetNode()->SetActive(active);
      return c;
    };
    Mode->GoChalenger = card("GoChalenger", true);
    Mode->GoSurvival = card("GoSurvival", false);
    Mode->GoSurvivalDisable = card("GoSurvivalDisable", false);
    Mode->NextMode = pui::CreateRect("NextMode", rect->GetNode())->GetNode()->AddComponent<pui::Image>();
    Mode->PreMode = pui::CreateRect("PreMode", rect->GetNode())->GetNode()->AddComponent<pui::Image>();
    Mode->TextLevel = AddText(rect->GetNode(), "TextLevel");
    Mode->TextHighScore = AddText(rect->GetNode(), "TextHighScore");
    Menu->ModeGame = Mode;
  }

  /// The menu as the stage opens it: START.
  void OpenMenu() {
    // Goes through the setter so that the controller carries out the change of status, unlike
    // Playing below.
    Play->SetGameStatus(gameplay::PlayController::Game_Status::START);
    Frame();
  }
  /// A level run under way with `percent` shown.
  void Playing(int32_t percent) {
    // Writes the fields directly, so nothing that the setter would start is run. The percentage's
    // text and the bar keep what they had.
    Play->GameStatus = gameplay::PlayController::Game_Status::PLAYING;
    Hud->Score = percent;
  }

  // Gives the live record, not a copy: a value written here is what the panels read next.
  record::DataGame& Data() { return record::Preference::Instance().DataGame; }

  // These pointers are borrowed from the scene and filled by BuildScene. A test that tears down
  // and sets up again must read them anew and drop older copies.
  ui::DialogManager* Dialogs = nullptr;
  gameplay::PlayController* Play = nullptr;
  ui::MenuUI* Menu = nullptr;
  gameplay::PlayUI* Hud = nullptr;
  gameplay::ModeGame* Mode = nullptr;
  // The texts passed to the ad manager's hint callback, in the order of the calls.
  std::vector<std::string> Hints;
};

}  // namespace kelvorin::testing

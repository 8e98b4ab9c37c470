// The menu and in-play panels and the end-of-run dialogs as the content builds them: every field wired to
// a node named after it, and texts that fit their boxes and never overlap, on a wide and a narrow screen.
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "content/content.hpp"
#include "content/content_shell_fixture.hpp"
#include "content/play_stage_content.hpp"
#include "content/shell_content.hpp"
#include "gameplay/mode_game.hpp"
#include "gameplay/play_controller.hpp"
#include "gameplay/play_ui.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/text.hpp"
#include "text_layout.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_second_chance.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/menu_ui.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
using gameplay::PlayController;

// Each test opens the play stage first and only then uses Play and Dialogs. Two tests compare
// wired fields with node names. The third fills the panels with long values and measures them on
// two screens, rebuilding the fixture for each one.
class MenusContentTest : public ContentShellTest {
 protected:
  /// The play stage opened on the menu, with the end-of-run and menu dialogs.
  void OpenPlayStage() {
    // The base class name is required: this method hides the base one of the same name, so an
    // unqualified call would find only the version without parameters.
    ContentShellTest::OpenPlayStage([](ui::DialogManager& dialogs) {
      dialogs.PrefabDialogGameOver = content::DialogTemplatePath("DialogGameOver");
      dialogs.PrefabDialogSecondChance = content::DialogTemplatePath("DialogSecondChance");
      dialogs.PrefabDialogLevelClear = content::DialogTemplatePath("DialogLevelClear");
      dialogs.PrefabDialogIdleEarn = content::DialogTemplatePath("DialogIdleEarn");
      dialogs.PrefabDialogSetting = content::DialogTemplatePath("DialogSetting");
      dialogs.PrefabDialogRateUs = content::DialogTemplatePath("DialogRateUs");
    });
  }

  /// Record values near the top of what a long-time player reaches, so the texts are long.
  void LongValues() {
    // A reference, so the writes go into the one shared record and not into a copy. Whatever reads
    // Preference afterwards sees them.
    record::DataGame& data = record::Preference::Instance().DataGame;
    data.Coin = 987654;
    data.CurrentLevel = 98;
    data.HighScore = 1234567;
    data.FireSpeed = 120;
    data.FirePower = 12.3f;
    // Both prices are whole numbers well below 16777216 (2 to the 24th), so a float holds them
    // exactly and no digit changes through rounding.
    data.CoinUpgradeSpeed = 123456.f;
    data.CoinUpgradePower = 98765.f;
  }
};

// T is deduced from the handle, so one helper serves texts, buttons, images and objects. The name
// is compared letter for letter.
template <class T>
void ExpectNamed(const core::Handle<T>& field, const char* name) {
  // A fatal check inside a helper leaves only the helper. An unset handle is therefore never
  // dereferenced, and the calling test goes on to report its remaining fields.
  ASSERT_TRUE(field) << name << " is not set";
  EXPECT_EQ(field->GetNode()->Name, name);
}

TEST_F(MenusContentTest, ThePanelsFieldsAreNodesNamedAfterThem) {
  OpenPlayStage();
  ui::MenuUI* menu = Play->MenuUI.Get();
  gameplay::PlayUI* hud = Play->PlayUI.Get();
  // Fatal on purpose: both pointers are dereferenced from here on.
  ASSERT_TRUE(menu && hud);
  EXPECT_EQ(menu->GetNode()->Name, "MenuUI");
  EXPECT_EQ(hud->GetNode()->Name, "PlayUI");
  ExpectNamed(menu->ImageMyCoin, "ImageMyCoin");
  ExpectNamed(menu->TextFireSpeed, "TextFireSpeed");
  ExpectNamed(menu->TextFirePower, "TextFirePower");
  // Buton, with one t, is the spelling of both the member and its node. Renaming one without the
  // other fails here.
  ExpectNamed(menu->ButonUpgradeSpeed, "ButonUpgradeSpeed");
  ExpectNamed(menu->ButtonUpgradePower, "ButtonUpgradePower");
  ExpectNamed(menu->ButtonSetting, "ButtonSetting");
  ExpectNamed(menu->ButtonShopCanon, "ButtonShopCanon");
  ExpectNamed(menu->ButtonRank, "ButtonRank");
  ExpectNamed(menu->ButtonDailyMission, "ButtonDailyMission");
  ExpectNamed(menu->TextLevel, "TextLevel");
  ExpectNamed(menu->TextHighScore, "TextHighScore");
  ExpectNamed(menu->TextCoin, "TextCoin");
  ExpectNamed(menu->TextSwipeToPlay, "TextSwipeToPlay");
  ExpectNamed(menu->ImageTutUpgrade, "ImageTutUpgrade");
  ExpectNamed(menu->ImageArrow, "ImageArrow");
  ExpectNamed(menu->ImageDot, "ImageDot");
  ExpectNamed(menu->ModeGame, "ModeGame");
  // These four are checked only for being set; their node names are left open.
  ASSERT_TRUE(menu->FlashSpeed && menu->FlashPower && menu->ImageCoinSpeed && menu->ImageCoinPower);
  EXPECT_FALSE(menu->CoinSprites.empty());
  for (const auto* sprite : menu->CoinSprites) EXPECT_NE(sprite, nullptr);
  // The price is the first text of each upgrade button.
  EXPECT_EQ(menu->ButonUpgradeSpeed->GetNode()->GetComponentInChildren<pui::Text>()->GetText(), "20");

  gameplay::ModeGame* mode = menu->ModeGame.Get();
  // The link has to lead back to the very controller the menu was reached from, not merely be set.
  EXPECT_EQ(mode->PlayController.Get(), Play);
  ExpectNamed(mode->GoChalenger, "GoChalenger");
  ExpectNamed(mode->GoSurvival, "GoSurvival");
  ExpectNamed(mode->GoSurvivalDisable, "GoSurvivalDisable");
  ExpectNamed(mode->RectMask, "RectMask");
  ExpectNamed(mode->NextMode, "NextMode");
  ExpectNamed(mode->PreMode, "PreMode");
  ASSERT_TRUE(mode->Button);
  ExpectNamed(mode->TextLevel, "TextLevel");
  ExpectNamed(mode->TextHighScore, "TextHighScore");

  // Several panels have a TextHighScore or a TextCoin. Only the name is compared, so a match does
  // not tell which panel the node sits in.
  ExpectNamed(hud->TextCurrentLevel, "TextCurrentLevel");
  ExpectNamed(hud->TextNextLevel, "TextNextLevel");
  ExpectNamed(hud->TextScore, "TextScore");
  ExpectNamed(hud->TextHighScore, "TextHighScore");
  ExpectNamed(hud->TextCoin, "TextCoin");
  ExpectNamed(hud->Progress, "Progress");
  EXPECT_FLOAT_EQ(hud->Progress->MaxValue(), 100.f);
  EXPECT_FALSE(hud->PlayTopNeedToMove.empty());
  EXPECT_FALSE(Play->MenuTopNeedToMove.empty());
  EXPECT_FALSE(hud->GetNode()->ActiveSelf()) << "closed until a run starts";
}

// Every getter's result is checked for null before its fields are read, and no dialog is shown
// here, which the closing loop relies on.
TEST_F(MenusContentTest, TheDialogTemplatesCarryTheirFields) {
  OpenPlayStage();
  ui::DialogGameOver* over = Dialogs->DialogGameOver();
  ASSERT_NE(over, nullptr);
  ExpectNamed(over->TextScore, "TextScore");
  ExpectNamed(over->TextHightScore, "TextHightScore");
  ExpectNamed(over->TextCoin, "TextCoin");
  ExpectNamed(over->ButtonContinue, "ButtonContinue");
  ExpectNamed(over->ButtonX2Coin, "ButtonX2Coin");
  ui::DialogSecondChance* revival = Dialogs->DialogSecondChance();
  ASSERT_NE(revival, nullptr);
  ExpectNamed(revival->TextTime, "TextTime");
  ExpectNamed(revival->ButtonSecondChance, "ButtonSecondChance");
  ui::DialogLevelClear* clear = Dialogs->DialogLevelClear();
  ASSERT_NE(clear, nullptr);
  ExpectNamed(clear->TextLevel, "TextLevel");
  ExpectNamed(clear->TextCoinBonus, "TextCoinBonus");
  ExpectNamed(clear->ButtonContinue, "ButtonContinue");
  EXPECT_NE(clear->Firework, nullptr);
  ui::DialogIdleEarn* idle = Dialogs->DialogIdleEarn();
  ASSERT_NE(idle, nullptr);
  ExpectNamed(idle->TextCoin, "TextCoin");
  ExpectNamed(idle->ButtonCollect, "ButtonCollect");
  ExpectNamed(idle->ButtonX3, "ButtonX3");
  ui::DialogSetting* setting = Dialogs->DialogSetting();
  ASSERT_NE(setting, nullptr);
  ExpectNamed(setting->ButtonClose, "ButtonClose");
  ExpectNamed(setting->ButtonMusic, "ButtonMusic");
  ExpectNamed(setting->ButtonSound, "ButtonSound");
  ExpectNamed(setting->ButtonVibrate, "ButtonVibrate");
  ExpectNamed(setting->ImageXMusic, "ImageXMusic");
  ExpectNamed(setting->ImageXSound, "ImageXSound");
  ExpectNamed(setting->ImageXVibrate, "ImageXVibrate");
  ui::DialogRateUs* rate = Dialogs->DialogRateUs();
  ASSERT_NE(rate, nullptr);
  ExpectNamed(rate->Button14Stars, "Button14Stars");
  ExpectNamed(rate->ButtonClose, "ButtonClose");
  ExpectNamed(rate->Button5Stars, "Button5Stars");
  // The casts give all six elements one type. Without them the loop could not deduce the list's
  // element type from six different dialog classes.
  for (ui::Popup* popup : {(ui::Popup*)over, (ui::Popup*)revival, (ui::Popup*)clear, (ui::Popup*)idle,
                           (ui::Popup*)setting, (ui::Popup*)rate}) {
    EXPECT_TRUE(popup->Group && popup->BackgroundBlur);
    // Fetching a dialog must not open it: Show was never called, so its node has to be inactive
    // still.
    EXPECT_FALSE(popup->GetNode()->ActiveSelf());
  }
}

TEST_F(MenusContentTest, TextsFitAndNeverOverlapOnWideAndNarrowScreens) {
  // A plain pair of sizes local to this test. The platform's own Screen is reached through pui, so
  // the two names do not clash.
  struct Screen {
    int width, height;
  };
  // Width over height is 0.5625 for 720 by 1280 and 0.45 for 1080 by 2400, so the second screen is
  // the narrower in shape despite having more pixels.
  for (Screen screen : {Screen{720, 1280}, Screen{1080, 2400}}) {
    SCOPED_TRACE(screen.width);
    // The framework has already run SetUp once and will run TearDown after the body. Tearing down
    // first keeps the calls paired: every round starts from a new fixture, and the last one is
    // closed by the framework.
    TearDown();
    SetUp();
    // The screen size and the long record values are in place before the stage is built, so its
    // panels are made under the conditions being measured.
    pui::Screen::SetSize(screen.width, screen.height);
    LongValues();
    OpenPlayStage();
    ui::MenuUI* menu = Play->MenuUI.Get();
    menu->UpgradePrice();
    Frame();
    {
      // The braces end this label with the block, so later failures do not carry it. The screen
      // width from the outer trace is still reported beside it.
      SCOPED_TRACE("menu, level mode");
      ExpectTextsApart(menu->GetNode());
    }
    {
      SCOPED_TRACE("menu, survival mode with the tutorial");
      Play->SurvivalMode = true;
      Play->Tutorial = true;
      // Eight digits, two more than the 987654 of LongValues, and set before Open like the two
      // flags above.
      record::Preference::Instance().DataGame.Coin = 99999999;
      menu->Open();
      RunFor(0.5f);
      ExpectTextsApart(menu->GetNode());
      // Only the mode is put back here; the test leaves Tutorial as it was set.
      Play->SurvivalMode = false;
    }

    gameplay::PlayUI* hud = Play->PlayUI.Get();
    // Level mode goes first, so the second pass opens the panel again after it has already been
    // used, with SurvivalMode on.
    for (bool survival : {false, true}) {
      SCOPED_TRACE(survival ? "in play, survival" : "in play, level");
      Play->SurvivalMode = survival;
      hud->Open();
      hud->SetLevel(98);
      // Each mode gets its own long value: seven digits of score for survival, a two-digit
      // percentage for levels.
      if (survival)
        hud->AddScore(1234567);
      else
        hud->SetPercent(99);
      RunFor(0.5f);
      ExpectTextsApart(hud->GetNode());
    }

    // The run's coins, score and mode are set before the first Show, so every dialog opens on the
    // same long values.
    Play->CurrentCoin = 99999;
    hud->Score = 1234567;
    Play->SurvivalMode = true;
    // With the element type written out, each dialog converts to Popup by itself and needs no
    // cast.
    ui::Popup* dialogs[] = {Dialogs->DialogGameOver(),   Dialogs->DialogSecondChance(),
                            Dialogs->DialogLevelClear(), Dialogs->DialogIdleEarn(),
                            Dialogs->DialogSetting(),    Dialogs->DialogRateUs()};
    for (ui::Popup* dialog : dialogs) {
      SCOPED_TRACE(dialog->GetNode()->Name);
      dialog->Show();
      RunFor(0.5f);
      ExpectTextsApart(dialog->GetNode());
      // Each dialog is hidden and given 0.3 seconds before the next is shown, so they are measured
      // one at a time.
      dialog->Hide();
      RunFor(0.3f);
    }
  }
}

}  // namespace
}  // namespace kelvorin::testing

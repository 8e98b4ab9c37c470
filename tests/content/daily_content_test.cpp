// The daily reward calendar, the daily missions and the lucky wheel as the content builds them: every field
// a node named after it, texts that fit on a wide and a narrow screen, and a wheel picture whose sector
// under the pointer is the prize of every stop angle the wheel can draw.
#include <cmath>
#include <string>
#include <type_traits>

#include "app/game_controller.hpp"
#include "content/content.hpp"
#include "content/content_shell_fixture.hpp"
#include "content/daily_art.hpp"
#include "content/play_stage_content.hpp"
#include "content/shell_content.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"
#include "text_layout.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/menu_ui.hpp"
#include "ui/turn_cd.hpp"
#include "ui/turn_reward.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
namespace render = platform::render;
using gameplay::PlayController;
using ui::TurnTable;

// Both pointers lead into the open scene, so they go stale at TearDown and hold again after the
// next OpenPlayStage.
class DailyContentTest : public ContentShellTest {
 protected:
  /// The play stage on the menu, with the daily dialogs; today's reward is taken.
  void OpenPlayStage() {
    // The stamp goes in before the base opens the stage, because OnStageOpen and the half second
    // of frames after it already run on this record.
    record::Preference::Instance().DataGame.DailyRewardLastTime = platform::time::LocalClock::NowTicks();
    ContentShellTest::OpenPlayStage([](ui::DialogManager& dialogs) {
      dialogs.PrefabDialogDailyReward = content::DialogTemplatePath("DialogDailyReward");
      dialogs.PrefabDialogDailyMission = content::DialogTemplatePath("DialogDailyMission");
    });
    // An ASSERT in the base method leaves that method alone, so a failed load is caught here
    // before the scene is searched.
    if (HasFatalFailure()) return;
    Wheel = TurnTable::Instance.Get();
    Counter = core::Scene::Instance().FindObjectOfType<ui::TurnCD>(true);
  }

  TurnTable* Wheel = nullptr;
  ui::TurnCD* Counter = nullptr;
};

// A node carries its name itself, while a component is named by the node it sits on. The branch is
// chosen at compile time, so a Node handle never has to offer GetNode(). An unset handle ends the
// helper before it is dereferenced, but the calling test goes on.
template <class T>
void ExpectNamed(const core::Handle<T>& field, const std::string& name) {
  ASSERT_TRUE(field) << name << " is not set";
  if constexpr (std::is_same_v<T, core::Node>)
    EXPECT_EQ(field->Name, name);
  else
    EXPECT_EQ(field->GetNode()->Name, name);
}

TEST_F(DailyContentTest, EveryFieldIsANodeNamedAfterIt) {
  OpenPlayStage();
  ui::DialogDailyReward* calendar = Dialogs->DialogDailyReward();
  ASSERT_NE(calendar, nullptr);
  ExpectNamed(calendar->ButtonCollect, "ButtonCollect");
  // The loop indexes seven entries, so a shorter list has to stop the test here.
  ASSERT_EQ(calendar->Days.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Indexes count from 0 and names from 1: index 0 is Day1 and index 6 is Day7.
    ExpectNamed(calendar->Days[(size_t)i], "Day" + std::to_string(i + 1));
    const ui::Day* day = calendar->Days[(size_t)i].Get();
    ExpectNamed(day->Background, "Background");
    ExpectNamed(day->GoDone, "GoDone");
    ExpectNamed(day->Flash, "Flash");
    // The cannon and coin nodes are set from index 3 on, that is for Day4 to Day7, and must stay
    // unset for the first three days.
    EXPECT_EQ((bool)day->GoCannon, i >= 3);
    EXPECT_EQ((bool)day->GoCoin, i >= 3);
  }
  EXPECT_NE(calendar->ColorNormal, calendar->ColorFocus);

  ui::DialogDailyMission* missions = Dialogs->DialogDailyMission();
  ASSERT_NE(missions, nullptr);
  ASSERT_EQ(missions->MissionItems.size(), 4u);
  // Listed in the order of MissionItems, so index 2 is the play mission.
  const int32_t needs[] = {ui::MenuUI::MissionBallShoot, ui::MenuUI::MissionUpgradeSpeed,
                           ui::MenuUI::MissionPlay, ui::MenuUI::MissionBossKill};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const ui::MissionItem* item = missions->MissionItems[(size_t)k].Get();
    ExpectNamed(missions->MissionItems[(size_t)k], "MissionItem" + std::to_string(k + 1));
    EXPECT_EQ(item->NeedValue, needs[k]) << "the menu's red dot counts on the same target";
    ExpectNamed(item->ButtonCollect, "ButtonCollect");
    EXPECT_NE(item->ButtonCollect->GetNode()->GetComponent<pui::CanvasGroup>(), nullptr);
    ExpectNamed(item->TextValue, "TextValue");
    ExpectNamed(item->Slider, "Slider");
    ExpectNamed(item->Complete, "Complete");
    ExpectNamed(item->GoDone, "GoDone");
  }
  ExpectNamed(missions->Button2, "Button2");
  ExpectNamed(missions->Button4, "Button4");
  ExpectNamed(missions->ButtonClose, "ButtonClose");
  EXPECT_GE(missions->ImageStep.size(), 4u);
  EXPECT_FALSE(missions->SpriteCoins.empty());

  ASSERT_NE(Wheel, nullptr) << "the wheel sets itself up when the stage starts";
  EXPECT_FALSE(Wheel->GetNode()->ActiveSelf()) << "closed until its button is pressed";
  EXPECT_EQ(Wheel->GetNode()->Name, "TurnTable");
  ExpectNamed(Wheel->TurnTableTran, "TurnTableTran");
  ExpectNamed(Wheel->GoButton, "GoButton");
  ExpectNamed(Wheel->CloseButton, "CloseButton");
  ExpectNamed(Wheel->RewardWnd, "TurnReward");
  ExpectNamed(Wheel->turnCD, "TurnCD");
  ui::TurnReward* reward = Wheel->RewardWnd.Get();
  EXPECT_FALSE(reward->GetNode()->ActiveSelf());
  ExpectNamed(reward->RewardTxt, "RewardTxt");
  ExpectNamed(reward->ButtonSure, "ButtonSure");
  // The window and the wheel hold handles to one another, and both directions have to be wired.
  EXPECT_EQ(reward->turnTable.Get(), Wheel);
  ASSERT_NE(Counter, nullptr);
  ExpectNamed(Counter->RedPoint, "RedPoint");
  // The counter and the wheel must share one label object, not two with equal texts.
  EXPECT_EQ(Counter->GoTxt.Get(), Wheel->GoTxt.Get());
  EXPECT_EQ(Counter->RedPoint->Parent()->Name, "ButtonTurnTable");
  EXPECT_TRUE(Counter->RedPoint->ActiveSelf()) << "a new day has all its spins";
}

TEST_F(DailyContentTest, TheWheelButtonOpensTheWheel) {
  OpenPlayStage();
  // The button is looked up by name and pressed, so the test covers the wiring from the menu to
  // the wheel and not just Show().
  core::Node* button = core::Scene::Instance().FindNode("ButtonTurnTable");
  ASSERT_NE(button, nullptr);
  button->GetComponent<pui::Button>()->Press();
  RunFor(0.5f);
  EXPECT_TRUE(Wheel->GetNode()->ActiveSelf());
  // A fresh day has all its spins, so the first number counts those used: 0 of 30.
  EXPECT_EQ(Wheel->GoTxt->GetText(), "GO(0/30)");
  Wheel->CloseButton->Press();
  RunFor(0.5f);
  EXPECT_FALSE(Wheel->GetNode()->ActiveSelf());
}

TEST_F(DailyContentTest, TextsFitAndNeverOverlapOnWideAndNarrowScreens) {
  struct Screen {
    int width, height;
  };
  // Wide and narrow refer to shape, not pixels: 720 / 1280 is about 0.56, 1080 / 2400 is 0.45.
  for (Screen screen : {Screen{720, 1280}, Screen{1080, 2400}}) {
    SCOPED_TRACE(screen.width);
    // The framework has already run SetUp once, so the shell is taken down before it is built
    // again. Calls stay paired this way, and the framework's own TearDown closes the last round.
    TearDown();
    SetUp();
    // The size is set before the stage is built, so the layout starts out with it.
    pui::Screen::SetSize(screen.width, screen.height);
    record::DataGame& data = record::Preference::Instance().DataGame;
    // Long numbers make wide texts; the three counts each sit one below a round number, such as
    // 499 before 500.
    data.CoinUpgradePower = 98765.f;
    data.NumBallShoot = 499;
    data.NumUpgradeSpeed = 9;
    data.NumPlay = 49;
    OpenPlayStage();
    for (int day : {0, 5, 6}) {
      SCOPED_TRACE(day);
      Dialogs->DialogDailyReward()->Show(day);
      RunFor(0.5f);
      ExpectTextsApart(Dialogs->DialogDailyReward()->GetNode());
      Dialogs->DialogDailyReward()->Hide();
      RunFor(0.3f);
    }
    ui::DialogDailyMission* missions = Dialogs->DialogDailyMission();
    missions->Show();
    RunFor(0.5f);
    ExpectTextsApart(missions->GetNode());
    // The second pass shows the other looks of the items: the first has its count raised to 500
    // but is not collected, the other three are marked done.
    data.NumBallShoot = 500;
    data.DoneMi = {false, true, true, true};
    missions->Show();
    RunFor(0.5f);
    ExpectTextsApart(missions->GetNode());
    missions->Hide();

    // 29 puts two digits before the slash, wider than the 0 of a new day.
    Counter->SetGoNum(29);
    Wheel->Show();
    RunFor(0.5f);
    ExpectTextsApart(Wheel->GetNode());
    // The prize text is put in by hand, so no spin has to be played to its end.
    Wheel->RewardWnd->RewardTxt->SetText("+500");
    Wheel->RewardWnd->Show();
    RunFor(0.5f);
    ExpectTextsApart(Wheel->RewardWnd->GetNode());
  }
}

TEST_F(DailyContentTest, TheSectorUnderThePointerIsThePrizeOfEveryStopAngle) {
  if (!render::Renderer::Instance().OpenHeadless()) GTEST_SKIP() << "no offscreen renderer";
  OpenPlayStage();
  Wheel->Show();
  RunFor(0.5f);
  core::Node* wheel = Wheel->TurnTableTran.Get();
  // The rectangle is copied before the wheel is turned, so one fixed sample point serves all
  // angles.
  const core::Rect rect = *wheel->GetComponent<pui::RectTransform>()->ScreenRect();
  // Just below the pointer's tip, between the prize labels and the rim.
  const float radius = rect.width * 0.5f;
  const int x = (int)std::lround(rect.x + rect.width * 0.5f);
  // The centre lies one radius below the rectangle's top, and the sample 0.895 of a radius above
  // the centre. With y 100 and width 400, the radius is 200, the centre 300 and the sample 300 -
  // 179 = 121.
  const int y = (int)std::lround(rect.y + radius - radius * 0.895f);
  for (size_t s = 0; s < TurnTable::Sectors.size(); ++s) {
    const TurnTable::Sector& sector = TurnTable::Sectors[s];
    // First, middle and last whole degree of the sector; To itself is left out. A sector from 40
    // to 80 would be tried at 40, 60 and 79.
    for (int angle : {sector.From, (sector.From + sector.To) / 2, sector.To - 1}) {
      SCOPED_TRACE(std::to_string(sector.Prize) + " at " + std::to_string(angle));
      // Where a spin to this stop angle ends: seven turns short of it.
      wheel->SetLocalEulerAngles({0.f, 0.f, (float)(angle - 360 * TurnTable::FullTurns)});
      // The picture is drawn directly, without a game frame in between that could move the wheel.
      render::Renderer::Instance().RenderFrame();
      render::Image shot;
      ASSERT_TRUE(render::Renderer::Instance().ReadPixels(shot));
      const core::Color seen = shot.At(x, y).ToColor();
      size_t nearest = 0;
      float best = 1e9f;
      for (size_t i = 0; i < TurnTable::Sectors.size(); ++i) {
        // The distance is the sum of the three channel differences, and the smallest one names the
        // sector seen.
        const core::Color c = content::daily_art::WheelSectorColor((int)i);
        const float d = std::fabs(c.r - seen.r) + std::fabs(c.g - seen.g) + std::fabs(c.b - seen.b);
        if (d < best) best = d, nearest = i;
      }
      // Prizes are compared rather than indexes, so two sectors with the same prize count as
      // equal.
      EXPECT_EQ(TurnTable::Sectors[nearest].Prize, sector.Prize);
      EXPECT_LT(best, 0.2f) << "the pixel is the sector's colour, not a label or a spoke";
    }
  }
  render::Renderer::Instance().Close();
}

}  // namespace
}  // namespace kelvorin::testing

/*
 * Checks the in-play panel's numbers and bar, then the menu's switch between level and survival
 * mode. Tests call the panel or press the button, read texts at once, and let time run before
 * reading whatever slides or blinks. Levels are stored from 0, so a stored 3 is shown as level 4
 * and level ten is a stored 9. The survival flag on the play controller decides which texts and
 * badges apply.
 */
#include <string>

#include "game/menus_fixture.hpp"

namespace kelvorin::testing {
namespace {

class PlayHudTest : public MenusTest {
 protected:
  float Bar() const { return Hud->Progress->Value(); }
  std::string Percent() const { return Hud->TextScore->GetText(); }
};

TEST_F(PlayHudTest, ProgressFillsWithTheBallsButThePercentageStopsAtNinetyNine) {
  Hud->SetLevel(0);
  Hud->SetMaxBall(7);
  struct Case {
    int32_t ball;
    float bar;
    const char* text;
  };
  // Balls count from 0, so the share is (ball + 1) / 7: ball 3 gives 4 / 7 = 57.14, shown as
  // "57%". Ball 6 fills the bar to 100 while the text is held at 99.
  const Case cases[] = {{0, 100.f / 7.f, "14%"}, {3, 400.f / 7.f, "57%"}, {6, 100.f, "99%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ball);
    Hud->UpdateProgress(c.ball);
    EXPECT_EQ(Percent(), c.text);
    // Slightly longer than the slide, so the bar is read at rest.
    RunFor(0.35f);
    EXPECT_NEAR(Bar(), c.bar, 1e-3f) << "the bar slides there in 0.3 s";
  }
  EXPECT_EQ(Hud->Score, 99);
  Hud->SetPercent(100);  // only the level clear shows 100
  EXPECT_EQ(Percent(), "100%");
}

TEST_F(PlayHudTest, WithoutATargetProgressStaysWhereItIs) {
  Hud->SetLevel(0);
  // A target of 0 gives no fraction to work with, so the update has to leave both text and bar
  // alone.
  Hud->SetMaxBall(0);
  // Sets the text without moving the bar, which is why 30% and an empty bar are both expected
  // below.
  Hud->SetPercent(30);
  Hud->UpdateProgress(2);
  RunFor(0.4f);
  EXPECT_EQ(Percent(), "30%");
  EXPECT_FLOAT_EQ(Bar(), 0.f);
}

TEST_F(PlayHudTest, BossProgressAndPercentagesAreTruncatedAndCapped) {
  // The text drops the fraction and never rounds up, while the bar keeps it: 57.9 reads "57%" with
  // the bar at 57.9.
  Hud->UpdateProgress2(57.9f);
  EXPECT_EQ(Percent(), "57%");
  EXPECT_EQ(Hud->Score, 57);
  RunFor(0.35f);
  EXPECT_NEAR(Bar(), 57.9f, 1e-3f);
  Hud->SetPercent(130);
  EXPECT_EQ(Percent(), "100%");
  EXPECT_EQ(Hud->Score, 100);
}

TEST_F(PlayHudTest, ALevelRunShowsItsNumberTheNextOneAndAnEmptyBar) {
  Hud->UpdateProgress2(80.f);
  // Stops in the middle of the 0.3 s slide, so SetLevel has to cancel a slide that is still
  // moving.
  RunFor(0.1f);
  Hud->SetLevel(3);
  EXPECT_EQ(Data().CurrentLevel, 3);
  EXPECT_EQ(Hud->TextCurrentLevel->GetText(), "Lv 4");
  EXPECT_EQ(Hud->TextNextLevel->GetText(), "5");
  EXPECT_EQ(Percent(), "0%");
  EXPECT_FLOAT_EQ(Bar(), 0.f) << "at once, and the earlier slide does not come back";
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(Bar(), 0.f);
  EXPECT_TRUE(Hud->TextCurrentLevel->GetNode()->Parent()->ActiveSelf());
}

TEST_F(PlayHudTest, SurvivalScoreIsExactWhileTheBestScoreShortensFromTenThousand) {
  // Differs from the 5 passed to SetLevel, so an unwanted write to the record would show.
  Data().CurrentLevel = 12;
  Play->SurvivalMode = true;
  Hud->SetLevel(5);
  EXPECT_EQ(Data().CurrentLevel, 12) << "a survival run leaves the level alone";
  EXPECT_EQ(Hud->Score, 0);
  EXPECT_EQ(Percent(), "0");
  EXPECT_FALSE(Hud->TextCurrentLevel->GetNode()->Parent()->ActiveSelf());

  struct Case {
    int32_t add;
    const char* score;
    const char* best;
  };
  // The amounts add up within one run: 9,999, then 10,000, then 12,345. The last is 12.345
  // thousands, cut to "12.3K".
  const Case cases[] = {{9999, "9,999", "9,999"}, {1, "10,000", "10K"}, {2345, "12,345", "12.3K"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    Hud->AddScore(c.add);
    EXPECT_EQ(Hud->TextScore->GetText(), c.score);
    EXPECT_EQ(Hud->TextHighScore->GetText(), c.best);
  }
  EXPECT_EQ(Data().HighScore, 12345);

  // The next run starts from 0 and the best score only moves when it is beaten.
  Hud->SetLevel(0);
  // 500 is far below the stored best of 12,345, so only the running score may change.
  Hud->AddScore(500);
  EXPECT_EQ(Data().HighScore, 12345);
  EXPECT_EQ(Hud->TextHighScore->GetText(), "12.3K");
}

TEST_F(PlayHudTest, OpeningShowsTheBadgesOfTheMode) {
  for (bool survival : {false, true}) {
    SCOPED_TRACE(survival);
    Play->SurvivalMode = survival;
    Hud->Open();
    EXPECT_EQ(Hud->TextCurrentLevel->GetNode()->Parent()->ActiveSelf(), !survival);
    EXPECT_EQ(Hud->Progress->GetNode()->ActiveSelf(), !survival);
    EXPECT_EQ(Hud->TextHighScore->GetNode()->Parent()->ActiveSelf(), survival);
  }
  Data().Coin = 1500;
  // The coin text is expected only after a frame has passed, not at the moment the record changes.
  Frame();
  EXPECT_EQ(Hud->TextCoin->GetText(), "1.5K");
}

class ModeSwitchTest : public MenusTest {
 protected:
  bool Shown(const core::Handle<pui::RectTransform>& card) const { return card->GetNode()->ActiveSelf(); }
  // Position inside the window: 0 is centred, positive is to the right.
  float X(const core::Handle<pui::RectTransform>& card) const { return card->GetNode()->LocalPosition().x; }
};

TEST_F(ModeSwitchTest, BelowLevelTenTheLockedCardShowsForASecondAndTheLevelCardReturns) {
  // A stored 8 is level nine, the last one at which survival is locked.
  Data().CurrentLevel = 8;
  OpenMenu();
  Mode->Button->Press();
  EXPECT_FALSE(Play->SurvivalMode);
  RunFor(0.3f);
  EXPECT_TRUE(Shown(Mode->GoSurvivalDisable));
  EXPECT_FLOAT_EQ(X(Mode->GoSurvivalDisable), 0.f);
  EXPECT_FALSE(Shown(Mode->GoChalenger)) << "pushed out to the left";
  // A second press restarts the second.
  Mode->Button->Press();
  // 1.1 s after the first press but only 0.8 s after the second: the locked card is still there
  // only if the second press restarted the wait.
  RunFor(0.8f);
  EXPECT_TRUE(Shown(Mode->GoSurvivalDisable));
  // Now 1.3 s after the second press, enough for the full second and the slide back.
  RunFor(0.5f);
  EXPECT_TRUE(Shown(Mode->GoChalenger));
  EXPECT_FLOAT_EQ(X(Mode->GoChalenger), 0.f);
  EXPECT_FALSE(Shown(Mode->GoSurvivalDisable));
  EXPECT_FLOAT_EQ(X(Mode->GoSurvivalDisable), 200.f + 150.f) << "just outside the window on the right";
}

TEST_F(ModeSwitchTest, FromLevelTenTheSwitchTurnsSurvivalOnAndOffAndTheArrowsStopBlinkingForGood) {
  Data().CurrentLevel = 9;
  OpenMenu();
  EXPECT_TRUE(Mode->Blinking()) << "not tried yet";
  Mode->Button->Press();
  EXPECT_TRUE(Play->SurvivalMode);
  // The first successful switch clears this flag in the record, and that keeps the arrows still
  // when the menu opens again.
  EXPECT_FALSE(Data().FirstChangeMode);
  EXPECT_FALSE(Mode->Blinking());
  // Stopping must also restore full colour, or an arrow could stay half faded.
  EXPECT_EQ(Mode->NextMode->Color, core::Color::White());
  RunFor(0.3f);
  EXPECT_TRUE(Shown(Mode->GoSurvival));
  EXPECT_FALSE(Shown(Mode->GoChalenger));
  EXPECT_TRUE(Menu->TextHighScore->GetNode()->Parent()->ActiveSelf());
  EXPECT_FALSE(Menu->TextLevel->GetNode()->Parent()->ActiveSelf());

  Mode->Button->Press();
  EXPECT_FALSE(Play->SurvivalMode);
  RunFor(0.3f);
  EXPECT_TRUE(Shown(Mode->GoChalenger));
  EXPECT_FALSE(Shown(Mode->GoSurvival));
  EXPECT_TRUE(Menu->TextLevel->GetNode()->Parent()->ActiveSelf());
  OpenMenu();
  EXPECT_FALSE(Mode->Blinking());
}

TEST_F(ModeSwitchTest, TheArrowsBlinkOnlyWhileSurvivalIsOpenAndUntried) {
  struct Case {
    int32_t level;
    bool firstChange;
    bool blinks;
  };
  // Both conditions are needed: a stored level of at least 9 and the flag still set.
  const Case cases[] = {{8, true, false}, {9, true, true}, {9, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Data().CurrentLevel = c.level;
    Data().FirstChangeMode = c.firstChange;
    Mode->CheckFocus();
    EXPECT_EQ(Mode->Blinking(), c.blinks);
  }
  Data().CurrentLevel = 9;
  Data().FirstChangeMode = true;
  Mode->CheckFocus();
  // Half a blink fades the arrow from 1 to about 0.1 and the next half brings it back, so a full
  // cycle takes one second.
  RunFor(0.5f);
  EXPECT_NEAR(Mode->PreMode->Color.a, 0.1f, 0.02f);
  RunFor(0.5f);
  EXPECT_NEAR(Mode->PreMode->Color.a, 1.f, 0.02f);
}

}  // namespace
}  // namespace kelvorin::testing

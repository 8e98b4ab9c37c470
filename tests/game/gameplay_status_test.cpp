// The play controller: its status machine and panels, the end of a run by loss, revival or level clear,
// and the events each end logs.
#include <algorithm>

#include "gameplay_fixture.hpp"

namespace kelvorin::testing {
namespace {

// Starts each test on the open menu with a background and cannon in place and no unread events, so
// that NewEvents shows only what the test itself caused.
class PlayStatusTest : public PlayTest {
 protected:
  // The frame has to run before OnStageOpen, so that the start steps are done when the stage
  // opens. The last call throws away the events logged up to here.
  void SetUp() override {
    PlayTest::SetUp();
    Frame();  // start steps: background, cannon
    Play->OnStageOpen();
    NewEvents();
  }
  bool Has(const std::vector<std::string>& events, const std::string& name) const {
    return std::find(events.begin(), events.end(), name) != events.end();
  }
};

TEST_F(PlayStatusTest, StageOpensOnTheMenuAndARunSwapsThePanels) {
  EXPECT_EQ(Play->GameStatus, Status::START);
  EXPECT_EQ(Play->CurrentGameState(), Menu);
  ASSERT_TRUE(Play->Canon);
  EXPECT_EQ(Play->Canon->CanonId, 0);
  ASSERT_TRUE(Play->Background);

  // Read after the stage has opened, so the difference of one comes from StartRun alone.
  const int plays = Data().NumPlay;
  StartRun(0);
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_EQ(Play->CurrentGameState(), Hud);
  EXPECT_EQ(Data().NumPlay, plays + 1);
  EXPECT_FALSE(Play->BossFighting);
  EXPECT_EQ(Wave->NumberOfBallToSpawn, 6);
  EXPECT_EQ(Hud->NumberOfBallToSpawn(), BallsManager::TotalBallInLevel);
  ASSERT_NE(Play->BallSprite, nullptr);
  EXPECT_EQ(NewEvents(), std::vector<std::string>{"start_game"});

  // Play time counts only while PLAYING.
  RunFor(0.5f);
  // The margin allows for whole frames not adding up to exactly half a second. The same value is
  // expected after another half second in the lost state, which shows that the clock has stopped.
  EXPECT_NEAR(Play->TimePlay(), 0.5f, 0.02f);
  Play->GameOver();
  RunFor(0.5f);
  EXPECT_NEAR(Play->TimePlay(), 0.5f, 0.02f);
}

TEST_F(PlayStatusTest, EveryFifthLevelIsABossLevelAndSurvivalHasNoWave) {
  // Index 4 is the fifth level.
  StartRun(4);
  EXPECT_TRUE(Play->BossFighting);
  Play->ContinueGameOver();

  Play->SurvivalMode = true;
  StartRun(4);
  EXPECT_TRUE(Play->BossFighting) << "a survival run leaves the flag as it was";
  // No frame runs between StartRun and this check, so the ball must come from the start call
  // itself.
  EXPECT_EQ(Field->BallCount(), 1) << "the survival spawner releases its first ball at once";
  // The start event of the first run is still unread, so only the last entry is compared.
  EXPECT_EQ(NewEvents().back(), "start_game_surviral");
}

TEST_F(PlayStatusTest, FirstLossNeverOffersARevivalAndArmsTheTutorial) {
  StartRun(0);
  // Progress is set above zero so that its absence cannot be the reason why no revival is offered;
  // what remains is that the record has no earlier loss.
  Hud->SetPercent(40);
  Play->GameOver();
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  EXPECT_TRUE(Data().FirstDie);
  EXPECT_TRUE(Play->Tutorial);
  EXPECT_FALSE(Shown(Dialogs().DialogSecondChance()));
  EXPECT_TRUE(Shown(Dialogs().DialogGameOver()));
  EXPECT_EQ(Play->CurrentGameState(), nullptr);
  EXPECT_EQ(Data().NumLose, 1);
}

TEST_F(PlayStatusTest, RevivalIsOfferedOncePerRunAfterProgressAndAnEarlierLoss) {
  // An offer needs both an earlier loss and progress above zero in this run, which the percent set
  // below supplies.
  Data().FirstDie = true;
  StartRun(0);
  Ball* ball = LiveBall(1, 5, {0.f, 2.f, 0.f});
  Frames(3);
  Hud->SetPercent(10);

  Play->GameOver();
  // The status is already GAMEOVER while the offer is open, but the loss is not counted yet:
  // NumLose stays 0 until the run really ends.
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  EXPECT_TRUE(Play->SecondChanceOffered());
  EXPECT_TRUE(Shown(Dialogs().DialogSecondChance()));
  EXPECT_FALSE(Shown(Dialogs().DialogGameOver()));
  EXPECT_TRUE(ball->IsPaused());
  EXPECT_EQ(Play->CurrentGameState(), Hud) << "the in-play panel stays while the offer runs";
  EXPECT_EQ(Data().NumLose, 0);

  // The video is watched: back to play, invulnerable for 3 s.
  Play->SecondChance();
  EXPECT_EQ(Play->GameStatus, Status::PLAYING);
  EXPECT_FLOAT_EQ(Play->Canon->TimeImmortal, 3.f);
  EXPECT_FALSE(ball->IsPaused());

  // Lost again in the same run: no second offer.
  Play->GameOver();
  EXPECT_TRUE(Shown(Dialogs().DialogGameOver()));
  EXPECT_EQ(Data().NumLose, 1);
  // A stray extra call after the game-over path does not count the loss twice.
  Play->GameOver();
  // The first GameOver opened the offer, the second ended the run and counted it, and the third
  // must change nothing.
  EXPECT_EQ(Data().NumLose, 1);
}

TEST_F(PlayStatusTest, RevivalOfferThatRunsOutEndsInTheGameOverDialog) {
  Data().FirstDie = true;
  StartRun(0);
  Hud->SetPercent(10);
  Play->GameOver();
  ASSERT_TRUE(Shown(Dialogs().DialogSecondChance()));
  // The same call has two meanings: with no offer made yet it opens one, and with the offer open
  // it ends the run and counts the loss.
  Play->GameOver();  // the countdown's end
  EXPECT_TRUE(Shown(Dialogs().DialogGameOver()));
  EXPECT_EQ(Play->CurrentGameState(), nullptr);
  EXPECT_EQ(Data().NumLose, 1);
}

TEST_F(PlayStatusTest, NoRevivalWithoutProgress) {
  Data().FirstDie = true;
  StartRun(0);
  // The percent is left untouched, so the earlier loss alone is not enough for an offer.
  Play->GameOver();
  EXPECT_FALSE(Play->SecondChanceOffered());
  EXPECT_TRUE(Shown(Dialogs().DialogGameOver()));
}

TEST_F(PlayStatusTest, ContinuingALostRunClearsTheFieldAndStopsTheWave) {
  StartRun(0);
  LiveBall(2, 9, {0.f, 1.f, 0.f});
  LiveBall(0, 3, {1.f, 1.f, 0.f});
  Play->GameOver();
  Play->ContinueGameOver();
  EXPECT_EQ(Play->GameStatus, Status::START);
  EXPECT_EQ(Play->CurrentGameState(), Menu);
  // The list is emptied at once, while the ball nodes may live on for their fade. That is why the
  // scene is searched separately after five seconds.
  EXPECT_TRUE(Field->Balls.empty());
  RunFor(5.f);
  int balls = 0;
  // Walks the components of the scene instead of Field->Balls, so it would also find a ball that
  // has left the list or one that a still running wave had spawned. Each match adds 1.
  core::Scene::Instance().ForEachComponent(
      [&](core::Component& c) { balls += dynamic_cast<Ball*>(&c) != nullptr; });
  EXPECT_EQ(balls, 0) << "the balls fade out and no wave entry follows";
}

TEST_F(PlayStatusTest, LevelClearWaitsThenRaisesTheLevelAndShowsTheDialog) {
  // Values other than zero make the resets after the clear visible.
  Data().NumLose = 7;
  Data().HighPercent = 55;
  StartRun(0);
  NewEvents();
  Play->NextLevel();
  EXPECT_EQ(Play->GameStatus, Status::WAIT);
  EXPECT_EQ(Hud->Score, 100);
  // The statistics call carries the new level counted from one: index 0 was cleared, the next
  // index is 1, and so the call says 2. It is logged at once, whereas the record keeps the old
  // level until the wait is over.
  EXPECT_EQ(NewEvents(), std::vector<std::string>{"updateLevel:2"});
  Play->NextLevel();  // a second report of the same clear
  RunFor(1.4f);
  EXPECT_EQ(Play->GameStatus, Status::WAIT);
  // The checks at 1.4 and 1.6 seconds enclose the delay. One pair of win events at the end shows
  // that the second NextLevel did not start another clear.
  RunFor(0.2f);
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  EXPECT_EQ(Data().CurrentLevel, 1);
  EXPECT_EQ(Data().NumLose, 0);
  EXPECT_EQ(Data().HighPercent, 0);
  EXPECT_TRUE(Shown(Dialogs().DialogLevelClear()));
  EXPECT_EQ(NewEvents(), (std::vector<std::string>{"win_game", "win_game_level_1"}));
}

TEST_F(PlayStatusTest, BossLevelClearWaitsFourSeconds) {
  // Index 9 is the tenth level and thus a boss level. The checks at 3.9 and 4.1 seconds enclose
  // its longer wait.
  StartRun(9);
  Play->NextLevel();
  RunFor(3.9f);
  EXPECT_EQ(Play->GameStatus, Status::WAIT);
  RunFor(0.2f);
  EXPECT_EQ(Play->GameStatus, Status::GAMEOVER);
  EXPECT_EQ(Data().CurrentLevel, 10);
}

TEST_F(PlayStatusTest, WinEventsByLevel) {
  const struct {
    int level;
    std::vector<std::string> events;
  } cases[] = {
      {0, {"win_game", "win_game_level_1"}},  {1, {"win_game"}},
      {2, {"win_game", "win_game_level_3"}},  {4, {"win_game", "win_game_level_5"}},
      {9, {"win_game", "win_game_level_10"}}, {10, {"win_game"}},
  };
  for (const auto& c : cases) {
    StartRun(c.level);
    Play->NextLevel();
    // Drops the start and level update events, leaving only those logged when the wait ends.
    NewEvents();
    // Long enough for the boss rows (4 and 9) as well as the ordinary ones, so one duration serves
    // the whole table.
    RunFor(4.1f);
    EXPECT_EQ(NewEvents(), c.events) << "level index " << c.level;
    // Returns the controller to the menu state before the next row starts its run.
    Play->SetGameStatus(Status::START);
  }
}

TEST_F(PlayStatusTest, LoseEventsByLosingStreak) {
  const struct {
    int before;
    const char* extra;
  } cases[] = {{8, nullptr},         {9, "lose_game_10"},  {13, "lose_game_10"}, {14, "lose_game_15"},
               {19, "lose_game_20"}, {24, "lose_game_25"}, {40, "lose_game_25"}};
  // The extra event follows the count after this loss and names the highest step reached among 10,
  // 15, 20 and 25: 8 becomes 9 and gives none, 13 becomes 14 and gives 10, 40 becomes 41 and gives
  // 25. No progress is set, so a single GameOver ends each run without an offer.
  for (const auto& c : cases) {
    Data().NumLose = c.before;
    StartRun(0);
    NewEvents();
    Play->GameOver();
    std::vector<std::string> expected{"lose_game"};
    if (c.extra) expected.emplace_back(c.extra);
    EXPECT_EQ(NewEvents(), expected) << "losses before: " << c.before;
    EXPECT_EQ(Data().NumLose, c.before + 1);
    Play->ContinueGameOver();
  }
}

TEST_F(PlayStatusTest, SurvivalLossLogsTheScoreAndDoesNotCountAsALoss) {
  Play->SurvivalMode = true;
  StartRun(12);
  Hud->AddScore(37);
  NewEvents();
  Play->GameOver();
  EXPECT_EQ(NewEvents(), std::vector<std::string>{"lose_game_survival"});
  // The record's loss streak and level both stay as they were, unlike after a lost level run.
  EXPECT_EQ(Data().NumLose, 0);
  EXPECT_EQ(Data().CurrentLevel, 12);
}

TEST_F(PlayStatusTest, AnUnownedCannonWithoutTrialsFallsBackToCannonZero) {
  // The cannon is not owned and has a single trial. Starting a run uses up the trial, and the
  // switch to cannon 0 is checked once the controller is back on the menu and a frame has passed.
  Data().CannonStatuses[7].IsOpen = false;
  Data().CannonStatuses[7].NumTry = 1;
  Play->SetCanon(7);
  Play->SetGameStatus(Status::START);
  Frame();
  EXPECT_EQ(Play->Canon->CanonId, 7) << "one trial left";
  StartRun(0);
  EXPECT_EQ(Data().CannonStatuses[7].NumTry, 0);
  Play->GameOver();
  Play->ContinueGameOver();
  Frame();
  EXPECT_EQ(Data().CurrenCanon, 0);
  EXPECT_EQ(Play->Canon->CanonId, 0);
  StartRun(0);
  // Another start must not take the spent trial count below zero.
  EXPECT_GE(Data().CannonStatuses[7].NumTry, 0);
}

TEST_F(PlayStatusTest, BulletPictureFollowsBackgroundFamilyAndCannon) {
  // Gives the position of the current sprite in BulletSprites. A sprite that is not in the list
  // gives 11, the list's size, which matches no expected value.
  auto index = [this] {
    const auto& s = Play->BulletSprites;
    return (int)(std::find(s.begin(), s.end(), Play->BulletSprite) - s.begin());
  };
  // Cannons 7, 8 and 9 have their own pictures in each family.
  const struct {
    int background, cannon, picture;
  } fixed[] = {{0, 7, 5}, {0, 8, 7}, {0, 9, 9}, {1, 7, 6}, {5, 8, 8}, {5, 9, 10}, {6, 9, 10}, {3, 9, 9}};
  // The expected picture is 5 + 2 * (cannon - 7), plus 1 on the second family, here backgrounds 1,
  // 5 and 6. Cannon 9 on background 5 gives 5 + 4 + 1 = 10, and on background 3 it gives 9. The
  // picture is read after both setters have run.
  for (const auto& c : fixed) {
    Play->SetCanon(c.cannon);
    Play->SetBackground(c.background);
    EXPECT_EQ(index(), c.picture) << "background " << c.background << ", cannon " << c.cannon;
  }
  // Other cannons draw from 1–4 on the second family, 0–2 on the others.
  Play->SetCanon(2);
  std::vector<int> second, first;
  // Sixty draws per family, switching between two backgrounds of each, give both ends of the range
  // a chance to turn up; the checks below fail if either end is never drawn or is passed.
  for (int i = 0; i < 60; ++i) {
    Play->SetBackground(i % 2 == 0 ? 5 : 1);
    second.push_back(index());
    Play->SetBackground(i % 2 == 0 ? 0 : 4);
    first.push_back(index());
  }
  EXPECT_EQ(*std::min_element(second.begin(), second.end()), 1);
  EXPECT_EQ(*std::max_element(second.begin(), second.end()), 4);
  EXPECT_EQ(*std::min_element(first.begin(), first.end()), 0);
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 2);
}

TEST_F(PlayStatusTest, BackgroundThreeTurnsTheScoreGrey) {
  // Build leaves the score text unset, so the test supplies one for the colour to be applied to.
  platform::ui::Text* score = core::CreateNode("TextScore")->AddComponent<platform::ui::Text>();
  Hud->TextScore = score;
  Play->SetBackground(3);
  EXPECT_EQ(score->Color, core::Color(0.43529412f, 0.43529412f, 0.43529412f, 1.f));
  Play->SetBackground(4);
  EXPECT_EQ(score->Color, core::Color::White());
  // An index beyond the templates is taken to the last one.
  Play->SetBackground(99);
  EXPECT_EQ(Play->BackgroundId(), 6);
}

TEST_F(PlayStatusTest, CannonFromARecordOutOfRangeIsTheNearestOne) {
  // With ten cannons the valid indices are 0 to 9, so 42 becomes 9 and -3 becomes 0. The corrected
  // index is what ends up in the record.
  Play->SetCanon(42);
  EXPECT_EQ(Data().CurrenCanon, 9);
  Play->SetCanon(-3);
  EXPECT_EQ(Data().CurrenCanon, 0);
}

}  // namespace
}  // namespace kelvorin::testing

// The dialogs as the game builds them, in the running game: a dialog closed while it is still sliding in
// gives what its opening gives, once, just as if the player had waited for it to open.
#include <cstdint>
#include <functional>
#include <string>

#include "running_game_fixture.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/toast.hpp"

namespace kelvorin::testing {
namespace {

class DialogQuickCloseTest : public RunningGameTest {};

TEST_F(DialogQuickCloseTest, ADialogClosedWhileItOpensGivesWhatItsOpeningGivesOnce) {
  struct Case {
    const char* name;
    std::function<ui::Popup*()> show;
    std::function<void(ui::Popup*)> close;
    std::function<int64_t()> effect;
    std::function<int64_t()> once;  // what one opening adds to it
  };
  const Case cases[] = {
      {"level clear: CONTINUE, the level's coin bonus",
       [] {
         ui::DialogLevelClear* dialog = Dialogs()->DialogLevelClear();
         dialog->Show();
         return dialog;
       },
       [](ui::Popup* d) { static_cast<ui::DialogLevelClear*>(d)->ButtonContinue->Press(); },
       [] { return (int64_t)Data().Coin; },
       [] { return (int64_t)ui::DialogLevelClear::BonusFor(Data().FirePower); }},
      {"daily reward: COLLECT, the day taken",
       [] {
         ui::DialogDailyReward* dialog = Dialogs()->DialogDailyReward();
         dialog->Show();
         return dialog;
       },
       [](ui::Popup* d) { static_cast<ui::DialogDailyReward*>(d)->ButtonCollect->Press(); },
       [] { return (int64_t)Data().DailyRewardCycleCount; }, [] { return int64_t{1}; }},
  };
  Data().FirePower = 3.f;
  // Closed in its first frame, a few frames in, and once it has opened (the 0.35 s opening is 21 frames).
  for (const Case& c : cases)
    for (int frames : {1, 3, 30}) {
      SCOPED_TRACE(std::string(c.name) + ", closed after " + std::to_string(frames) + " frames");
      const int64_t before = c.effect();
      ui::Popup* dialog = c.show();
      ASSERT_NE(dialog, nullptr);
      Frames(frames);
      EXPECT_EQ(dialog->IsOpening(), frames < 21);
      c.close(dialog);
      EXPECT_FALSE(dialog->IsOpening());
      RunFor(2.f);
      EXPECT_FALSE(dialog->GetNode()->ActiveSelf());
      EXPECT_EQ(c.effect() - before, c.once());
    }
  EXPECT_GT(Data().DailyRewardLastTime, 0) << "the day's stamp";
}

TEST_F(DialogQuickCloseTest, TheNextLevelClearShowsItsLevelNumberCentredHoweverTheLastWasClosed) {
  ui::DialogLevelClear* dialog = Dialogs()->DialogLevelClear();
  // At once (the number starts to turn as the dialog closes), and while the number turns (0.6 s).
  for (int frames : {1, 36}) {
    SCOPED_TRACE(frames);
    dialog->Show();
    Frames(frames);
    dialog->ButtonContinue->Press();
    RunFor(2.f);
    dialog->Show();
    Frames(1);
    EXPECT_EQ(dialog->TextLevel->GetNode()->LocalPosition().x, 0.f);
    EXPECT_EQ(dialog->TextLevel->GetText(), std::to_string(Data().CurrentLevel));
    dialog->Hide();
    RunFor(1.f);
  }
}

TEST_F(DialogQuickCloseTest, AToastShownAgainRightAfterAQuickCloseStaysItsFullTime) {
  ui::Toast* toast = Dialogs()->Toast();
  ASSERT_NE(toast, nullptr);
  toast->Show("first");
  Frames(1);
  toast->Hide();
  Frames(2);
  toast->Show("second");
  RunFor(0.7f);
  EXPECT_FALSE(toast->IsHiding()) << "the closed toast's countdown does not cut the new one short";
  RunFor(1.f);
  EXPECT_FALSE(toast->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace kelvorin::testing

// The dialogs as the game builds them, in the running game: once a dialog has answered a press and slides
// out, a second tap on the same button, or a tap on another of its buttons, does nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/app/state_providers.hpp"
#include "platform/ui/button.hpp"
#include "running_game_fixture.hpp"
#include "standins/desktop_standins.hpp"
#include "ui/dialog_daily_mission.hpp"
#include "ui/dialog_game_over.hpp"
#include "ui/dialog_idle_earn.hpp"
#include "ui/dialog_level_clear.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/mission_item.hpp"
#include "ui/turn_table.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;

// The helpers here measure what a press brought about, as running totals; a test compares the
// value before and after. The static ones can be handed over as plain functions, the others need
// the fixture object.
class DialogSlideOutTest : public RunningGameTest {
 protected:
  /// Rewarded videos and interstitials the ad network has answered so far.
  static int64_t Videos() {
    const standins::DesktopStandIns* s = standins::CurrentDesktopStandIns();
    return s && s->Ads ? s->Ads->AnswersSent() : 0;
  }
  static int64_t UrlsOpened() {
    std::optional<platform::app::Json> count = platform::app::StateProviders::Get("app.openedUrls");
    // A missing or non-integer provider value also reads as 0.
    return count && count->IsInt() ? count->AsInt() : 0;
  }
  int64_t Logged(const std::string& event) const {
    // The closing quote is part of the needle, so an event whose name merely begins with this one
    // is not counted.
    const std::string needle = "\"name\":\"" + event + "\"";
    int64_t n = 0;
    const std::string events = Events();
    for (size_t at = events.find(needle); at != std::string::npos; at = events.find(needle, at + 1)) ++n;
    return n;
  }
  /// One frame, noting each time the play field's background is made anew.
  void Step() {
    Frames(1);
    // The node is compared with the one seen a frame ago, so two replacements between calls would
    // count as one. The first call finds a null _background and counts a background that was
    // already there.
    if (Play()->Background.Get() != _background) {
      _background = Play()->Background.Get();
      ++backgroundsMade;
    }
  }

  int64_t backgroundsMade = 0;

 private:
  // Used for comparison alone and never dereferenced, since the node it points to may be gone.
  core::Node* _background = nullptr;
};

/// The button held in `field` of the dialog, whatever kind of dialog it is.
template <class D>
std::function<core::Handle<pui::Button>(ui::Popup*)> Field(core::Handle<pui::Button> D::*field) {
  // The cast is unchecked, so D must be the dialog's real type. The handle is read when the button
  // is needed, not when the table is built.
  return [field](ui::Popup* dialog) { return static_cast<D*>(dialog)->*field; };
}

/// Shows the manager's dialog of that kind.
template <class D>
std::function<ui::Popup*()> Shown(D* (ui::DialogManager::*accessor)()) {
  return [accessor]() -> ui::Popup* {
    ui::DialogManager* dialogs = app::GameController::DialogManager.Get();
    D* dialog = dialogs ? (dialogs->*accessor)() : nullptr;
    // With no manager or no dialog the result is null, which the test's ASSERT_NE reports.
    if (dialog) dialog->Show();
    return dialog;
  };
}

// Each case presses the first button, taps the second during the slide-out, and expects the count
// to have moved by the first press alone.
TEST_F(DialogSlideOutTest, ASecondTapWhileADialogSlidesOutDoesNothing) {
  struct Case {
    const char* name;
    std::function<ui::Popup*()> show;
    std::function<core::Handle<pui::Button>(ui::Popup*)> first, second;
    std::function<int64_t()> count;  // what the second tap would do again
    // 0 where the first button leaves the count alone, 1 where it moves it once. In the rating
    // case closing logs rate_close, so a star tap getting through would make it 2.
    int64_t once;                    // what the first tap alone does to it
  };
  using ui::DialogDailyMission, ui::DialogGameOver, ui::DialogIdleEarn, ui::DialogLevelClear,
      ui::DialogManager, ui::DialogRateUs, ui::DialogSetting, ui::TurnTable;
  const Case cases[] = {
      {"game over: CONTINUE, then x2", Shown(&DialogManager::DialogGameOver),
       Field(&DialogGameOver::ButtonContinue), Field(&DialogGameOver::ButtonX2Coin), Videos, 0},
      {"game over: x2 twice", Shown(&DialogManager::DialogGameOver), Field(&DialogGameOver::ButtonX2Coin),
       Field(&DialogGameOver::ButtonX2Coin), Videos, 1},
      {"offline earnings: COLLECT, then x3", Shown(&DialogManager::DialogIdleEarn),
       Field(&DialogIdleEarn::ButtonCollect), Field(&DialogIdleEarn::ButtonX3), Videos, 0},
      {"offline earnings: x3 twice", Shown(&DialogManager::DialogIdleEarn), Field(&DialogIdleEarn::ButtonX3),
       Field(&DialogIdleEarn::ButtonX3), Videos, 1},
      {"level clear: CONTINUE twice", Shown(&DialogManager::DialogLevelClear),
       Field(&DialogLevelClear::ButtonContinue), Field(&DialogLevelClear::ButtonContinue),
       [this] { return backgroundsMade; }, 1},
      {"rating: five stars twice", Shown(&DialogManager::DialogRateUs), Field(&DialogRateUs::Button5Stars),
       Field(&DialogRateUs::Button5Stars), UrlsOpened, 1},
      {"rating: close, then one to four stars", Shown(&DialogManager::DialogRateUs),
       Field(&DialogRateUs::ButtonClose), Field(&DialogRateUs::Button14Stars),
       [this] { return Logged("rate_14_star") + Logged("rate_close"); }, 1},
      {"daily missions: close, then collect a finished mission",
       [] {
         // Set before the dialog is shown, so it opens with the play mission finished and a
         // collect press that got through would add coins.
         Data().NumPlay = 1000;
         return Shown(&DialogManager::DialogDailyMission)();
       },
       Field(&DialogDailyMission::ButtonClose),
       [](ui::Popup* dialog) {
         // Index 2 is the play mission. Its button belongs to the item and not to the dialog, so
         // Field cannot reach it.
         return static_cast<DialogDailyMission*>(dialog)->MissionItems[2]->ButtonCollect;
       },
       [] { return (int64_t)Data().Coin; }, 0},
      {"settings: close, then music", Shown(&DialogManager::DialogSetting),
       Field(&DialogSetting::ButtonClose), Field(&DialogSetting::ButtonMusic),
       [] { return (int64_t)Data().IsMusic; }, 0},
      {"lucky wheel: close, then GO",
       []() -> ui::Popup* {
         // The wheel is reached through its own instance and not through the dialog manager, so
         // Shown does not fit.
         TurnTable* wheel = TurnTable::Instance.Get();
         if (wheel) wheel->Show();
         return wheel;
       },
       Field(&TurnTable::CloseButton), Field(&TurnTable::GoButton), Videos, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Popup* dialog = c.show();
    ASSERT_NE(dialog, nullptr);
    RunFor(0.5f);
    // This step takes note of the current background, so one made before the first press is not
    // counted as its effect.
    Step();
    const int64_t before = c.count();
    c.first(dialog)->Press();
    // A video answers in a later frame; the dialog slides out from then on.
    for (int i = 0; i < 10 && !dialog->IsHiding(); ++i) Step();
    // If the dialog is not closing within ten frames, the taps below would prove nothing.
    ASSERT_TRUE(dialog->IsHiding());
    for (int tap = 0; tap < 3; ++tap) {
      Step();
      // The node has to be active still, or a tap might do nothing merely because the dialog is
      // gone.
      ASSERT_TRUE(dialog->GetNode()->ActiveSelf()) << "still sliding out";
      c.second(dialog)->Press();
    }
    // Stepped one by one, and not with RunFor, so that each new background is counted.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(c.count() - before, c.once);
    EXPECT_FALSE(dialog->GetNode()->ActiveSelf()) << "closed at the end of its slide-out";
    // The same dialogs are shown again by later cases, so the closing state has to be cleared.
    EXPECT_FALSE(dialog->IsHiding());
  }
}

// Show() in the middle of a slide-out must cancel it.
TEST_F(DialogSlideOutTest, ADialogShownAgainWhileItSlidesOutTakesPressesAgain) {
  ui::DialogSetting* settings = Dialogs()->DialogSetting();
  settings->Show();
  RunFor(0.5f);
  const bool music = Data().IsMusic;
  settings->ButtonClose->Press();
  Frames(2);
  settings->Show();
  // No frame runs after Show(), so presses have to be accepted again at once.
  settings->ButtonMusic->Press();
  EXPECT_EQ(Data().IsMusic, !music);
  // A full second outlasts the slide-out, so a leftover end of it would have closed the dialog by
  // now.
  RunFor(1.f);
  EXPECT_TRUE(settings->GetNode()->ActiveSelf()) << "the slide-out's end no longer closes it";
  // The second press shows that the dialog still answers, and puts the setting back.
  settings->ButtonMusic->Press();
  EXPECT_EQ(Data().IsMusic, music);
}

}  // namespace
}  // namespace kelvorin::testing

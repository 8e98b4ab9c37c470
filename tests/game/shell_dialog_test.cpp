/*
 * Steps dialogs, the ad banner flag and the hint window through their animations and checks
 * position, alpha and active state just before and after each phase ends. Dialogs come from
 * templates registered in code under "Test/" names; the DialogManager holds those names and builds
 * a dialog when it is first asked for. The banner tests add a game controller tree around a second
 * manager, and the hint tests build their own small window. Build and show counters are shared by
 * the file and reset in SetUp.
 */
#include <string>

#include "app/game_controller.hpp"
#include "app/screen_manager.hpp"
#include "game/shell_fixture.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/templates.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "services/ads_controller.hpp"
#include "ui/dialog_daily_reward.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_setting.hpp"
#include "ui/feature_not_open.hpp"
#include "ui/hint_manager.hpp"
#include "ui/popup.hpp"
#include "ui/toast.hpp"

namespace kelvorin::ui {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
using platform::app::Json;
using platform::app::StateProviders;
using platform::time::Time;

// These sit outside the fixture because the template functions and CountingPopup have no fixture
// to write to.
int g_built = 0;
int g_showCompletes = 0;

/// Counts the end of its show.
struct CountingPopup : DialogSetting {
  void OnShowComplete() override { ++g_showCompletes; }
};

// The alpha is 0.75 rather than 1, so a fade back to the dialog's own colour can be told from a
// fade to full opacity.
constexpr core::Color kBlur{0.1f, 0.f, 0.2f, 0.75f};

/// A dialog as the templates lay one out: a full-screen root, the backdrop, a 400 wide panel.
template <class T>
T* BuildDialog(core::Node* parent, const char* name) {
  ++g_built;
  pui::RectTransform* root = pui::CreateRect(name, parent);
  root->Stretch();
  pui::RectTransform* blur = pui::CreateRect("BackgroundBlur", root->GetNode());
  blur->Stretch();
  auto* blurImage = blur->GetNode()->AddComponent<pui::Image>();
  blurImage->Color = kBlur;
  pui::RectTransform* group = pui::CreateRect("Group", root->GetNode());
  // The width decides the slide distance: on a 720 wide screen the panel is just out of sight at
  // 360 + 200 = 560 from the centre.
  group->SetSizeDelta({400.f, 300.f});
  // Group and BackgroundBlur are filled in after AddComponent returns, so nothing that runs inside
  // that call can use them.
  T* popup = root->GetNode()->AddComponent<T>();
  popup->Group = group;
  popup->BackgroundBlur = blurImage;
  return popup;
}

// Wires three kinds of dialog to templates: the toast, the notice and the settings dialog. Other
// kinds keep no template, which the first test uses for its null case.
class ShellDialogTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_built = g_showCompletes = 0;
    core::Templates::Register("Test/Toast", [](core::Node* parent) {
      Toast* toast = BuildDialog<Toast>(parent, "Toast");
      // The text hangs under Group, so it slides together with the panel.
      toast->Text = pui::CreateRect("Text", toast->Group->GetNode())->GetNode()->AddComponent<pui::Text>();
      return toast->GetNode();
    });
    core::Templates::Register("Test/Notice", [](core::Node* parent) {
      FeatureNotOpen* notice = BuildDialog<FeatureNotOpen>(parent, "FeatureNotOpen");
      core::Node* group = notice->Group->GetNode();
      notice->TextContent = pui::CreateRect("TextContent", group)->GetNode()->AddComponent<pui::Text>();
      core::Node* done = pui::CreateRect("ButtonDone", group)->GetNode();
      done->AddComponent<pui::Image>();
      notice->ButtonDone = done->AddComponent<pui::Button>();
      return notice->GetNode();
    });
    core::Templates::Register("Test/Counting", [](core::Node* parent) {
      // CountingPopup derives from DialogSetting, so the manager hands it out as its settings
      // dialog and the end of each show is counted.
      return BuildDialog<CountingPopup>(parent, "DialogSetting")->GetNode();
    });

    pui::RectTransform* canvas = pui::CreateRect("DialogManager", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
    dialogs = canvas->GetNode()->AddComponent<DialogManager>();
    dialogs->PrefabToast = "Test/Toast";
    dialogs->PrefabFeatureNotOpen = "Test/Notice";
    dialogs->PrefabDialogSetting = "Test/Counting";
    // One frame lets the manager start before a test asks it for a dialog.
    Frame();
  }
  void TearDown() override {
    // Templates are registered globally and would otherwise still be there for the next test.
    core::Templates::Clear();
    ShellTest::TearDown();
  }

  // Horizontal place of the panel: 0 at rest, -560 when a show begins and 560 once it has slid
  // out.
  static float GroupX(Popup* p) { return p->Group->AnchoredPosition().x; }

  DialogManager* dialogs = nullptr;
};

TEST_F(ShellDialogTest, EachDialogIsMadeOnceHiddenUnderTheManagerAndMadeAgainIfDestroyed) {
  Toast* toast = dialogs->Toast();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(dialogs->Toast(), toast);
  EXPECT_EQ(g_built, 1);
  EXPECT_FALSE(toast->GetNode()->ActiveSelf());
  EXPECT_EQ(toast->GetNode()->Parent(), dialogs->GetNode());
  EXPECT_EQ(toast->GetNode()->Name, "Toast");
  ASSERT_NE(dialogs->FeatureNotOpen(), nullptr);
  EXPECT_EQ(dialogs->ListDialogs.size(), 2u);
  EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);

  core::Destroy(toast->GetNode());
  // The destruction has to go through before the manager is asked again, or it could still find
  // the old toast.
  Frame();
  Toast* again = dialogs->Toast();
  ASSERT_NE(again, nullptr);
  // Three builds: the first toast, the notice and the second toast. Asking twice for a living
  // dialog adds none.
  EXPECT_EQ(g_built, 3);
  EXPECT_EQ(dialogs->ListDialogs.size(), 3u);  // entries stay; the dead one reads as empty
  EXPECT_FALSE(dialogs->ListDialogs[0]);

  // A kind without a template yields nothing rather than a broken dialog.
  EXPECT_EQ(dialogs->DialogRateUs(), nullptr);
  // The failed request leaves no entry behind, so the list still holds two toasts, one of them
  // dead, and the notice.
  EXPECT_EQ(dialogs->ListDialogs.size(), 3u);
}

TEST_F(ShellDialogTest, ShowSlidesInFromTheLeftAndHideOutToTheRight) {
  Popup* popup = dialogs->DialogSetting();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->BackgroundBlur->Color, kBlur);  // read at creation
  // Half the screen plus half the panel, 360 + 200 = 560: the offset at which the panel just
  // clears the side of the screen.
  const float edge = 720.f / 2.f + 400.f / 2.f;

  dialogs->FeatureNotOpen();  // made after, so it sits above until the popup is shown
  popup->Show();
  // Showing moves the dialog to the last place among its siblings, past the notice that was made
  // after it.
  EXPECT_EQ(popup->GetNode()->SiblingIndex(), dialogs->GetNode()->ChildCount() - 1);
  EXPECT_TRUE(popup->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(GroupX(popup), -edge);
  EXPECT_FLOAT_EQ(popup->BackgroundBlur->Color.a, 0.f);
  EXPECT_EQ(dialogs->GetNumberActiveDialog(), 1);

  // The two waits bracket the end of the slide-in: not complete after 0.3 s, complete after a
  // further 0.06 s rounded up to whole frames.
  RunFor(0.3f);
  EXPECT_EQ(g_showCompletes, 0);
  EXPECT_GT(GroupX(popup), 0.f);  // out-back overshoots before it settles
  RunFor(0.06f);
  EXPECT_EQ(g_showCompletes, 1);
  EXPECT_FLOAT_EQ(GroupX(popup), 0.f);
  EXPECT_FLOAT_EQ(popup->BackgroundBlur->Color.a, kBlur.a);

  popup->Hide();
  RunFor(0.2f);
  EXPECT_TRUE(popup->GetNode()->ActiveSelf());
  EXPECT_EQ(dialogs->GetNumberActiveDialog(), 1);  // open until the slide-out ends
  RunFor(0.06f);
  EXPECT_FALSE(popup->GetNode()->ActiveSelf());
  EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
  // The panel stays at the right edge after hiding, so each show has to put it back on the left
  // before it slides in.
  EXPECT_FLOAT_EQ(GroupX(popup), edge);
  EXPECT_FLOAT_EQ(popup->BackgroundBlur->Color.a, 0.f);
}

TEST_F(ShellDialogTest, ShowDuringTheSlideOutKeepsTheDialogOpen) {
  Popup* popup = dialogs->DialogSetting();
  popup->Show();
  RunFor(0.4f);
  popup->Hide();
  // Stops midway in the slide-out, which is still running 0.2 s after a hide. The new show has to
  // cancel it, or its end would switch the dialog off during the next wait.
  RunFor(0.1f);
  popup->Show();
  RunFor(0.5f);
  EXPECT_TRUE(popup->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(GroupX(popup), 0.f);
  EXPECT_EQ(g_showCompletes, 2);
}

TEST_F(ShellDialogTest, HideAllDialogHidesOnlyTheOpenOnes) {
  Popup* open = dialogs->DialogSetting();
  FeatureNotOpen* closed = dialogs->FeatureNotOpen();
  // Remembered because a hide would leave this panel at the right edge; an unchanged value proves
  // that the closed dialog was skipped.
  float closedX = GroupX(closed);
  open->Show();
  RunFor(0.4f);
  dialogs->HideAllDialog();
  RunFor(0.3f);
  EXPECT_FALSE(open->GetNode()->ActiveSelf());
  EXPECT_FALSE(closed->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(GroupX(closed), closedX);  // never asked to hide
}

TEST_F(ShellDialogTest, ToastShowsItsTextAndHidesHalfASecondAfterItOpened) {
  Toast* toast = dialogs->Toast();
  toast->Show("Saved");
  EXPECT_EQ(toast->Text->GetText(), "Saved");
  // The toast slides in for 0.35 s and waits 0.5 s, so it leaves at 0.85 s. The checks fall at 0.8
  // s (at rest), 0.95 s (on its way out) and 1.2 s (hidden).
  RunFor(0.8f);
  EXPECT_TRUE(toast->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(GroupX(toast), 0.f);  // fully in until the slide-out starts 0.85 s after the show
  RunFor(0.15f);
  EXPECT_TRUE(toast->GetNode()->ActiveSelf());
  EXPECT_GT(GroupX(toast), 0.f);
  RunFor(0.25f);
  EXPECT_FALSE(toast->GetNode()->ActiveSelf());
}

TEST_F(ShellDialogTest, MaintenanceNoticeMakesTheButtonQuitFromThenOn) {
  FeatureNotOpen* notice = dialogs->FeatureNotOpen();
  notice->ShowNotOpen();
  Frame();
  EXPECT_EQ(notice->TextContent->GetText(), "This feature is not open yet");
  // Pressed one frame after the show, so the button has to answer while the panel is still sliding
  // in.
  notice->ButtonDone->Press();
  EXPECT_FALSE(Logged("QUIT"));
  RunFor(0.3f);
  EXPECT_FALSE(notice->GetNode()->ActiveSelf());

  notice->ShowGameMintain();
  EXPECT_EQ(notice->TextContent->GetText(), "The game is being maintained");
  RunFor(0.4f);
  notice->ButtonDone->Press();
  EXPECT_TRUE(Logged("QUIT"));
  RunFor(0.3f);
  EXPECT_FALSE(notice->GetNode()->ActiveSelf());  // it hides as well

  // The earlier QUIT line would satisfy the last check by itself. With the log empty, a new one
  // proves that the plain notice does not take the quit action off the button.
  Log.clear();
  notice->ShowNotOpen();
  RunFor(0.4f);
  notice->ButtonDone->Press();
  EXPECT_TRUE(Logged("QUIT"));
}

/// The banner is wanted while a dialog other than the toast or the daily reward is open.
class ShellBannerTest : public ShellDialogTest {
 protected:
  void SetUp() override {
    ShellDialogTest::SetUp();
    core::Templates::Register("Test/Daily", [](core::Node* parent) {
      return BuildDialog<DialogDailyReward>(parent, "DialogDailyReward")->GetNode();
    });
    // The scope lasts until SetUp returns, so the whole controller tree is put together inside it.
    // Each test therefore runs a frame before it uses the tree.
    core::Scene::BuildScope scope;
    core::Node* root = core::CreateNode("GameController");
    root->AddComponent<app::GameController>();
    core::Node* layer = pui::CreateRect("DialogManager", root)->GetNode();
    layer->AddComponent<pui::Canvas>();
    // Replaces the manager made by the base fixture: from here on, dialogs means the one under
    // GameController.
    dialogs = layer->AddComponent<DialogManager>();
    dialogs->PrefabToast = "Test/Toast";
    dialogs->PrefabDialogSetting = "Test/Counting";
    dialogs->PrefabDialogDailyReward = "Test/Daily";
    screens = core::CreateNode("ScreenManager", root)->AddComponent<app::ScreenManager>();
    ads = core::CreateNode("AdsController", root)->AddComponent<services::AdsController>();
  }

  app::ScreenManager* screens = nullptr;
  services::AdsController* ads = nullptr;
};

TEST_F(ShellBannerTest, ShowingAskForTheBannerExceptTheToastAndTheDailyReward) {
  Frame();
  // Dialogs reach the ads controller through this static. If it pointed elsewhere, the flag checks
  // below would watch the wrong object.
  ASSERT_EQ(app::GameController::AdsController.Get(), ads);
  dialogs->Toast()->Show("Saved");
  dialogs->DialogDailyReward()->Show();
  // The two exempt dialogs are checked first, because the flag would already be set once the
  // settings dialog had opened.
  EXPECT_FALSE(ads->IsShowBanner);
  dialogs->DialogSetting()->Show();
  EXPECT_TRUE(ads->IsShowBanner);
}

TEST_F(ShellBannerTest, ClosingTheLastDialogDuringPlayLetsTheBannerGo) {
  Frame();
  screens->stateGame = base::StateGame::PLAY;
  Popup* setting = dialogs->DialogSetting();
  setting->Show();
  dialogs->Toast()->Show("Saved");
  RunFor(0.4f);
  setting->Hide();
  // This is 0.7 s after the toast was shown. It starts to leave at 0.85 s, so it still counts as
  // an open dialog here.
  RunFor(0.3f);
  EXPECT_TRUE(ads->IsShowBanner);  // the toast is still open
  RunFor(1.f);
  ASSERT_EQ(dialogs->GetNumberActiveDialog(), 0);
  EXPECT_FALSE(ads->IsShowBanner);

  // The same open and close in the MAIN state keeps the banner, so both conditions are needed to
  // drop it: no open dialog and the PLAY state.
  screens->stateGame = base::StateGame::MAIN;
  setting->Show();
  RunFor(0.4f);
  setting->Hide();
  RunFor(0.3f);
  EXPECT_TRUE(ads->IsShowBanner);
}

class ShellHintTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    pui::RectTransform* canvas = pui::CreateRect("HintManager", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
    core::Node* window = pui::CreateRect("HintWindow", canvas->GetNode())->GetNode();
    panel = pui::CreateRect("Panel", window)->GetNode();
    image = panel->AddComponent<pui::Image>();
    image->Color.a = 0.f;
    text = pui::CreateRect("Text", panel)->GetNode()->AddComponent<pui::Text>();
    hints = canvas->GetNode()->AddComponent<HintManager>();
    // The manager is handed only the window; it has to find the panel, image and text below it by
    // itself.
    hints->HintWindow = window;
    Frame();
  }
  bool Shown() const { return hints->HintWindow->ActiveSelf(); }

  HintManager* hints = nullptr;
  core::Node* panel = nullptr;
  pui::Image* image = nullptr;
  pui::Text* text = nullptr;
};

TEST_F(ShellHintTest, ShortAndLongHintsDifferInTimeAndSize) {
  EXPECT_EQ(HintManager::Ins.Get(), hints);
  EXPECT_FALSE(Shown());  // hidden at start
  struct Case {
    const char* text;
    float display;
    core::Vec3 scale;
  };
  // The two texts sit on either side of the limit: 15 characters still count as short and 16 as
  // long. The display time runs from the show to the start of the hide.
  const Case cases[] = {
      {"fifteen chars!!", 0.6f, {1.5f, 1.5f, 1.5f}},
      {"sixteen chars!!!", 1.0f, {2.5f, 3.f, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hints->ShowHint(c.text);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text->GetText(), c.text);
    // Each hint starts 200 below its resting place at 0.3 scale, also the second one, which
    // follows a finished hide.
    EXPECT_EQ(panel->LocalPosition(), (core::Vec3{0.f, -200.f, 0.f}));
    EXPECT_EQ(panel->LocalScale(), (core::Vec3{0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(StateProviders::Get("hint"), Json(c.text));
    // The entrance takes about 0.2 s, so one short wait is enough to see it settled.
    RunFor(0.21f);
    EXPECT_FLOAT_EQ(image->Color.a, 1.f);
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, 0.f);
    EXPECT_EQ(panel->LocalScale(), c.scale);
    // For the short hint this asks for 0.6 - 0.21 - 0.02 = 0.37 s more. Whole frames make that 13
    // + 23 = 36 frames, about 0.6 s, the very brink of the hide.
    RunFor(c.display - 0.21f - 0.02f);
    EXPECT_FLOAT_EQ(panel->LocalPosition().y, 0.f);  // the hide has not begun
    RunFor(0.05f);
    EXPECT_GT(panel->LocalPosition().y, 0.f);  // moving up and out
    RunFor(0.2f);
    EXPECT_FALSE(Shown());
    // Hiding puts the panel back to a neutral pose and clears the published hint, so nothing is
    // left over for the next one.
    EXPECT_EQ(panel->LocalScale(), (core::Vec3{1.5f, 1.5f, 1.f}));
    EXPECT_EQ(panel->LocalPosition(), (core::Vec3{0.f, 0.f, 0.f}));
    EXPECT_FLOAT_EQ(image->Color.a, 0.f);
    EXPECT_EQ(StateProviders::Get("hint"), Json());
  }
}

TEST_F(ShellHintTest, NoTextMeansNoAds) {
  hints->ShowHint(nullptr);
  EXPECT_EQ(text->GetText(), "no ads");
  // Checked before the empty string is tried, so this line can only come from the null text.
  EXPECT_TRUE(Logged("=========================str"));
  hints->ShowHint("");
  EXPECT_EQ(text->GetText(), "no ads");
}

TEST_F(ShellHintTest, ASecondHintReplacesTheTextButTheFirstHideStillRunsOnTime) {
  hints->ShowHint("NO COINS");
  RunFor(0.4f);
  hints->ShowHint("There are\nno more draws today");
  EXPECT_EQ(text->GetText(), "There are\nno more draws today");
  // The second text is a long one and would stay 1 s by itself, yet the window is gone about 0.43
  // s after it was shown, because the first hide is not postponed.
  RunFor(0.2f + 0.02f);  // the first call's hide starts 0.6 s after it
  RunFor(0.2f);
  EXPECT_FALSE(Shown());
}

TEST_F(ShellHintTest, AHintShownDuringTheFadeOutStays) {
  hints->ShowHint("NO COINS");
  RunFor(0.65f);  // fading out
  // Makes sure the window is still fading; had it already closed, the test would only cover an
  // ordinary new hint.
  ASSERT_TRUE(Shown());
  hints->ShowHint("NO COINS");
  // Long enough to pass the end of the old fade at about 0.8 s, but short of the second hint's own
  // hide, 0.6 s after it was shown.
  RunFor(0.3f);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(image->Color.a, 1.f);
}

}  // namespace
}  // namespace kelvorin::ui

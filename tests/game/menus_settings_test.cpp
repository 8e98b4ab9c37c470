// The settings dialog's three switches and the one-time rating prompt.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_controller.hpp"
#include "game/services_fixture.hpp"
#include "game/shell_fixture.hpp"
#include "platform/app/open_url.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/bridge/event_log.hpp"
#include "platform/core/templates.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/audio_controller.hpp"
#include "services/analytics_controller.hpp"
#include "services/config_values.hpp"
#include "ui/dialog_manager.hpp"
#include "ui/dialog_rate_us.hpp"
#include "ui/dialog_setting.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
namespace fs = std::filesystem;
using platform::app::Url;

/// The dialog manager with the settings and rating templates, the audio and analytics controllers on the
/// root's slots, and analytics events written to a file.
class SettingsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Url::Reset();
    services::ConfigValues::Set(services::testing::TestConfig());
    // The rating prompt's store address ends with this. It is static, so TearDown clears it.
    app::GameController::PackageIdentifier = "com.kelvorin.test";
    // The process id keeps test processes that run side by side from writing to one file.
    _events = fs::temp_directory_path() / ("kelvorin_settings_" + std::to_string(::getpid()) + ".jsonl");
    // A file left behind by an earlier run with the same id would add its events to this one's.
    fs::remove(_events);
    ASSERT_TRUE(platform::bridge::EventLog::Open(_events.string()));
    // A short constant tone stands behind each path the tests play, so no sound files are needed.
    for (const char* path : {"Audios/Effect/coin_collect", "Audios/background"})
      platform::audio::AudioClips::Register(path, [] {
        platform::audio::Pcm pcm;
        pcm.Samples.assign(441, 0.1f);
        return pcm;
      });
    Audio = core::CreateNode("AudioController")->AddComponent<presentation::AudioController>();
    app::GameController::AudioController = Audio;
    app::GameController::AnalyticsController =
        core::CreateNode("AnalyticsController")->AddComponent<services::AnalyticsController>();

    core::Templates::Register("Test/DialogSetting", [](core::Node* parent) {
      auto* d = BuildPopup<ui::DialogSetting>(parent, "DialogSetting");
      core::Node* g = d->Group->GetNode();
      d->ButtonClose = Button(g, "ButtonClose");
      d->ButtonMusic = Button(g, "ButtonMusic");
      d->ButtonSound = Button(g, "ButtonSound");
      d->ButtonVibrate = Button(g, "ButtonVibrate");
      // Each cross is a child of its own button, so it can be visible only while that button is.
      d->ImageXMusic = Cross(d->ButtonMusic->GetNode(), "ImageXMusic");
      d->ImageXSound = Cross(d->ButtonSound->GetNode(), "ImageXSound");
      d->ImageXVibrate = Cross(d->ButtonVibrate->GetNode(), "ImageXVibrate");
      return d->GetNode();
    });
    core::Templates::Register("Test/DialogRateUs", [](core::Node* parent) {
      auto* d = BuildPopup<ui::DialogRateUs>(parent, "DialogRateUs");
      core::Node* g = d->Group->GetNode();
      // All three answers are wired because the test presses each of them, also after the first
      // answer.
      d->Button14Stars = Button(g, "Button14Stars");
      d->ButtonClose = Button(g, "ButtonClose");
      d->Button5Stars = Button(g, "Button5Stars");
      return d->GetNode();
    });
    pui::RectTransform* layer = pui::CreateRect("DialogManager", nullptr);
    layer->GetNode()->AddComponent<pui::Canvas>();
    Dialogs = layer->GetNode()->AddComponent<ui::DialogManager>();
    // Must equal the template names registered above.
    Dialogs->PrefabDialogSetting = "Test/DialogSetting";
    Dialogs->PrefabDialogRateUs = "Test/DialogRateUs";
    app::GameController::DialogManager = Dialogs;
  }
  void TearDown() override {
    // The log is closed before its file is deleted, so nothing still holds it open.
    platform::bridge::EventLog::Close();
    fs::remove(_events);
    // The static slots are emptied before the base fixture takes the rest down, so they do not
    // carry this case's components into the next.
    app::GameController::DialogManager.Reset();
    app::GameController::AudioController.Reset();
    app::GameController::AnalyticsController.Reset();
    app::GameController::PackageIdentifier.clear();
    core::Templates::Clear();
    Url::Reset();
    ShellTest::TearDown();
  }

  template <class T>
  static T* BuildPopup(core::Node* parent, const char* name) {
    pui::RectTransform* root = pui::CreateRect(name, parent);
    root->Stretch();
    pui::RectTransform* blur = pui::CreateRect("BackgroundBlur", root->GetNode());
    // Builds only what a popup needs here: root, backdrop and group, with no colours or sizes, as
    // these tests look at state and not at layout. The two fields are set after the component has
    // been added.
    T* popup = root->GetNode()->AddComponent<T>();
    popup->BackgroundBlur = blur->GetNode()->AddComponent<pui::Image>();
    popup->Group = pui::CreateRect("Group", root->GetNode());
    return popup;
  }
  static pui::Button* Button(core::Node* parent, const char* name) {
    core::Node* node = pui::CreateRect(name, parent)->GetNode();
    node->AddComponent<pui::Image>();
    return node->AddComponent<pui::Button>();
  }
  static pui::Image* Cross(core::Node* parent, const char* name) {
    return pui::CreateRect(name, parent)->GetNode()->AddComponent<pui::Image>();
  }

  static record::DataGame& Data() { return record::Preference::Instance().DataGame; }

  /// The settings dialog, shown and started.
  ui::DialogSetting* OpenSettings() {
    // The manager supplies the dialog from the registered template. The frame after Show lets it
    // start, so its buttons answer when a test presses them.
    ui::DialogSetting* dialog = Dialogs->DialogSetting();
    dialog->Show();
    Frame();
    return dialog;
  }
  // Asks about the whole chain of parents: a cross that is switched on inside a closed dialog does
  // not count as shown.
  static bool Shown(const core::Handle<pui::Image>& cross) { return cross->GetNode()->ActiveInHierarchy(); }

  /// The names of the analytics events written so far.
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const std::string& line : Lines()) {
      // The file also holds events from other sources, such as the opening of an address, which
      // must not be counted as answers.
      if (line.find(R"("source":"analytics")") == std::string::npos) continue;
      size_t at = line.find("\"name\":\"");
      if (at == std::string::npos) continue;
      // Skips the 8 characters of "name":" including the quotes, so for "name":"rate_close" the
      // copy starts at the r and ends before the next quote. A name with a quote in it would be
      // cut short.
      at += 8;
      names.push_back(line.substr(at, line.find('"', at) - at));
    }
    return names;
  }

  std::vector<std::string> Lines() const {
    // Opens the file anew on each call, so events written since the last call are included. It
    // sees only what the log has already flushed.
    std::ifstream in(_events);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ui::DialogManager* Dialogs = nullptr;
  presentation::AudioController* Audio = nullptr;

 private:
  fs::path _events;
};

TEST_F(SettingsTest, EachSwitchTurnsOverItsRecordFieldAndItsCross) {
  // Pointers to members let one loop body serve all three switches; they are applied to whichever
  // dialog and record the current pass has.
  struct Case {
    const char* name;
    bool record::DataGame::*field;
    core::Handle<pui::Button> ui::DialogSetting::*button;
    core::Handle<pui::Image> ui::DialogSetting::*cross;
  };
  const Case cases[] = {
      {"music", &record::DataGame::IsMusic, &ui::DialogSetting::ButtonMusic, &ui::DialogSetting::ImageXMusic},
      {"sound", &record::DataGame::IsSound, &ui::DialogSetting::ButtonSound, &ui::DialogSetting::ImageXSound},
      {"vibrate", &record::DataGame::IsVibrate, &ui::DialogSetting::ButtonVibrate,
       &ui::DialogSetting::ImageXVibrate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every pass starts from a new record with all three switches on. Pointers from before this
    // point are dead, so the dialog is fetched afterwards.
    TearDown();
    SetUp();
    ui::DialogSetting* dialog = OpenSettings();
    // A new record has everything on: no crosses.
    for (const Case& other : cases) EXPECT_FALSE(Shown(dialog->*other.cross)) << other.name;

    (dialog->*c.button)->Press();
    EXPECT_FALSE(Data().*c.field);
    EXPECT_TRUE(Shown(dialog->*c.cross));
    // Both loops run by reference over the same array, so comparing addresses tells the pressed
    // switch from the other two.
    for (const Case& other : cases)
      if (&other != &c) {
        EXPECT_TRUE(Data().*other.field) << other.name;
        EXPECT_FALSE(Shown(dialog->*other.cross)) << other.name;
      }

    // Shown again later, the cross comes from the record.
    dialog->ButtonClose->Press();
    // Lets the closing animation finish; the same dialog object is then shown again.
    RunFor(0.4f);
    EXPECT_FALSE(dialog->GetNode()->ActiveSelf());
    dialog->Show();
    // No frame has run since Show, so Show itself must set the cross from the record.
    EXPECT_TRUE(Shown(dialog->*c.cross));

    (dialog->*c.button)->Press();
    EXPECT_TRUE(Data().*c.field);
    EXPECT_FALSE(Shown(dialog->*c.cross));
  }
}

TEST_F(SettingsTest, SoundFollowsFromTheNextEffectAndMusicFromTheNextTimeItStarts) {
  ui::DialogSetting* dialog = OpenSettings();
  // Started while music is still on, so the switch is pressed with a loop already running.
  Audio->PlayLoop("Audios/background");
  ASSERT_TRUE(Audio->AudioPlayer()->IsPlaying());

  dialog->ButtonSound->Press();
  dialog->ButtonMusic->Press();
  // The music already playing goes on; no effect plays.
  EXPECT_TRUE(Audio->AudioPlayer()->IsPlaying());
  Audio->PlayOneShot("Audios/Effect/coin_collect");
  // This counts effects that were really played, so a muted request leaves it at 0.
  EXPECT_EQ(Audio->PlayedCount(), 0);

  // The next run's music does not start.
  Audio->AudioPlayer()->Stop();
  // The player was stopped first; otherwise the old loop would still be playing and the check
  // below would prove nothing.
  Audio->PlayLoop("Audios/background");
  EXPECT_FALSE(Audio->AudioPlayer()->IsPlaying());

  dialog->ButtonSound->Press();
  dialog->ButtonMusic->Press();
  Audio->PlayOneShot("Audios/Effect/coin_collect");
  EXPECT_EQ(Audio->PlayedCount(), 1);
  Audio->PlayLoop("Audios/background");
  EXPECT_TRUE(Audio->AudioPlayer()->IsPlaying());
  // The switches reach the store with the record's next save.
  dialog->ButtonVibrate->Press();
  record::Preference::Instance().SaveData();
  // Drops the record held in memory and reads it again from the same store, so the values below
  // can only come from what was saved.
  record::Preference::ResetForTests(&Store);
  EXPECT_FALSE(Data().IsVibrate);
  EXPECT_TRUE(Data().IsMusic && Data().IsSound);
}

TEST_F(SettingsTest, OnlyFiveStarsOpenTheStorePage) {
  struct Case {
    core::Handle<pui::Button> ui::DialogRateUs::*button;
    const char* event;
    bool opens;
  };
  // Every answer logs its own event, but only the last row may open an address.
  const Case cases[] = {{&ui::DialogRateUs::Button14Stars, "rate_14_star", false},
                        {&ui::DialogRateUs::ButtonClose, "rate_close", false},
                        {&ui::DialogRateUs::Button5Stars, "rate_5_star", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    TearDown();
    SetUp();
    // Taken from Dialogs after SetUp, which has just replaced the manager.
    ui::DialogRateUs* dialog = Dialogs->DialogRateUs();
    dialog->Show();
    Frame();
    (dialog->*c.button)->Press();
    EXPECT_EQ(Events(), std::vector<std::string>{c.event});
    EXPECT_EQ(Url::OpenedCount(), c.opens ? 1 : 0);
    // A second tap while the prompt slides away, on any answer, is not a second answer.
    Frame();
    // Presses all three buttons, the one already used included. The counts must stay as they were
    // after the first answer.
    for (const Case& again : cases) (dialog->*again.button)->Press();
    EXPECT_EQ(Events(), std::vector<std::string>{c.event});
    EXPECT_EQ(Url::OpenedCount(), c.opens ? 1 : 0);
    RunFor(0.4f);
    EXPECT_FALSE(dialog->GetNode()->ActiveSelf());
  }
  // The store page of the game's own package, written to the event log and not opened, as in every run
  // without a window.
  std::string page = services::ConfigValues::Get().StoreAddressPrefix + "com.kelvorin.test";
  // The last row is the one with five stars and nothing has been torn down since, so its address
  // and log file are still there to check.
  EXPECT_EQ(Url::LastOpened(), page);
  std::vector<std::string> lines = Lines();
  // This file was started afresh for the last row: the answer comes first and the opened address
  // second.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(
      lines[1].find(R"("source":"application","name":"open_url","param":"address","value":")" + page + "\""),
      std::string::npos)
      << lines[1];
}

TEST(OpenUrl, OnlyWebAddressesAreHandedOn) {
  // There is no fixture here, so the test clears the static count itself, before and after.
  Url::Reset();
  EXPECT_FALSE(Url::Open("file:///etc/passwd"));
  EXPECT_FALSE(Url::Open("market://details?id=x"));
  EXPECT_FALSE(Url::Open(""));
  // Refused addresses must not be counted as opened.
  EXPECT_EQ(Url::OpenedCount(), 0);
  EXPECT_TRUE(Url::Open("https://store.example/details?id=a"));
  EXPECT_EQ(Url::OpenedCount(), 1);
  Url::Reset();
}

}  // namespace
}  // namespace kelvorin::testing

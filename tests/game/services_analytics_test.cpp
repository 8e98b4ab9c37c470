#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/analytics_controller.hpp"
#include "services/google_play_service_manager.hpp"
#include "services/gpgs_ids.hpp"
#include "services/qv_randel.hpp"
#include "services/umeng_manager.hpp"
#include "services_fixture.hpp"

namespace kelvorin::services::testing {
namespace {

namespace fs = std::filesystem;

class EventsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The process id keeps test processes that run side by side from sharing a file. Removing it
    // first matters because one test expects that no file exists until a log is opened.
    file = fs::temp_directory_path() / ("kelvorin_events_" + std::to_string(::getpid()) + ".jsonl");
    fs::remove(file);
  }
  void TearDown() override {
    // The base teardown closes the event log, so the file is deleted only after the log has let go
    // of it.
    ServicesTest::TearDown();
    fs::remove(file);
  }
  // Reads the file from the start on each call, while the log is still open. A missing file gives
  // an empty vector, since the first getline fails at once.
  std::vector<std::string> Lines() const {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  fs::path file;
};

TEST_F(EventsTest, StatisticsCallsAreRecordedInTheEventLog) {
  standins::StandInOptions options;
  options.EventsFile = file.string();
  const auto& s = Install(options);
  core::CreateNode("QVRandel")->AddComponent<QVRandel>();
  core::CreateNode("QVRandel2")->AddComponent<QVRandel>();  // a later one does nothing
  Frame();
  ASSERT_NE(QVRandel::Instance(), nullptr);
  QVRandel::Instance()->qvrandelSdk.Call("updateLevel", 0 + 2);
  QVRandel::Instance()->qvrandelSdk.Call("updateLuckWheel");
  // The string argument does not match the call, so it is neither counted nor logged: updateLevel
  // stays at 1 and the log ends at three lines.
  QVRandel::Instance()->qvrandelSdk.Call("updateLevel", "two");  // not a call the library takes
  EXPECT_EQ(s.Statistics->Count("init"), 1);
  EXPECT_EQ(s.Statistics->Count("updateLevel"), 1);

  std::vector<std::string> lines = Lines();
  // The start-up call is stamped frame 0. The other two follow the single Frame(), so they carry
  // frame 1 and 1/60 s printed as a float, 0.016666668.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(
      lines[0],
      R"({"frame":0,"time":0,"source":"statistics","name":"init","args":["bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",false]})");
  EXPECT_EQ(lines[1],
            R"({"frame":1,"time":0.016666668,"source":"statistics","name":"updateLevel","args":[2]})");
  EXPECT_EQ(lines[2],
            R"({"frame":1,"time":0.016666668,"source":"statistics","name":"updateLuckWheel","args":[]})");
}

TEST_F(EventsTest, AnalyticsEventsGoToTheFileOnlyWhenOneIsGiven) {
  Install();
  auto* analytics = core::CreateNode("AnalyticsController")->AddComponent<AnalyticsController>();
  analytics->LogEvent("start_game", "level", 3.f);
  // Install was given no EventsFile, so logging an event must not create the file; it appears only
  // after EventLog::Open below.
  EXPECT_FALSE(fs::exists(file));

  bridge::EventLog::Open(file.string());
  Frames(3);
  analytics->LogEvent("start_game_surviral");
  analytics->LogEvent("win_game", "time_play", 12.5f);
  analytics->LogEvent("use_cannon", "id", std::string_view("quote\"d"));
  // One third is printed with float digits, 0.33333334, which shows that the value is not widened
  // to double on its way to the log.
  analytics->FBLogEvent("upgrade_power", "power", 1.f / 3.f);
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // All four events follow the same three frames, so they share this opening: frame 3 and the
  // float sum of three 1/60 s steps. An event without a parameter leaves out both "param" and
  // "value".
  std::string head = R"({"frame":3,"time":0.050000004,"source":)";
  EXPECT_EQ(lines[0], head + R"("analytics","name":"start_game_surviral"})");
  EXPECT_EQ(lines[1], head + R"("analytics","name":"win_game","param":"time_play","value":12.5})");
  EXPECT_EQ(lines[2], head + R"("analytics","name":"use_cannon","param":"id","value":"quote\"d"})");
  EXPECT_EQ(lines[3], head + R"("facebook","name":"upgrade_power","param":"power","value":0.33333334})");
}

TEST_F(EventsTest, UmengStartsWithItsKeyAndChannel) {
  const auto& s = Install();
  auto umeng = std::make_shared<standins::CallRecorderStandIn>(
      UmengManager::AgentClass, "umeng",
      std::vector<standins::CallRecorderStandIn::Method>{
          {"init", {bridge::ValueKind::String, bridge::ValueKind::String}, true},
          {"setLogEnabled", {bridge::ValueKind::Bool}, true}});
  // The agent goes into the registry that Install made, and before the component exists, so that
  // its start-up calls find the class.
  s.Registry->Register(UmengManager::AgentClass, umeng);
  core::CreateNode("Umeng")->AddComponent<UmengManager>();
  Frame();
  EXPECT_EQ(umeng->Count("init"), 1);
  EXPECT_EQ(umeng->Count("setLogEnabled"), 1);
  EXPECT_EQ(Count("***********Umeng-ANDROID***********"), 1);
  const auto& calls = s.Registry->Calls();
  // Stops the test before the subtraction below, which would wrap around with fewer than two
  // calls. Init is expected second from last, so the check depends on exactly one call coming
  // after it.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(bridge::Describe(calls[calls.size() - 2].Args), "(\"aaaaaaaaaaaaaaaaaaaaaaaa\", \"GooglePlay\")");
}

TEST_F(ServicesTest, SignInAtStartThenTheLeaderboardScreen) {
  const auto& s = Install();
  s.GameServices->SetLeaderboardSource([] {
    return std::vector<standins::LeaderboardRow>{{"Survival high score", "1234"}, {"Highest level", "8"}};
  });
  auto* gps = core::CreateNode("GooglePlayServiceManager")->AddComponent<GooglePlayServiceManager>();
  Frame();
  EXPECT_FALSE(gps->isAuth) << "the answer arrives in a later frame";
  Frame();
  EXPECT_TRUE(gps->isAuth);
  EXPECT_EQ(Count("GooglePlayServiceManager authen success:True"), 1);
  gps->ShowLeaderBoard();
  EXPECT_EQ(s.GameServices->Showing(), standins::GameServicesStandIn::Screen::Leaderboards);
  EXPECT_EQ(s.GameServices->Rows().size(), 2u);
  // Opening the leaderboard while signed in must not ask again, so the only request is the one
  // made at start.
  EXPECT_EQ(s.GameServices->SignInRequests(), 1);

  int reported = 0;
  // The callback holds a reference to a local counter, so it has to run before the test ends; one
  // frame is enough.
  gps->ReportScore(GPGSIds::leaderboard_survival_high_score(), 99, [&reported] { ++reported; });
  Frame();
  EXPECT_EQ(reported, 1);
  // The id is the one TestConfig sets for the survival leaderboard, which shows that the GPGSIds
  // lookup reads the configuration.
  EXPECT_EQ(s.GameServices->BestScore("CgkItestboardEAIQAQ"), 99);
}

TEST_F(ServicesTest, OfflineTheLeaderboardButtonAsksForSignInAndShowsNothing) {
  standins::StandInOptions options;
  options.Offline = true;
  const auto& s = Install(options);
  auto* gps = core::CreateNode("GooglePlayServiceManager")->AddComponent<GooglePlayServiceManager>();
  Frames(2);
  EXPECT_FALSE(gps->isAuth);
  EXPECT_EQ(Count("GooglePlayServiceManager authen success:False"), 1);
  gps->ShowLeaderBoard();
  Frame();
  // One request comes from the start and one from the button press.
  EXPECT_EQ(s.GameServices->SignInRequests(), 2);
  EXPECT_EQ(s.GameServices->Showing(), standins::GameServicesStandIn::Screen::None);

  gps->ShowAchievement();
  Frame();
  // The count covers the whole log, so the two failed button presses together leave a single such
  // line.
  EXPECT_EQ(Count("Sign in fail"), 1);

  // Back online: the button's own sign-in succeeds and opens the screen, and isAuth stays as it was.
  s.GameServices->SetOffline(false);
  gps->ShowLeaderBoard();
  Frame();
  EXPECT_EQ(s.GameServices->Showing(), standins::GameServicesStandIn::Screen::Leaderboards);
  EXPECT_FALSE(gps->isAuth);

  int reported = 0;
  s.GameServices->SetOffline(true);
  // The button's sign-in has just succeeded, so the service is taken offline and asked again
  // before the unlock. The callback must then not run, and the counter stays 0.
  s.GameServices->Authenticate(nullptr);
  gps->UnlockAchievement("any", [&reported] { ++reported; });
  Frame();
  EXPECT_EQ(reported, 0);
}

}  // namespace
}  // namespace kelvorin::services::testing

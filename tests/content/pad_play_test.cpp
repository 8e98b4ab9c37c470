// A game controller plays the game: a virtual joystick, as SDL's game-controller interface reports it,
// closes the day's reward, starts a run and steers the cannon.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "combat/canon.hpp"
#include "content/game_setup.hpp"
#include "platform/app/application.hpp"
#include "platform/app/state_providers.hpp"
#include "platform/core/scene.hpp"
#include "program_runner.hpp"
#include "standins/standin_setup.hpp"

namespace {

namespace app = kelvorin::platform::app;

class PadPlayTest : public kelvorin::testing::TempFolderTest {
 protected:
  PadPlayTest() : TempFolderTest("kelvorin_pad_") {}
  void TearDown() override {
    if (_index >= 0) SDL_JoystickDetachVirtual(_index);
    TempFolderTest::TearDown();
  }

  /// Runs frames until `done` holds, at most `seconds` of run time; false when it never did.
  template <class F>
  bool RunUntil(app::Application& game, double seconds, F done) {
    for (int frame = 0; frame < (int)(seconds * 60.0); ++frame) {
      if (done()) return true;
      if (!game.Step()) return false;
    }
    return done();
  }
  void Frames(app::Application& game, int n) {
    for (int i = 0; i < n; ++i) game.Step();
  }
  static std::string State(const char* name) {
    std::optional<app::Json> value = app::StateProviders::Get(name);
    return value ? value->Dump() : "";
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(_joystick, b, down ? 1 : 0);
    SDL_JoystickUpdate();
  }
  void Axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(_joystick, a, value);
    SDL_JoystickUpdate();
  }

  int _index = -1;
  SDL_Joystick* _joystick = nullptr;
};

TEST_F(PadPlayTest, AVirtualPadClosesTheRewardStartsARunAndSteersTheCannon) {
  std::string error;
  std::optional<app::Options> options = app::Options::Parse(
      std::vector<std::string>{"--headless", "--no-render", "--save-dir", (dir / "save").string(), "--now",
                               "638000000000000000", "--seed", "3"},
      error);
  ASSERT_TRUE(options) << error;
  app::Application game(std::move(*options));
  kelvorin::content::InstallGame(game, kelvorin::standins::InstallServices);
  ASSERT_TRUE(game.Start());

  // Plugged in once the game runs, as a player would.
  _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(_index, 0) << SDL_GetError();
  _joystick = SDL_JoystickOpen(_index);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);  // a trigger at rest
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);

  // A first start greets the player with the day's reward; B is its way back.
  ASSERT_TRUE(RunUntil(game, 5.0, [] { return State("active.DialogDailyReward") == "true"; }));
  Frames(game, 40);
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Frames(game, 2);
  Button(SDL_CONTROLLER_BUTTON_B, false);
  ASSERT_TRUE(RunUntil(game, 2.0, [] { return State("active.DialogDailyReward") == "false"; }));
  Frames(game, 60);
  EXPECT_EQ(State("play.status"), "\"START\"");

  // A holds the pointer down on the play area and the stick swipes it: the run starts.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames(game, 2);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  ASSERT_TRUE(RunUntil(game, 2.0, [] { return State("play.status") == "\"PLAYING\""; }));
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frames(game, 30);

  // The stick steers the cannon both ways while A holds fire.
  auto cannonX = [] {
    auto* canon = kelvorin::platform::core::Scene::Instance().FindObjectOfType<kelvorin::combat::Canon>();
    return canon ? canon->GetNode()->Position().x : 0.f;
  };
  const float start = cannonX();
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
  Frames(game, 20);
  const float left = cannonX();
  EXPECT_LT(left, start - 0.5f) << "full tilt left moves the cannon left";
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames(game, 30);
  EXPECT_GT(cannonX(), left + 0.5f);
  EXPECT_EQ(State("play.status"), "\"PLAYING\"");

  // Start pauses the run; the pad's B resumes it.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Frames(game, 2);
  Button(SDL_CONTROLLER_BUTTON_START, false);
  Frames(game, 2);
  EXPECT_EQ(State("play.status"), "\"PAUSE\"");
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Frames(game, 2);
  Button(SDL_CONTROLLER_BUTTON_B, false);
  Frames(game, 2);
  EXPECT_EQ(State("play.status"), "\"PLAYING\"");

  // Unplugged mid-run, the pad lets go of fire and the game plays on without it.
  SDL_JoystickClose(_joystick);
  SDL_JoystickDetachVirtual(_index);
  _index = -1;
  Frames(game, 5);
  EXPECT_EQ(State("play.status"), "\"PLAYING\"");
  EXPECT_EQ(game.Shutdown(), 0);
}

}  // namespace

// Game controllers through SDL's game-controller interface, fed by a virtual joystick.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::input {
namespace {

class PadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    time::Time::Reset();
    Input::Reset();
  }
  void TearDown() override {
    if (_index >= 0) SDL_JoystickDetachVirtual(_index);
    Pump();
    Input::CloseDevices();
    Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  /// Plugs in a pad with every button and axis of a game controller.
  void Attach() {
    _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(_index, 0) << SDL_GetError();
    _joystick = SDL_JoystickOpen(_index);
    Pump();
  }
  void Detach() {
    SDL_JoystickClose(_joystick);
    SDL_JoystickDetachVirtual(_index);
    _index = -1;
    Pump();
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(_joystick, b, down ? 1 : 0);
    Pump();
  }
  void Axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(_joystick, a, value);
    Pump();
  }
  /// Hands what SDL reports to the input layer, as the application's event loop does.
  static void Pump() {
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Input::HandleEvent(e);
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      time::Time::BeginFrame(1.f / 60.f);
      Input::BeginFrame();
    }
  }

  int _index = -1;
  SDL_Joystick* _joystick = nullptr;
};

TEST_F(PadTest, APlugsInSteersLikeTheArrowsAndHoldsFireLikeSpace) {
  Attach();
  Frames();
  EXPECT_EQ(Input::PadCount(), 1);
  const float x0 = Input::DesignPosition().x;

  // The d-pad slides at the arrows' speed: 1/3 s at 900 px/s.
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frames(20);
  EXPECT_NEAR(Input::DesignPosition().x, x0 - 300.f, 0.1f);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Frames();

  // The stick: nothing inside the dead zone, full speed at full tilt, half way in between at half speed.
  struct Case {
    Sint16 tilt;
    float pixels;  // in 20 frames
  } cases[] = {{6000, 0.f}, {32767, 300.f}, {(Sint16)(32767 * 0.625f), 150.f}, {-32767, -300.f}};
  for (const Case& c : cases) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, c.tilt);
    float before = Input::DesignPosition().x;
    Frames(20);
    EXPECT_NEAR(Input::DesignPosition().x - before, c.pixels, 0.5f) << c.tilt;
    EXPECT_TRUE(c.pixels == 0.f || Input::PointerIsSynthetic());
  }
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frames();
  EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftX), 0.f, 1e-6f);

  // A holds the pointer down on the field's lane; a trigger holds it as well, until both let go.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::South));
  EXPECT_TRUE(Input::PrimaryHeldByKeys());
  EXPECT_FLOAT_EQ(Input::DesignPosition().y, Input::KeyPointerY);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Frames();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the trigger still holds fire";
  // A virtual trigger's raw range is the whole axis: -32768 is at rest, 0 half way.
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000);
  Frames();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // Start and B are read as buttons; B is a way back for dialogs.
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Button(SDL_CONTROLLER_BUTTON_B, true);
  Frames();
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::Start));
  EXPECT_TRUE(Input::BackDown());
  Frames();
  EXPECT_FALSE(Input::BackDown());
  EXPECT_TRUE(Input::GetPadButton(PadButton::Start));
}

TEST_F(PadTest, UnpluggingLetsGoOfEverythingItHeld) {
  Attach();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frames();
  ASSERT_TRUE(Input::GetMouseButton(0));
  Detach();
  Frames();
  EXPECT_EQ(Input::PadCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetPadButton(PadButton::South));
  const float x = Input::DesignPosition().x;
  Frames(10);
  EXPECT_FLOAT_EQ(Input::DesignPosition().x, x) << "the stick no longer steers";

  // Plugged in again, it plays again.
  Attach();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames();
  EXPECT_EQ(Input::PadCount(), 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(PadTest, SpaceAndAHoldTheSamePointerAndNamesFollowSdl) {
  // Injected pad input, as scenarios and recordings feed it, behaves as a pad's.
  Input::InjectKey("Space", true);
  Frames();
  Input::InjectPadButton(PadButton::South, true);
  Input::InjectKey("Space", false);
  Frames();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "A still holds after Space let go";
  Input::InjectPadButton(PadButton::South, false);
  Frames();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  PadButton b{};
  PadAxis a{};
  EXPECT_TRUE(Input::PadButtonByName("start", b));
  EXPECT_EQ(b, PadButton::Start);
  EXPECT_TRUE(Input::PadButtonByName("dpleft", b));
  EXPECT_EQ(b, PadButton::DpadLeft);
  EXPECT_TRUE(Input::PadAxisByName("righttrigger", a));
  EXPECT_EQ(a, PadAxis::TriggerRight);
  EXPECT_FALSE(Input::PadButtonByName("jump", b));
  EXPECT_FALSE(Input::PadAxisByName("", a));
}

}  // namespace
}  // namespace kelvorin::platform::input

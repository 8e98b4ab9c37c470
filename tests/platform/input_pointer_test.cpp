/*
 * Feeds the static Input class with SDL events and injected ones and checks the pointer, button,
 * key and tap state it reports. Events are queued when handed in and take effect when Frame()
 * advances the clock and begins an input frame, so the checks on state follow a Frame() call.
 * Window coordinates reach design pixels through the renderer's viewport, which is why the first
 * test opens a real window. Input, the clock and the renderer are shared by the whole process, so
 * the fixture resets or closes them around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::input {
namespace {

using core::Vec2;
using render::Renderer;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    time::Time::Reset();
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    Renderer::Instance().Close();
  }
  // The clock moves first, so that keyboard sliding in BeginFrame uses this frame's 1/60 s.
  static void Frame() {
    time::Time::BeginFrame(1.f / 60.f);
    Input::BeginFrame();
  }
  static void ExpectNear(Vec2 a, Vec2 b, float tol = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
  }
};

// Makes a left-button event in window pixels. `which` is the device id; passing SDL_TOUCH_MOUSEID
// marks the event as one SDL made from a touch.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(InputTest, LetterboxedWindowMapsToDesignPixels) {
  // The last argument 0 keeps a driver already chosen in the environment. This has to come before
  // OpenWindow, because SDL reads the variable when video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  render::WindowOptions opt;
  opt.Width = 1000;
  opt.Height = 1000;
  ASSERT_TRUE(Renderer::Instance().OpenWindow(opt));
  Renderer& r = Renderer::Instance();
  // 720×1280 scaled by 1000/1280 is 562.5 wide, centred: bars of 218.75 on each side.
  EXPECT_NEAR(r.Viewport().x, 218.75f, 0.01f);
  EXPECT_NEAR(r.Viewport().width, 562.5f, 0.01f);
  struct Case {
    Vec2 window, design;
  } cases[] = {{{218.75f, 0.f}, {0.f, 0.f}},
               {{500.f, 500.f}, {360.f, 640.f}},
               {{781.25f, 1000.f}, {720.f, 1280.f}},
               {{100.f, 500.f}, {-152.f, 640.f}}};  // in a bar: outside the screen
  // Both directions are checked, and neither clamps: at a scale of 0.78125, window x 100 gives
  // (100 - 218.75) / 0.78125 = -152.
  for (const Case& c : cases) {
    ExpectNear(r.WindowToDesign(c.window), c.design);
    ExpectNear(r.DesignToWindow(c.design), c.window);
  }

  // Window y 250 / 0.78125 is 320 from the top, which Position() reports from the bottom as 1280 -
  // 320 = 960.
  Input::HandleEvent(MouseButton(true, 500, 250));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ExpectNear(Input::DesignPosition(), {360.f, 320.f});
  ExpectNear(Input::Position(), {360.f, 960.f});  // origin bottom-left
  ExpectNear(Input::WindowPosition(), {500.f, 250.f});
  Input::HandleEvent(MouseButton(false, 500, 250));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A touch maps through the same viewport; the mouse events SDL makes from it are ignored.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // SDL gives touch coordinates as fractions of the window: (0.5, 0.75) is window (500, 750), so
  // design (360, 960).
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.75f;
  Input::HandleEvent(f);
  // If this press were taken, the pointer would jump to about (-267, 13) and the position check
  // below would fail.
  Input::HandleEvent(MouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::PointerIsTouch());
  ExpectNear(Input::DesignPosition(), {360.f, 960.f});
  f.type = SDL_FINGERUP;
  Input::HandleEvent(f);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwo) {
  Input::InjectPress({100.f, 200.f});
  Input::InjectMove({150.f, 250.f});
  // The button must read as held for at least one frame, so the release is put off to the next
  // one, while the move queued before it still lands in the first.
  Input::InjectRelease();
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ExpectNear(Input::DesignPosition(), {150.f, 250.f});  // the move before the release still applied
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ExpectNear(Input::DesignPosition(), {150.f, 250.f});  // a release keeps the position
  // The release edge lasts a single frame.
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, KeyboardSlidesAndHoldsThePointer) {
  struct Case {
    const char* key;
    float direction;
  } cases[] = {{"Right", 1.f}, {"D", 1.f}, {"Left", -1.f}, {"a", -1.f}};
  // Starting at x 360 leaves room both ways: 300 px of travel ends at 660 or 60, short of the
  // edges. The lower-case "a" shows that key names match in any case.
  for (const Case& c : cases) {
    Input::Reset();
    Input::InjectMove({360.f, 300.f});
    Frame();
    ASSERT_TRUE(Input::InjectKey(c.key, true));
    for (int i = 0; i < 20; ++i) Frame();  // 1/3 s at 900 px/s
    EXPECT_NEAR(Input::DesignPosition().x, 360.f + c.direction * 300.f, 0.1f) << c.key;
    EXPECT_FLOAT_EQ(Input::DesignPosition().y, 300.f);
    EXPECT_TRUE(Input::PointerIsSynthetic());
    // Another second would add 900 px, well past either edge, so the pointer has to stop at 720 or
    // 0.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::DesignPosition().x, c.direction > 0.f ? 720.f : 0.f) << "clamped to the screen";
    Input::InjectKey(c.key, false);
    Frame();
  }
  // Both directions at once cancel out.
  Input::Reset();
  // With no move since Reset, x reads 360, half the design width, and the two keys leave it there.
  Input::InjectKey("Left", true);
  Input::InjectKey("Right", true);
  Frame();
  EXPECT_FLOAT_EQ(Input::DesignPosition().x, 360.f);

  // Space holds the pointer down where it is; the mouse takes over when it moves.
  Input::Reset();
  Input::InjectKey("Space", true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::PointerIsSynthetic());
  EXPECT_FLOAT_EQ(Input::DesignPosition().y, Input::KeyPointerY);
  Input::InjectKey("Space", false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A move from a pointing device ends the synthetic state the keys had set.
  Input::InjectMove({10.f, 20.f});
  Frame();
  EXPECT_FALSE(Input::PointerIsSynthetic());

  // After a click on a button low on the screen, Space presses on the field's lane at the same x.
  Input::InjectPress({500.f, 1100.f});
  Frame();
  Input::InjectRelease();
  Frame();
  Input::InjectKey("Space", true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The click's x of 500 is kept, while its y of 1100 gives way to KeyPointerY.
  EXPECT_EQ(Input::DesignPosition(), (core::Vec2{500.f, Input::KeyPointerY}));
}

TEST_F(InputTest, KeysByNameAndLostFocus) {
  EXPECT_TRUE(Input::InjectKey("escape", true));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Escape"));
  Frame();
  // The down edge is gone after one frame, but the key stays held until something releases it.
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Escape"));
  EXPECT_FALSE(Input::InjectKey("NoSuchKey", true));
  EXPECT_FALSE(Input::GetKey("NoSuchKey"));

  // Losing focus lets go of what is held, so nothing stays stuck.
  Input::InjectPress({5.f, 5.f});
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No release was injected for the button or for Escape, so the up edges below can come from the
  // focus loss alone.
  Input::HandleEvent(e);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp("Escape"));
}

TEST_F(InputTest, ATapSeesEveryQueuedEventWithTheFrameItReachesAndABlockStopsLiveInput) {
  std::vector<std::pair<InputEvent, int64_t>> seen;
  // The tap gets the number of frames begun when the event is queued: 0 before the first Frame(),
  // 1 after it. The lambda holds `seen` by reference, so `seen` has to outlive its use.
  Input::SetTap([&seen](const InputEvent& e, int64_t frame) { seen.emplace_back(e, frame); });
  Input::InjectPress({100.f, 200.f});
  Input::InjectRelease();  // waits a frame behind the press, but is queued (and tapped) now
  Frame();
  Input::InjectKey("Escape", true);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 20;
  Input::HandleEvent(motion);
  // All four are here although no frame has begun since the key and the move were queued: the tap
  // runs on queueing, not when a frame takes the event in.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first.Type, InputEvent::Kind::Press);
  EXPECT_EQ(seen[0].second, 0);
  EXPECT_EQ(seen[1].first.Type, InputEvent::Kind::Release);
  // An injected release carries no position, which is how the pointer stays where it was.
  EXPECT_FALSE(seen[1].first.Positioned);
  EXPECT_EQ(seen[1].second, 0);
  EXPECT_EQ(seen[2].first.Type, InputEvent::Kind::Key);
  EXPECT_EQ(seen[2].second, 1);
  EXPECT_EQ(seen[3].first.Type, InputEvent::Kind::Move);

  // While blocked only Queue feeds the frames, and it takes only events a source could make.
  Frame();
  Frame();
  // Three frames have begun by now, and the earlier key and move have been taken in, so what
  // follows comes from blocked or queued input alone.
  Input::SetLiveInputBlocked(true);
  seen.clear();
  Input::InjectPress({300.f, 300.f});
  Input::HandleEvent(MouseButton(true, 5, 5));
  EXPECT_TRUE(seen.empty());
  InputEvent press;
  press.Type = InputEvent::Kind::Press;
  press.Design = press.Window = {50.f, 60.f};
  EXPECT_TRUE(Input::Queue(press));
  // Each bad event is a copy of the accepted press with one field spoiled, so the refusal can be
  // put down to that field.
  InputEvent bad = press;
  bad.Button = 3;
  EXPECT_FALSE(Input::Queue(bad));
  bad = press;
  bad.Design.x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Input::Queue(bad));
  InputEvent key;
  key.Type = InputEvent::Kind::Key;
  // SDL_NUM_SCANCODES is one past the highest valid scancode.
  key.Scancode = SDL_NUM_SCANCODES;
  EXPECT_FALSE(Input::Queue(key));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The pointer is at the queued press, not at (300, 300): blocked input was dropped rather than
  // held back.
  ExpectNear(Input::DesignPosition(), {50.f, 60.f});
  EXPECT_EQ(Input::FramesBegun(), 4);
  // Refused events do not reach the tap, so the accepted press is its sole entry.
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace kelvorin::platform::input

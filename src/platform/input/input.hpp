#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/math/math.hpp"

union SDL_Event;

namespace kelvorin::platform::input {

/// The buttons of a game controller, in SDL's order and by its names ("a", "start", "dpleft").
enum class PadButton : uint8_t {
  South,  // "a"
  East,   // "b"
  West,   // "x"
  North,  // "y"
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
/// The axes of a game controller: sticks from -1 (left, up) to 1, triggers from 0 to 1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// One input event as it waits in the queue for a frame's input phase, whatever made it (the mouse, a
/// touch, the keyboard, a scenario, the autoplayer). Replays store exactly these, so every field that
/// changes what the input phase does belongs here (and in the replay's event lines).
struct InputEvent {
  /// PadButton and PadAxis carry the button or axis in Button; PadReset lets go of everything pads held
  /// (the last pad was unplugged).
  enum class Kind : uint8_t { Press, Release, Move, Key, ReleaseAll, PadButton, PadAxis, PadReset };
  Kind Type = Kind::Move;
  /// 0 the primary pointer, 1 right, 2 middle (Press and Release).
  int Button = 0;
  /// Design pixels, origin top-left, and window pixels (when Positioned).
  core::Vec2 Design;
  core::Vec2 Window;
  /// SDL scancode of a Key event.
  int Scancode = 0;
  /// A Key or PadButton event's direction.
  bool Down = false;
  /// A PadAxis event's value: sticks -1–1, triggers 0–1.
  float Value = 0.f;
  /// Made by a touch.
  bool Touch = false;
  /// A press or release made by Space or a pad.
  bool Keyboard = false;
  /// Carries a pointer position.
  bool Positioned = true;

  bool operator==(const InputEvent&) const = default;
};

/// The primary pointer (mouse, first touch, or the keyboard) and the keys, as seen by one frame.
///
/// Events are queued as they arrive (HandleEvent, or the Inject functions for scenarios and tests) and
/// take effect in the frame's input phase (BeginFrame), so the whole update step sees one consistent
/// state. A press and its release that arrive in the same frame are spread over two frames: every press
/// is held for at least one frame.
///
/// Positions: Position() is in the game's screen pixels — the design resolution, origin bottom-left, y up,
/// what Camera::ScreenToWorldPoint takes. DesignPosition() is the same point with the origin top-left (the
/// interface and the scenario runner). WindowPosition() is in window coordinates.
///
/// Keyboard play: Left/Right arrows and A/D slide the pointer's x at KeySlideSpeed (real time), clamped to
/// the screen; Space holds the pointer down. While the keyboard drives it the pointer is synthetic. A Space
/// press puts the pointer's y on KeyPointerY (its x stays), so a press made after a click elsewhere lands
/// on the field, not on whatever button the mouse last clicked; the next mouse or touch movement takes over.
///
/// Game controllers (SDL's game-controller interface; any number, plugged in or out at any time, all read as
/// one pad) play like the keyboard: the d-pad slides the pointer like the arrows, the left stick too, at a
/// speed that grows with its tilt past PadDeadZone; the south button (A) or either trigger past
/// PadTriggerThreshold holds the pointer down like Space. Their events are queued and applied in the input
/// phase like the keyboard's, so scenarios and replays feed them too.
class Input {
 public:
  /// Design pixels per real second.
  static constexpr float KeySlideSpeed = 900.f;
  /// Design pixels from the top: the keyboard pointer's height, in the open middle of the field.
  static constexpr float KeyPointerY = 640.f;
  /// Stick tilt (0–1) below which the stick steers nothing.
  static constexpr float PadDeadZone = 0.25f;
  /// Trigger travel (0–1) from which a trigger holds fire.
  static constexpr float PadTriggerThreshold = 0.5f;

  /// Button 0 is the primary pointer (left mouse button, a touch, or Space); 1 right, 2 middle.
  static bool GetMouseButton(int button);
  /// Went down in this frame.
  static bool GetMouseButtonDown(int button);
  /// Went up in this frame.
  static bool GetMouseButtonUp(int button);
  static core::Vec2 Position();
  static core::Vec2 DesignPosition();
  static core::Vec2 WindowPosition();
  /// The keyboard drives the pointer.
  static bool PointerIsSynthetic();
  /// The latest press came from a touch.
  static bool PointerIsTouch();

  /// Keys by SDL's scancode names, case-insensitive ("Left", "A", "Space", "Escape", "Return"). An unknown
  /// name reads as up (logged once).
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  /// The same by SDL scancode (no name lookup, for checks made every frame).
  static bool GetKey(int scancode);
  static bool GetKeyDown(int scancode);
  /// A key's SDL scancode by name, or 0 for an unknown name.
  static int Scancode(std::string_view name);

  /// Game controllers.
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static bool GetPadButtonUp(PadButton button);
  static float GetPadAxis(PadAxis axis);
  /// Game controllers open now.
  static int PadCount();
  /// SDL's names: "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
  /// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; and "leftx", "lefty", "rightx", "righty",
  /// "lefttrigger", "righttrigger". False for another name.
  static bool PadButtonByName(std::string_view name, PadButton& out);
  static bool PadAxisByName(std::string_view name, PadAxis& out);

  /// What the keys and pads mean to dialogs, for this frame: confirm (Return or Keypad Enter without Alt)
  /// and back (Escape, the pad's east button or Back).
  static bool ConfirmDown();
  static bool BackDown();
  /// The primary pointer is held by Space, the pad's south button or a trigger (not by a mouse or touch).
  static bool PrimaryHeldByKeys();

  // Feeding. Main thread.
  /// Queues mouse, touch and keyboard events (others are ignored). Touch is mapped through the
  /// renderer's viewport; the mouse events SDL makes from touches are ignored.
  static void HandleEvent(const SDL_Event& event);
  /// Scenario pointer events in design pixels, origin top-left.
  static void InjectPress(core::Vec2 design);
  static void InjectMove(core::Vec2 design);
  static void InjectRelease();
  /// A key by name; false for an unknown name.
  static bool InjectKey(std::string_view name, bool down);
  /// A game controller's button or axis (sticks -1–1, triggers 0–1), as if from a pad.
  static void InjectPadButton(PadButton button, bool down);
  static void InjectPadAxis(PadAxis axis, float value);
  /// The frame's input phase: applies the queued events and the keyboard slide, and sets this frame's
  /// down/up flags.
  static void BeginFrame();
  /// Forgets every state and queued event (tests, stage resets). Open pads stay open.
  static void Reset();
  /// Closes the pads (before the controller subsystem shuts down).
  static void CloseDevices();

  // Recording and replaying.
  /// Input phases run so far (BeginFrame calls since the last Reset): an event queued now first reaches
  /// the input phase of the frame with this index.
  static int64_t FramesBegun();
  /// Called with every event as it is queued, and the index of the frame whose input phase first sees it
  /// (FramesBegun() at that moment). Empty: nothing is told.
  using Tap = std::function<void(const InputEvent& event, int64_t frame)>;
  static void SetTap(Tap tap);
  /// While blocked, the live sources (HandleEvent and the Inject functions) queue nothing: a replay is the
  /// only source, through Queue.
  static void SetLiveInputBlocked(bool blocked);
  /// Queues `event` as it was recorded. False (and nothing queued) for an event no source could make: a
  /// button or scancode out of range, a position that is not finite.
  static bool Queue(const InputEvent& event);
  /// Whether Queue would take `event`.
  static bool IsValid(const InputEvent& event);
};

}  // namespace kelvorin::platform::input

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/math/math.hpp"

union SDL_Event;

namespace kelvorin::platform::input {

/// One input event as it waits in the queue for a frame's input phase, whatever made it (the mouse, a
/// touch, the keyboard, a scenario, the autoplayer). Replays store exactly these, so every field that
/// changes what the input phase does belongs here (and in the replay's event lines).
struct InputEvent {
  enum class Kind : uint8_t { Press, Release, Move, Key, ReleaseAll };
  Kind Type = Kind::Move;
  /// 0 the primary pointer, 1 right, 2 middle (Press and Release).
  int Button = 0;
  /// Design pixels, origin top-left, and window pixels (when Positioned).
  core::Vec2 Design;
  core::Vec2 Window;
  /// SDL scancode of a Key event.
  int Scancode = 0;
  /// A Key event's direction.
  bool Down = false;
  /// Made by a touch.
  bool Touch = false;
  /// A press or release made by Space.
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
class Input {
 public:
  /// Design pixels per real second.
  static constexpr float KeySlideSpeed = 900.f;
  /// Design pixels from the top: the keyboard pointer's height, in the open middle of the field.
  static constexpr float KeyPointerY = 640.f;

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
  /// The frame's input phase: applies the queued events and the keyboard slide, and sets this frame's
  /// down/up flags.
  static void BeginFrame();
  /// Forgets every state and queued event (tests, stage resets).
  static void Reset();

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

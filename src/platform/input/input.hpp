#pragma once

#include <string_view>

#include "platform/core/math.hpp"

union SDL_Event;

namespace kelvorin::platform::input {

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
};

}  // namespace kelvorin::platform::input

#pragma once

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/pointer.hpp"

namespace kelvorin::platform::ui {

class Button;
class Graphic;

/// Routes the primary pointer to the interface. Once per frame, in the input phase right after the input
/// poll, Process hit-tests the topmost graphic that takes pointer input (a raycast target on an active
/// node, in reverse draw order, skipping graphics whose groups do not block raycasts or that a mask clips
/// away) and sends:
///   - at the press: down to the hit element's nearest handler (up the hierarchy); the drag handler above
///     it gets the initialize-potential-drag event;
///   - while held: begin-drag once the pointer has travelled DragThreshold from the press, then drag on
///     each move; a drag started by another node than the pressed one sends the pressed one its up event
///     at once and cancels the click;
///   - at the release: up to the pressed node, click if the release's own click handler is that same node
///     and no drag took the pointer, and end-drag.
/// Handler targets are kept as weak handles: a node destroyed while pressed receives nothing more.
///
/// Keys and pads answer dialogs as a click would. Confirm (Return, Keypad Enter) and back (Escape, the pad's
/// east button or Back) tap the topmost button marked IsDefault or IsCancel that a click at its centre would
/// reach: pressed in that frame, released in the next. A press of the primary pointer by Space, the pad's
/// south button or a trigger goes to the topmost reachable default button, when there is one, instead of
/// the pointer's position. Otherwise keys and pads leave the interface alone.
class EventSystem {
 public:
  /// Design pixels.
  static float DragThreshold;

  /// Reads the primary pointer and the dialog keys from input::Input and routes them.
  static void Process();
  /// The topmost button with IsDefault (or IsCancel) that a click at its centre reaches, or nullptr.
  static Button* KeyButton(bool cancel);
  /// Routes an explicit pointer state: held or not, at `design` pixels (origin top-left).
  static void Process(bool held, core::Vec2 design);

  /// Whether the pointer was over an interface graphic that takes pointer input at the last Process.
  static bool IsPointerOverUI();
  /// The topmost element under the pointer at the last Process, or nullptr.
  static core::Node* Hovered();
  /// The node holding the current press, or nullptr.
  static core::Node* Pressed();
  /// The node receiving the current drag, or nullptr.
  static core::Node* Dragged();
  static const PointerEvent& Current();

  /// The topmost graphic that takes pointer input at `design` pixels, or nullptr. Brings the layout up
  /// to date first.
  static Graphic* Raycast(core::Vec2 design);

  /// Forgets the pointer's state without sending events (tests, stage loads).
  static void Reset();
};

}  // namespace kelvorin::platform::ui

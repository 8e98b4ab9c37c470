#pragma once

#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::platform::ui {

/// One pointer's state as the event system hands it to the handlers. Positions are design pixels (origin
/// at the top-left, y down; see Canvas).
struct PointerEvent {
  core::Vec2 Position;
  /// Where the pointer went down.
  core::Vec2 PressPosition;
  /// Movement since the previous event.
  core::Vec2 Delta;
  /// The topmost element under the pointer now (a graphic's node), or empty.
  core::Handle<core::Node> Hovered;
  /// The node that received the press (its down handler, or its click handler if it has no down handler).
  core::Handle<core::Node> PointerPress;
  /// The node that receives the drag, if a drag handler was found above the pressed element.
  core::Handle<core::Node> PointerDrag;
  /// True from the begin-drag event until the end-drag event.
  bool Dragging = false;
  /// Cleared once a drag takes the pointer: the release then clicks nothing.
  bool EligibleForClick = false;
  /// Real seconds (unscaled clock) when the pointer went down.
  float PressTime = 0.f;
};

// Handlers: a component implements the ones it needs. The event system sends an event to every enabled
// component of the target node that implements the handler; the target is the hit element or its
// nearest ancestor with such a component.

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& event) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Sent to the node that received the press, wherever the pointer is released.
  virtual void OnPointerUp(PointerEvent& event) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// Sent when the pointer is released over the same handler that received the press, without a drag.
  virtual void OnPointerClick(PointerEvent& event) = 0;
};

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  /// Sent at the press to the node that would receive a drag.
  virtual void OnInitializePotentialDrag(PointerEvent& event) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& event) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  /// Sent on every pointer move once the pointer travelled the drag threshold from its press.
  virtual void OnDrag(PointerEvent& event) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& event) = 0;
};

}  // namespace kelvorin::platform::ui

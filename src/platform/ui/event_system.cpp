/*
 * Turns the pointer's state each frame into down, drag, up and click calls on the nodes under it.
 * Process reads the input, lets confirm and back keys stand in for a pointer aimed at a button,
 * and passes a held flag and position to the second Process, which compares them with the previous
 * call to find presses and releases. Raycast picks the target from the canvas pass's list. The
 * event, held flag and item list live in one static state shared by all these steps.
 */
#include "platform/ui/event_system.hpp"

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_pass.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {

using core::Handle;
using core::Node;
using core::Vec2;

// Measured in design pixels, so it covers the same share of the screen height at any resolution.
float EventSystem::DragThreshold = 10.f;

namespace {

struct State {
  PointerEvent event;
  // Whether the pointer was down at the last call; presses and releases are changes against it.
  bool held = false;
  Handle<Node> hovered;
  std::vector<CanvasItem> items;
  std::vector<Button*> buttons;
  // A key or pad working a button: where the button is, and whether a tap's release is due next frame.
  Vec2 keyAim;
  bool aiming = false;
  bool tapRelease = false;
};

State& S() {
  static State state;
  return state;
}

/// The first node from `from` upwards with an active, enabled component implementing H.
template <class H>
Node* FindHandler(Node* from) {
  for (Node* n = from; n; n = n->Parent())
    for (size_t i = 0; i < n->ComponentCount(); ++i) {
      core::Component* c = n->ComponentAt(i);
      if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return n;
    }
  return nullptr;
}

/// Sends to every active, enabled component of `target` implementing H. Returns whether one took it.
template <class H, class Call>
bool Execute(Node* target, Call&& call) {
  if (!target) return false;
  // A handler may destroy the node or its components. The handles reveal that, and the count taken
  // at the start keeps components added by a handler out of this round.
  Handle<Node> keep(target);
  bool any = false;
  size_t count = target->ComponentCount();
  for (size_t i = 0; i < count && keep && i < target->ComponentCount(); ++i) {
    core::Component* c = target->ComponentAt(i);
    H* h = dynamic_cast<H*>(c);
    if (!h || !c->IsActiveAndEnabled()) continue;
    Handle<core::Component> alive(c);
    call(*h);
    any = true;
    if (!alive) break;
  }
  return any;
}

/// Sends down the hierarchy from `from` to the first node that handles H; returns that node.
template <class H, class Call>
Node* ExecuteHierarchy(Node* from, Call&& call) {
  Node* target = FindHandler<H>(from);
  if (target) Execute<H>(target, call);
  return target;
}

}  // namespace

Graphic* EventSystem::Raycast(Vec2 design) {
  State& s = S();
  CollectCanvasItems(s.items);
  // Runs from the last item drawn to the first, so the topmost graphic at the point wins.
  for (size_t i = s.items.size(); i-- > 0;) {
    const CanvasItem& item = s.items[i];
    if (!item.Graphic->RaycastTarget || !item.BlocksRaycasts) continue;
    if (item.HasClip && !item.Clip.Contains(design)) continue;
    if (item.Graphic->HitTest(item.Canvas->DesignToWorld(design))) return item.Graphic;
  }
  return nullptr;
}

// Picks the button a key should work: of those a click at their centre would reach, the one whose
// hit graphic is drawn last, so a dialog's button beats one on the panel below.
Button* EventSystem::KeyButton(bool cancel) {
  State& s = S();
  s.buttons.clear();
  core::Scene::Instance().FindObjectsOfType(s.buttons);
  Button* best = nullptr;
  size_t bestOrder = 0;
  for (Button* button : s.buttons) {
    if (!(cancel ? button->IsCancel : button->IsDefault) || !button->IsActiveAndEnabled() ||
        !button->IsInteractable())
      continue;
    std::optional<Vec2> centre = ScreenCenter(*button->GetNode());
    if (!centre) continue;
    Graphic* hit = Raycast(*centre);
    if (!hit) continue;
    bool reaches = false;
    // The hit may be a label or image inside the button, so its ancestors are searched for the
    // button's node.
    for (Node* n = hit->GetNode(); n && !reaches; n = n->Parent()) reaches = n == button->GetNode();
    if (!reaches) continue;
    size_t order = 0;
    // Raycast has just refilled s.items, so the index found here is the draw position of the hit.
    for (size_t i = 0; i < s.items.size(); ++i)
      if (s.items[i].Graphic == hit) order = i;
    if (!best || order >= bestOrder) {
      best = button;
      bestOrder = order;
    }
  }
  return best;
}

void EventSystem::Process() {
  using input::Input;
  State& s = S();
  bool held = Input::GetMouseButton(0);
  Vec2 design = Input::DesignPosition();
  // A key tap spans two frames: press in one, release at the same point in the next. The release
  // comes before any other input is looked at, so the pair is completed.
  if (s.tapRelease) {
    s.tapRelease = false;
    Process(false, s.keyAim);
    return;
  }
  if (!held && !s.held && (Input::ConfirmDown() || Input::BackDown())) {
    // Confirm wins when both keys go down in the same frame.
    if (Button* button = KeyButton(!Input::ConfirmDown())) {
      // The centre has a value here, as KeyButton passes over buttons without one.
      s.keyAim = *ScreenCenter(*button->GetNode());
      s.tapRelease = true;
      Process(true, s.keyAim);
      return;
    }
  }
  // For a press held by keys the pointer position means nothing, so it is fixed on the default
  // button for as long as the hold lasts.
  if (held && !s.held && Input::PrimaryHeldByKeys())
    if (Button* button = KeyButton(false)) {
      s.keyAim = *ScreenCenter(*button->GetNode());
      s.aiming = true;
    }
  if (s.aiming) {
    // The aim still applies in the frame of the release, so that press and release meet the same
    // button.
    design = s.keyAim;
    if (!held) s.aiming = false;
  }
  Process(held, design);
}

void EventSystem::Process(bool held, Vec2 design) {
  State& s = S();
  PointerEvent& ev = s.event;
  Graphic* hit = Raycast(design);
  Node* hitNode = hit ? hit->GetNode() : nullptr;
  s.hovered = hitNode;
  ev.Hovered = hitNode;

  if (held && !s.held) {
    ev.Position = design;
    ev.PressPosition = design;
    ev.Delta = {};
    ev.Dragging = false;
    ev.EligibleForClick = true;
    ev.PressTime = time::Time::unscaledTime();
    Node* press =
        ExecuteHierarchy<IPointerDownHandler>(hitNode, [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
    // With no down handler, the node that would take the click is remembered, so that the release
    // can be matched to it.
    if (!press) press = FindHandler<IPointerClickHandler>(hitNode);
    ev.PointerPress = press;
    Node* drag = FindHandler<IDragHandler>(hitNode);
    ev.PointerDrag = drag;
    if (drag)
      Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(ev); });
  } else if (held && s.held) {
    ev.Delta = design - ev.Position;
    ev.Position = design;
    Node* drag = ev.PointerDrag.Get();
    // Measured from the press point, not the last position, so slow movement adds up: 4 and then 6
    // pixels the same way reach a threshold of 10.
    if (drag && !ev.Dragging && Vec2::Distance(ev.PressPosition, design) >= DragThreshold) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(ev); });
      ev.Dragging = true;
    }
    if (ev.Dragging && drag && !(ev.Delta == Vec2{})) {
      // When the drag belongs to another node, such as a list around a button, the pressed node
      // gets its up call now and loses the click.
      if (Node* press = ev.PointerPress.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
        ev.EligibleForClick = false;
        ev.PointerPress.Reset();
      }
      // The handle is read again because the calls above may have destroyed the node.
      Execute<IDragHandler>(ev.PointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(ev); });
    }
  } else if (!held && s.held) {
    ev.Delta = design - ev.Position;
    ev.Position = design;
    Node* press = ev.PointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
    Node* clickHandler = FindHandler<IPointerClickHandler>(hitNode);
    // Read again after the up call, which may have destroyed the pressed node. A click then needs
    // the release to resolve to the same node as the press.
    press = ev.PointerPress.Get();
    if (press && press == clickHandler && ev.EligibleForClick)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
    if (ev.Dragging)
      Execute<IEndDragHandler>(ev.PointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(ev); });
    ev.PointerPress.Reset();
    ev.PointerDrag.Reset();
    ev.Dragging = false;
    ev.EligibleForClick = false;
  } else {
    ev.Delta = design - ev.Position;
    ev.Position = design;
  }
  // Updated last, since the branches above compare against the previous value.
  s.held = held;
}

bool EventSystem::IsPointerOverUI() {
  return (bool)S().hovered;
}
Node* EventSystem::Hovered() {
  return S().hovered.Get();
}
Node* EventSystem::Pressed() {
  return S().event.PointerPress.Get();
}
Node* EventSystem::Dragged() {
  return S().event.PointerDrag.Get();
}
const PointerEvent& EventSystem::Current() {
  return S().event;
}

// Forgets a press or drag in progress without sending up or end-drag calls. If the pointer is
// still held, the next call treats it as a new press.
void EventSystem::Reset() {
  State& s = S();
  s.event = PointerEvent{};
  s.held = false;
  s.hovered.Reset();
  s.aiming = s.tapRelease = false;
}

}  // namespace kelvorin::platform::ui

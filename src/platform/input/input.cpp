/*
 * Turns window, touch, keyboard, controller, injected and replayed events into one input state per
 * frame. HandleEvent and the Inject functions build InputEvents and send them through Push, which
 * drops them while live input is blocked; Queue validates its event and goes straight to Enqueue.
 * BeginFrame clears the per-frame flags, runs the queue through Apply in order until an event has
 * to wait, then slides the pointer. The getters read the shared State, so apart from PadCount
 * their answers change only in BeginFrame or Reset.
 */
#include "platform/input/input.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/renderer.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::input {

namespace Mathf = core::Mathf;
using core::Vec2;
using render::Renderer;

namespace {

constexpr int ButtonCount = 3;

using Kind = InputEvent::Kind;
using Event = InputEvent;

constexpr size_t PadButtons = (size_t)PadButton::Count;
constexpr size_t PadAxes = (size_t)PadAxis::Count;

// What holds the primary pointer down besides a mouse or touch: one bit each.
enum Holder : uint8_t { HoldSpace = 1, HoldPadSouth = 2, HoldTriggerLeft = 4, HoldTriggerRight = 8 };

// The `held` arrays last across frames, while the `down` and `up` arrays mark changes of the
// current frame and are cleared by BeginFrame. Apply indexes the arrays without checks, so an
// event must be in range before it is queued.
struct State {
  std::array<bool, ButtonCount> held{}, down{}, up{};
  std::array<bool, SDL_NUM_SCANCODES> keyHeld{}, keyDown{}, keyUp{};
  Vec2 design{(float)Renderer::DesignWidth * 0.5f, Input::KeyPointerY};
  Vec2 window;
  bool synthetic = false;
  bool touch = false;
  bool keysHold = false;  // the primary button is held by the holders below, not by the mouse or a touch
  uint8_t holders = 0;    // Holder bits
  std::array<bool, PadButtons> padHeld{}, padDown{}, padUp{};
  std::array<float, PadAxes> padAxis{};
  // Open handles owned here: HandleDevice closes one on removal, CloseDevices closes them all, and
  // Reset leaves them alone.
  std::vector<SDL_GameController*> pads;
  // Meaningful only while fingerDown is true.
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  std::vector<Event> queue;
  std::vector<Event> carry;
  int64_t framesBegun = 0;
  Input::Tap tap;
  bool liveBlocked = false;

  // Both buffers get the same capacity because BeginFrame swaps them every frame.
  State() {
    queue.reserve(128);
    carry.reserve(128);
  }
};

State& S() {
  static State state;
  return state;
}

// SDL needs a terminated string and a string_view may not be one, hence the copy. Names of 64
// characters or more cannot fit with the terminator and count as unknown.
int ScancodeOf(std::string_view name) {
  char buf[64];
  if (name.empty() || name.size() >= sizeof buf) return SDL_SCANCODE_UNKNOWN;
  std::memcpy(buf, name.data(), name.size());
  buf[name.size()] = 0;
  return (int)SDL_GetScancodeFromName(buf);
}

int KnownScancode(std::string_view name) {
  int sc = ScancodeOf(name);
  if (sc == SDL_SCANCODE_UNKNOWN)
    log::Once(log::Level::Error, std::string("key-name:").append(name),
              std::string("Unknown key name: ").append(name));
  return sc;
}

Vec2 WindowOf(Vec2 design) {
  return Renderer::Instance().DesignToWindow(design);
}

int ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Does not look at liveBlocked, which is how Queue can feed a replay while live input is shut out.
// The tap gets framesBegun before the next BeginFrame raises it: an event queued before the first
// frame is reported with index 0.
void Enqueue(const Event& e) {
  State& s = S();
  s.queue.push_back(e);
  if (s.tap) s.tap(e, s.framesBegun);
}

// Opens a pad when one is plugged in (also each one present at start-up) and closes it when unplugged,
// letting go of whatever the pads held.
void HandleDevice(const SDL_Event& e);

// The live sources: the window's events, scenarios, the autoplayer.
void Push(const Event& e) {
  if (!S().liveBlocked) Enqueue(e);
}

void HandleDevice(const SDL_Event& e) {
  State& s = S();
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is the device index here; a pad already open (reported again at start-up) is kept once.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
    if (SDL_GameControllerFromInstanceID(id)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      s.pads.push_back(pad);
      const char* name = SDL_GameControllerName(pad);
      log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    }
    return;
  }
  // For a removal `which` is the instance id, not the device index. A pad that is not open here is
  // ignored.
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
  auto it = std::find(s.pads.begin(), s.pads.end(), pad);
  if (!pad || it == s.pads.end()) return;
  s.pads.erase(it);
  SDL_GameControllerClose(pad);
  log::Info("Game controller disconnected");
  Event ev;
  // Pad state is merged, not kept per pad, so removing one pad lets go of what any of them held.
  // The reset is queued like other events and takes effect in the next input phase.
  ev.Type = Kind::PadReset;
  Push(ev);
}

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// A real position ends keyboard control of the pointer, so synthetic is cleared.
void SetPosition(State& s, const Event& e) {
  s.design = e.Design;
  s.window = e.Window;
  s.synthetic = false;
}

bool Apply(State& s, const Event& e);

// Moves the primary pointer for a change of the holders (Space, the pad's south button, the triggers) to
// `holders`. False when the pointer cannot change in this frame; nothing is changed then.
bool SetHolders(State& s, uint8_t holders) {
  // Only going from no holder to some, or back, moves the button. With Space down (1), the left
  // trigger makes the bits 5, and letting go of Space leaves 4: the button stays held throughout.
  if ((s.holders != 0) == (holders != 0)) {
    s.holders = holders;
    return true;
  }
  Event change;
  change.Keyboard = true;
  // Without a position, Apply leaves the pointer where it is.
  change.Positioned = false;
  if (holders != 0) {
    change.Type = Kind::Press;
    // Apply would refuse this press too, but only after the lines below had moved the pointer;
    // checking here keeps a refused change free of side effects.
    if (s.up[0]) return false;
    // If a mouse or touch already holds the button, the pointer stays where that put it.
    if (!s.held[0]) {
      s.design.y = Input::KeyPointerY;
      s.window = WindowOf(s.design);
      s.synthetic = true;
    }
  } else {
    // The press was begun by a mouse or touch, so letting go of the last key or trigger must not
    // release it; only the bits are dropped.
    if (!s.keysHold) {
      s.holders = 0;
      return true;
    }
    change.Type = Kind::Release;
  }
  // A release is refused when the press happened in this frame. The bits then keep their old
  // value, and the triggering event is tried again next frame.
  if (!Apply(s, change)) return false;
  s.holders = holders;
  return true;
}

uint8_t WithBit(uint8_t bits, uint8_t bit, bool on) {
  return on ? (uint8_t)(bits | bit) : (uint8_t)(bits & ~bit);
}

// Applies one event; false when it must wait for the next frame (it would undo a change made this frame).
bool Apply(State& s, const Event& e) {
  switch (e.Type) {
    case Kind::Move:
      SetPosition(s, e);
      s.touch = e.Touch;
      return true;
    case Kind::Press:
      // A button that went up in this frame cannot go down again in it, or readers would miss the
      // gap between two clicks.
      if (s.up[(size_t)e.Button]) return false;
      if (!e.Keyboard && e.Positioned) {
        SetPosition(s, e);
        s.touch = e.Touch;
      }
      if (!s.held[(size_t)e.Button]) {
        s.held[(size_t)e.Button] = true;
        s.down[(size_t)e.Button] = true;
        // Recorded only when the press begins; a second source pressing an already held button
        // does not take it over.
        if (e.Button == 0) s.keysHold = e.Keyboard;
      }
      return true;
    case Kind::Release:
      // With a press and its release queued together, the press applies in this frame and the
      // release returns false here. The next BeginFrame clears `down`, and the release then goes
      // through.
      if (s.down[(size_t)e.Button]) return false;
      if (!e.Keyboard && e.Positioned) SetPosition(s, e);
      if (s.held[(size_t)e.Button]) {
        s.held[(size_t)e.Button] = false;
        s.up[(size_t)e.Button] = true;
        if (e.Button == 0) {
          s.keysHold = false;
          // A mouse or touch took the pointer back: the keys and pads hold nothing any more.
          if (!e.Keyboard) s.holders = 0;
        }
      }
      return true;
    case Kind::Key: {
      size_t k = (size_t)e.Scancode;
      if (e.Down) {
        if (s.keyUp[k]) return false;
        // The holders change before the key flags. If the pointer has to wait, the whole key event
        // waits with nothing changed, so Space and the pointer stay in step.
        if (e.Scancode == SDL_SCANCODE_SPACE && !SetHolders(s, WithBit(s.holders, HoldSpace, true)))
          return false;
        // A down event for a key already held raises no second keyDown.
        if (!s.keyHeld[k]) s.keyDown[k] = true;
        s.keyHeld[k] = true;
      } else {
        if (s.keyDown[k]) return false;
        if (e.Scancode == SDL_SCANCODE_SPACE && !SetHolders(s, WithBit(s.holders, HoldSpace, false)))
          return false;
        if (s.keyHeld[k]) s.keyUp[k] = true;
        s.keyHeld[k] = false;
      }
      return true;
    }
    case Kind::PadButton: {
      size_t b = (size_t)e.Button;
      if (e.Down) {
        if (s.padUp[b]) return false;
        if (b == (size_t)PadButton::South && !SetHolders(s, WithBit(s.holders, HoldPadSouth, true)))
          return false;
        if (!s.padHeld[b]) s.padDown[b] = true;
        s.padHeld[b] = true;
      } else {
        if (s.padDown[b]) return false;
        if (b == (size_t)PadButton::South && !SetHolders(s, WithBit(s.holders, HoldPadSouth, false)))
          return false;
        if (s.padHeld[b]) s.padUp[b] = true;
        s.padHeld[b] = false;
      }
      return true;
    }
    case Kind::PadAxis: {
      size_t a = (size_t)e.Button;
      // Sticks get no bit and so never touch the pointer button here; their value is just stored.
      uint8_t bit = a == (size_t)PadAxis::TriggerLeft    ? HoldTriggerLeft
                    : a == (size_t)PadAxis::TriggerRight ? HoldTriggerRight
                                                         : 0;
      // Each trigger event sets or clears its bit by the threshold: 0.5 sets it, 0.49 clears it.
      // Moving from 0.6 to 0.8 leaves the bits as they are and only updates the axis.
      if (bit && !SetHolders(s, WithBit(s.holders, bit, e.Value >= Input::PadTriggerThreshold))) return false;
      s.padAxis[a] = e.Value;
      return true;
    }
    case Kind::PadReset: {
      // Space is not a pad, so its bit survives. Holders 3 (Space and south) become 1 and the
      // pointer stays down; 2 becomes 0 and releases it, if the pads began the press.
      if (!SetHolders(s, (uint8_t)(s.holders & HoldSpace))) return false;
      for (size_t b = 0; b < PadButtons; ++b)
        if (s.padHeld[b]) {
          s.padHeld[b] = false;
          s.padUp[b] = true;
        }
      s.padAxis.fill(0.f);
      return true;
    }
    // Never waits, unlike the other releases. Clearing fingerDown means later motion of a finger
    // still on the screen is ignored until a new touch begins.
    case Kind::ReleaseAll:
      for (int b = 0; b < ButtonCount; ++b)
        if (s.held[(size_t)b]) {
          s.held[(size_t)b] = false;
          s.up[(size_t)b] = true;
        }
      for (size_t k = 0; k < s.keyHeld.size(); ++k)
        if (s.keyHeld[k]) {
          s.keyHeld[k] = false;
          s.keyUp[k] = true;
        }
      for (size_t b = 0; b < PadButtons; ++b)
        if (s.padHeld[b]) {
          s.padHeld[b] = false;
          s.padUp[b] = true;
        }
      s.padAxis.fill(0.f);
      s.keysHold = false;
      s.holders = 0;
      s.fingerDown = false;
      return true;
  }
  return true;
}

}  // namespace

bool Input::GetMouseButton(int b) {
  return b >= 0 && b < ButtonCount && S().held[(size_t)b];
}
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < ButtonCount && S().down[(size_t)b];
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < ButtonCount && S().up[(size_t)b];
}
// Flips y, since the stored design position has its origin at the top.
Vec2 Input::Position() {
  return {S().design.x, (float)Renderer::DesignHeight - S().design.y};
}
Vec2 Input::DesignPosition() {
  return S().design;
}
Vec2 Input::WindowPosition() {
  return S().window;
}
bool Input::PointerIsSynthetic() {
  return S().synthetic;
}
bool Input::PointerIsTouch() {
  return S().touch;
}

bool Input::GetKey(std::string_view name) {
  int sc = KnownScancode(name);
  return sc != SDL_SCANCODE_UNKNOWN && S().keyHeld[(size_t)sc];
}
bool Input::GetKeyDown(std::string_view name) {
  int sc = KnownScancode(name);
  return sc != SDL_SCANCODE_UNKNOWN && S().keyDown[(size_t)sc];
}
bool Input::GetKeyUp(std::string_view name) {
  int sc = KnownScancode(name);
  return sc != SDL_SCANCODE_UNKNOWN && S().keyUp[(size_t)sc];
}

// Unlike the name overloads of GetKey, this does not log an unknown name.
int Input::Scancode(std::string_view name) {
  return ScancodeOf(name);
}

// The enum is unsigned, so the upper bound is the only check needed.
bool Input::GetPadButton(PadButton b) {
  return b < PadButton::Count && S().padHeld[(size_t)b];
}
bool Input::GetPadButtonDown(PadButton b) {
  return b < PadButton::Count && S().padDown[(size_t)b];
}
bool Input::GetPadButtonUp(PadButton b) {
  return b < PadButton::Count && S().padUp[(size_t)b];
}
float Input::GetPadAxis(PadAxis a) {
  return a < PadAxis::Count ? S().padAxis[(size_t)a] : 0.f;
}
int Input::PadCount() {
  return (int)S().pads.size();
}

// The cast relies on PadButton following SDL's order. SDL may know names for buttons past
// DpadRight; those are refused because the state arrays have no slot for them.
bool Input::PadButtonByName(std::string_view name, PadButton& out) {
  char buf[32];
  if (name.empty() || name.size() >= sizeof buf) return false;
  std::memcpy(buf, name.data(), name.size());
  buf[name.size()] = 0;
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(buf);
  if (b < 0 || b >= (int)PadButtons) return false;
  out = (PadButton)b;
  return true;
}

bool Input::PadAxisByName(std::string_view name, PadAxis& out) {
  char buf[32];
  if (name.empty() || name.size() >= sizeof buf) return false;
  std::memcpy(buf, name.data(), name.size());
  buf[name.size()] = 0;
  SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(buf);
  if (a < 0 || a >= (int)PadAxes) return false;
  out = (PadAxis)a;
  return true;
}

bool Input::ConfirmDown() {
  const State& s = S();
  bool alt = s.keyHeld[SDL_SCANCODE_LALT] || s.keyHeld[SDL_SCANCODE_RALT];
  return !alt && (s.keyDown[SDL_SCANCODE_RETURN] || s.keyDown[SDL_SCANCODE_KP_ENTER]);
}

bool Input::BackDown() {
  const State& s = S();
  return s.keyDown[SDL_SCANCODE_ESCAPE] || s.padDown[(size_t)PadButton::East] ||
         s.padDown[(size_t)PadButton::Back];
}

// Stays false when Space joins a press that the mouse began, since keysHold remembers who started
// it.
bool Input::PrimaryHeldByKeys() {
  return S().held[0] && S().keysHold;
}

// Zero is SDL's unknown scancode, which Scancode returns for a bad name, so such a key reads as
// up.
bool Input::GetKey(int sc) {
  return sc > 0 && sc < SDL_NUM_SCANCODES && S().keyHeld[(size_t)sc];
}
bool Input::GetKeyDown(int sc) {
  return sc > 0 && sc < SDL_NUM_SCANCODES && S().keyDown[(size_t)sc];
}

void Input::HandleEvent(const SDL_Event& e) {
  // Pads are opened and closed whoever feeds the input: a replay's pads are in its events.
  if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
    HandleDevice(e);
    return;
  }
  // Returning this early also keeps fingerDown and finger unchanged while a replay is running.
  if (S().liveBlocked) return;
  const Renderer& r = Renderer::Instance();
  auto mouseEvent = [&](Kind kind, int button, int x, int y) {
    Event ev;
    ev.Type = kind;
    ev.Button = button;
    ev.Window = {(float)x, (float)y};
    ev.Design = r.WindowToDesign(ev.Window);
    Push(ev);
  };
  auto touchEvent = [&](Kind kind, float nx, float ny) {
    Event ev;
    ev.Type = kind;
    ev.Touch = true;
    // SDL gives finger coordinates as fractions of the window, so 0.5 in a window 800 wide becomes
    // 400.
    core::Vec2 size = r.WindowSize();
    ev.Window = {nx * size.x, ny * size.y};
    ev.Design = r.WindowToDesign(ev.Window);
    Push(ev);
  };
  State& s = S();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = ButtonOf(e.button.button);
      if (b >= 0)
        mouseEvent(e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release, b, e.button.x, e.button.y);
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      mouseEvent(Kind::Move, 0, e.motion.x, e.motion.y);
      return;
    case SDL_FINGERDOWN:
      if (s.fingerDown) return;  // only the first finger is the pointer
      // The finger is tracked as events arrive, not in the input phase, so that a second finger
      // arriving before the next frame is already ignored.
      s.fingerDown = true;
      s.finger = e.tfinger.fingerId;
      touchEvent(Kind::Press, e.tfinger.x, e.tfinger.y);
      return;
    case SDL_FINGERMOTION:
      if (s.fingerDown && e.tfinger.fingerId == s.finger) touchEvent(Kind::Move, e.tfinger.x, e.tfinger.y);
      return;
    case SDL_FINGERUP:
      if (s.fingerDown && e.tfinger.fingerId == s.finger) {
        s.fingerDown = false;
        touchEvent(Kind::Release, e.tfinger.x, e.tfinger.y);
      }
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is dropped, so a key held down queues one event.
      if (e.key.repeat) return;
      Event ev;
      ev.Type = Kind::Key;
      ev.Scancode = (int)e.key.keysym.scancode;
      ev.Down = e.type == SDL_KEYDOWN;
      if (ev.Scancode > 0 && ev.Scancode < SDL_NUM_SCANCODES) Push(ev);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button < PadButtons)
        InjectPadButton((PadButton)e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      // Dividing by 32767 takes the lowest raw value, -32768, slightly below -1; the clamp brings
      // it back into the range IsValid accepts.
      if (e.caxis.axis < PadAxes)
        InjectPadAxis((PadAxis)e.caxis.axis, Mathf::Clamp((float)e.caxis.value / 32767.f, -1.f, 1.f));
      return;
    case SDL_WINDOWEVENT:
      // Keys and buttons let go while the window had no focus would otherwise stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Event ev;
        ev.Type = Kind::ReleaseAll;
        Push(ev);
      }
      return;
    default:
      return;
  }
}

// Button keeps its default of 0, so this presses the primary pointer.
void Input::InjectPress(Vec2 design) {
  Event ev;
  ev.Type = Kind::Press;
  ev.Design = design;
  ev.Window = WindowOf(design);
  Push(ev);
}

void Input::InjectMove(Vec2 design) {
  Event ev;
  ev.Type = Kind::Move;
  ev.Design = design;
  ev.Window = WindowOf(design);
  Push(ev);
}

void Input::InjectRelease() {
  Event ev;
  ev.Type = Kind::Release;
  // A scenario's release happens wherever the pointer is by then, not at the event's default
  // position.
  ev.Positioned = false;
  Push(ev);
}

// The result speaks only for the name: a known key returns true even when blocked live input drops
// the event.
bool Input::InjectKey(std::string_view name, bool down) {
  int sc = ScancodeOf(name);
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  Event ev;
  ev.Type = Kind::Key;
  ev.Scancode = sc;
  ev.Down = down;
  Push(ev);
  return true;
}

void Input::InjectPadButton(PadButton button, bool down) {
  if (button >= PadButton::Count) return;
  Event ev;
  ev.Type = Kind::PadButton;
  ev.Button = (int)button;
  ev.Down = down;
  Push(ev);
}

void Input::InjectPadAxis(PadAxis axis, float value) {
  // NaN is rejected here because clamping is no dependable way to remove it.
  if (axis >= PadAxis::Count || !std::isfinite(value)) return;
  Event ev;
  ev.Type = Kind::PadAxis;
  ev.Button = (int)axis;
  ev.Value = Mathf::Clamp(value, -1.f, 1.f);
  Push(ev);
}

// Queues no PadReset, so state the pads held remains until Reset or a later event clears it.
void Input::CloseDevices() {
  State& s = S();
  for (SDL_GameController* pad : s.pads) SDL_GameControllerClose(pad);
  s.pads.clear();
}

void Input::BeginFrame() {
  State& s = S();
  // Raised before the queue is applied, so an event that arrives during the rest of this frame is
  // tagged with the next input phase.
  ++s.framesBegun;
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.padDown.fill(false);
  s.padUp.fill(false);
  s.carry.clear();
  size_t i = 0;
  // Stops at the first refused event, and everything behind it waits too, even events that could
  // apply now. Otherwise a later move could overtake the release it followed.
  for (; i < s.queue.size(); ++i)
    if (!Apply(s, s.queue[i])) break;
  // What could not apply waits, in order, for the next frame.
  for (; i < s.queue.size(); ++i) s.carry.push_back(s.queue[i]);
  // The leftovers become the new queue; the old one, now in carry, is cleared next frame and its
  // storage reused.
  s.queue.swap(s.carry);

  // Read after the events, so a key pressed in this frame already slides the pointer. Left and
  // right together cancel out, which lets the stick steer.
  bool left =
      s.keyHeld[SDL_SCANCODE_LEFT] || s.keyHeld[SDL_SCANCODE_A] || s.padHeld[(size_t)PadButton::DpadLeft];
  bool right =
      s.keyHeld[SDL_SCANCODE_RIGHT] || s.keyHeld[SDL_SCANCODE_D] || s.padHeld[(size_t)PadButton::DpadRight];
  // The keys and the d-pad slide at full speed; the stick, when they do not, at a speed growing with its
  // tilt.
  float direction = left != right ? (right ? 1.f : -1.f) : 0.f;
  // Speed is rescaled to start from zero at the dead zone: a tilt of 0.625 gives (0.625 - 0.25) /
  // 0.75 = 0.5, or 450 design pixels a second, and full tilt gives 900.
  float stick = s.padAxis[(size_t)PadAxis::LeftX];
  if (direction == 0.f && Mathf::Abs(stick) > PadDeadZone)
    direction = (stick > 0.f ? 1.f : -1.f) * (Mathf::Abs(stick) - PadDeadZone) / (1.f - PadDeadZone);
  if (direction != 0.f) {
    // Unscaled time keeps the slide independent of the game's time scale. At full speed a frame of
    // 1/60 second moves the pointer 15 design pixels.
    float dx = direction * KeySlideSpeed * time::Time::unscaledDeltaTime();
    s.design.x = Mathf::Clamp(s.design.x + dx, 0.f, (float)Renderer::DesignWidth);
    s.window = WindowOf(s.design);
    s.synthetic = true;
  }
}

void Input::Reset() {
  State& s = S();
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.keyHeld.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.design = {(float)Renderer::DesignWidth * 0.5f, KeyPointerY};
  s.window = WindowOf(s.design);
  s.padHeld.fill(false);
  s.padDown.fill(false);
  s.padUp.fill(false);
  s.padAxis.fill(0.f);
  s.holders = 0;
  s.synthetic = s.touch = s.keysHold = s.fingerDown = false;
  s.queue.clear();
  s.carry.clear();
  s.framesBegun = 0;
  // The tap and the block go too, and the frame count restarts at 0, so a recorder or replay has
  // to be set up after Reset, not before.
  s.tap = nullptr;
  s.liveBlocked = false;
}

int64_t Input::FramesBegun() {
  return S().framesBegun;
}

void Input::SetTap(Tap tap) {
  S().tap = std::move(tap);
}

// Events queued before the block still apply in the next input phase; only new live ones are
// dropped.
void Input::SetLiveInputBlocked(bool blocked) {
  S().liveBlocked = blocked;
}

// These limits match the array sizes Apply indexes. A press or release needs finite positions even
// when it is not Positioned.
bool Input::IsValid(const InputEvent& e) {
  switch (e.Type) {
    case Kind::Press:
    case Kind::Release:
      return e.Button >= 0 && e.Button < ButtonCount && Finite(e.Design) && Finite(e.Window);
    case Kind::Move:
      return Finite(e.Design) && Finite(e.Window);
    case Kind::Key:
      return e.Scancode > SDL_SCANCODE_UNKNOWN && e.Scancode < SDL_NUM_SCANCODES;
    case Kind::ReleaseAll:
    case Kind::PadReset:
      return true;
    case Kind::PadButton:
      return e.Button >= 0 && e.Button < (int)PadButtons;
    case Kind::PadAxis:
      return e.Button >= 0 && e.Button < (int)PadAxes && std::isfinite(e.Value) && e.Value >= -1.f &&
             e.Value <= 1.f;
  }
  return false;
}

bool Input::Queue(const InputEvent& e) {
  if (!IsValid(e)) return false;
  // Skips Push on purpose, as the block on live input must not stop recorded events.
  Enqueue(e);
  return true;
}

}  // namespace kelvorin::platform::input

/*
 * Drives the UI event system through whole frames and checks which element answers a press, a
 * click or a key. The fixture's pointer position and held flag are routed by the input hook on
 * each frame, so a test presses, moves and releases, then compares what listeners wrote into the
 * shared logs. Button clicks go to one log and raw pointer events to another, which lets a test
 * tell a delivered event from an accepted click. Later tests cover button tint, listener lists,
 * sliders, toggles, and keys or pads that stand in for the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui_fixture.hpp"

namespace kelvorin::platform::ui {
namespace {

using core::Vec2;
using testing::Box;
using testing::UiTest;

/// Records every pointer event its node receives.
struct Recorder : core::Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  // Not owned, and used without a null check: it must be set before the node gets its first
  // pointer event, which AddRecorder does.
  std::vector<std::string>* log = nullptr;
  // Entries join the node's name and the event, such as "A.down", so one log can hold the events
  // of several nodes in the order they arrived.
  void Note(const char* what) { log->push_back(GetNode()->Name + "." + what); }
  void OnPointerDown(PointerEvent&) override { Note("down"); }
  void OnPointerUp(PointerEvent&) override { Note("up"); }
  void OnPointerClick(PointerEvent&) override { Note("click"); }
};

// The logs live in the fixture and not on the nodes, so they can still be read after a node is
// destroyed.
class UiEventsTest : public UiTest {
 protected:
  // The centre is in design pixels of the fixture's canvas even when a parent is given, since
  // MakeBox converts it to the parent's space. A null parent puts the button straight on that
  // canvas, above whatever was made there before.
  Button* MakeButton(const std::string& name, Vec2 center, Vec2 size = {200, 100},
                     core::Node* parent = nullptr) {
    RectTransform* rect = MakeBox(name, parent, center, size);
    Button* button = rect->GetNode()->AddComponent<Button>();
    // The name is captured by value because the listener outlives this call.
    button->OnClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  // Sits beside the Button on the same node, so both components handle the same events and the log
  // shows what the node got, whether or not the button clicked.
  Recorder* AddRecorder(core::Node* node) {
    Recorder* r = node->AddComponent<Recorder>();
    r->log = &events;
    return r;
  }

  // Names of clicked buttons in click order; tests clear it between steps so that each comparison
  // covers just that step.
  std::vector<std::string> clicks;
  std::vector<std::string> events;
};

TEST_F(UiEventsTest, TopmostElementTakesTheTap) {
  // A spans x 200–400 and B spans 250–450, so x 330 lies in both and x 220 only in A.
  Button* a = MakeButton("A", {300, 300});
  Button* b = MakeButton("B", {350, 300});
  Tap({330, 300});  // inside both: B is drawn last
  Tap({220, 300});  // only A
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));

  clicks.clear();
  a->GetNode()->SetAsLastSibling();
  Tap({330, 300});
  // A is sent back below B in the next step, so the tap can reach A only because B no longer takes
  // raycasts.
  b->GetNode()->GetComponent<Box>()->RaycastTarget = false;
  a->GetNode()->SetAsFirstSibling();
  Tap({330, 300});  // B lets the pointer through
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));

  clicks.clear();
  b->GetNode()->GetComponent<Box>()->RaycastTarget = true;
  // The box's own RaycastTarget is on again, so here the group alone has to let the pointer
  // through.
  b->GetNode()->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
  Tap({330, 300});
  b->GetNode()->SetActive(false);
  Tap({330, 300});
  Tap({600, 1000});  // nothing there
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
  // The pointer stays where the last tap left it, over empty canvas, and that is the position this
  // asks about.
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiEventsTest, HigherSortingOrderCanvasIsHitFirst) {
  // With a null parent the rectangle becomes a root of its own, so its canvas is sorted against
  // the fixture's canvas and is not nested in it.
  RectTransform* dialogRoot = CreateRect("Dialogs", nullptr);
  Canvas* dialogs = dialogRoot->GetNode()->AddComponent<Canvas>();
  dialogs->SortingOrder = 5;
  MakeButton("Dialog", {300, 300}, {200, 100}, dialogRoot->GetNode());
  MakeButton("Panel", {300, 300});  // made later, on the lower canvas
  Tap({300, 300});
  // The same two buttons swap places just by the order value: 5 puts the dialog canvas above the
  // fixture's canvas, -5 puts it below.
  dialogs->SortingOrder = -5;
  Tap({300, 300});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog", "Panel"}));
}

TEST_F(UiEventsTest, MaskClipsHitsToItsRectangle) {
  // The view spans x 260–460 and the button 160–560, so x 300 is in both while x 500 is on the
  // button but outside the mask.
  RectTransform* view = MakeBox("View", nullptr, {360, 640}, {200, 200});
  view->GetNode()->AddComponent<RectMask>();
  // The view's own box stops taking hits, so the button is the only target left here.
  view->GetNode()->GetComponent<Box>()->RaycastTarget = false;
  MakeButton("Inside", {360, 640}, {400, 100}, view->GetNode());
  Tap({300, 640});  // on the button and in the view
  Tap({500, 640});  // on the button but clipped away
  EXPECT_EQ(clicks, (std::vector<std::string>{"Inside"}));
}

TEST_F(UiEventsTest, ClickNeedsTheReleaseOverThePressedElement) {
  // A covers x 100–300 and B covers x 400–600; the gap between them means a move from one to the
  // other can't touch both.
  Button* a = MakeButton("A", {200, 300});
  AddRecorder(a->GetNode());
  Button* b = MakeButton("B", {500, 300});
  AddRecorder(b->GetNode());

  Press({200, 300});
  EXPECT_EQ(EventSystem::Pressed(), a->GetNode());
  // Pressed() names the element that took the press and holds until the release, while IsPressed()
  // also needs the pointer to be over the button. Moving to B changes only the second.
  EXPECT_TRUE(a->IsPressed());
  MoveTo({500, 300});
  EXPECT_FALSE(a->IsPressed());  // still held, but the pointer left it
  Release();
  // The up goes to the pressed element wherever the pointer is; nobody clicks.
  EXPECT_EQ(events, (std::vector<std::string>{"A.down", "A.up"}));
  EXPECT_TRUE(clicks.empty());

  events.clear();
  Press({200, 300});
  MoveTo({500, 300});
  MoveTo({210, 310});  // back over A before the release
  Release();
  // The order matters too: the up comes before the click.
  EXPECT_EQ(events, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
  EXPECT_EQ(EventSystem::Pressed(), nullptr);
}

TEST_F(UiEventsTest, EventsGoToTheNearestHandlerUpTheTree) {
  Button* button = MakeButton("Button", {300, 300});
  // The label lies on top of the button and has no handler. Hovered() therefore reports the label,
  // the node really hit, while the click climbs to its parent.
  RectTransform* label = MakeBox("Label", button->GetNode(), {300, 300}, {50, 20});
  Tap({300, 300});
  EXPECT_EQ(EventSystem::Hovered(), label->GetNode());
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(clicks, (std::vector<std::string>{"Button"}));
}

TEST_F(UiEventsTest, NonInteractableButtonsIgnoreThePointerButStillBlock) {
  // Both buttons share one rectangle and Over is made last, so a click that leaked through would
  // show up as "Under" in the log.
  Button* under = MakeButton("Under", {300, 300});
  Button* over = MakeButton("Over", {300, 300});
  over->SetInteractable(false);
  Tap({300, 300});
  EXPECT_TRUE(clicks.empty());
  // A press made from code obeys the same rule as the pointer: a button that isn't interactable
  // drops it.
  over->Press();
  EXPECT_TRUE(clicks.empty());

  over->SetInteractable(true);
  CanvasGroup* group = over->GetNode()->AddComponent<CanvasGroup>();
  // The button's own flag is true again, yet IsInteractable() is false because the group is
  // counted as well. Disabling the group component takes it out of the sum.
  group->Interactable = false;
  Tap({300, 300});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(over->IsInteractable());
  group->SetEnabled(false);
  Tap({300, 300});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
  (void)under;
}

TEST_F(UiEventsTest, ButtonTintFollowsItsState) {
  Button* button = MakeButton("Button", {300, 300});
  Graphic* graphic = button->GetNode()->GetComponent<Box>();
  Frame();
  EXPECT_EQ(graphic->Tint(), button->Colors.Normal);
  Press({300, 300});
  // Ten frames at 1/60 s are about 0.167 s, so the fade has ended and the tint can be compared
  // exactly.
  Frame(10);  // past the 0.1 s fade
  EXPECT_EQ(graphic->Tint(), button->Colors.Pressed);
  Release();
  Frame(10);
  EXPECT_EQ(graphic->Tint(), button->Colors.Normal);
  button->SetInteractable(false);
  Frame(10);
  EXPECT_EQ(graphic->Tint(), button->Colors.Disabled);
  // The colour the game sets stays its own; the tint multiplies it.
  graphic->Color = {1, 0, 0, 0.5f};
  EXPECT_FLOAT_EQ(graphic->DrawColor(1.f).a, 0.5f * button->Colors.Disabled.a);
}

TEST_F(UiEventsTest, ListenerMayClearTheListWhileItRuns) {
  Button* button = MakeButton("Button", {300, 300});
  int later = 0;
  // Drops the logging listener added by MakeButton, so the list holds just the two added below and
  // the final count is theirs alone.
  button->OnClick.RemoveAllListeners();
  // This listener removes itself and the one after it during the call. The counter stays at 0 even
  // for the first tap, so a removed listener is skipped within the running call too.
  button->OnClick.AddListener([&] { button->OnClick.RemoveAllListeners(); });
  button->OnClick.AddListener([&] { ++later; });
  Tap({300, 300});
  Tap({300, 300});
  EXPECT_EQ(later, 0);
  EXPECT_EQ(button->OnClick.ListenerCount(), 0u);
}

TEST_F(UiEventsTest, DestroyingThePressedElementEndsItsEvents) {
  Button* button = MakeButton("Button", {300, 300});
  AddRecorder(button->GetNode());
  Press({300, 300});
  core::Destroy(button->GetNode());
  // Runs a frame between the destruction and the release, so the up arrives when the pressed node
  // is already gone; neither an up nor a click may follow.
  Frame();
  Release();
  EXPECT_EQ(events, (std::vector<std::string>{"Button.down"}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiEventsTest, SliderClampsAndReportsChanges) {
  RectTransform* rect = MakeBox("Slider", nullptr, {360, 640}, {400, 40});
  Slider* slider = rect->GetNode()->AddComponent<Slider>();
  RectTransform* area = CreateRect("FillArea", rect->GetNode());
  // The area fills the slider's rectangle, x 160–560, and that is the span along which pointer
  // positions are measured.
  area->Stretch();
  RectTransform* fill = CreateRect("Fill", area->GetNode());
  slider->FillRect = fill;
  std::vector<float> changes;
  slider->OnValueChanged.AddListener([&](float v) { changes.push_back(v); });

  // Halves round to the even number: 3.5 gives 4 but 2.5 gives 2. Values outside the range stop at
  // its ends, so 1 in 5..15 becomes 5.
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2.f, 1.f},  {0, 1, false, -1.f, 0.f},
      {0, 10, true, 3.5f, 4.f},    {0, 10, true, 2.5f, 2.f}, {5, 15, false, 1.f, 5.f},
  };
  for (const Case& c : cases) {
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
    // The fill shows the value as a fraction of the range through its right anchor: 4 in 0..10
    // gives 0.4, and 5 in 5..15 gives 0.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, (c.expected - c.min) / (c.max - c.min));
  }
  changes.clear();
  // Setting the value it already has must not call the listeners.
  slider->SetValue(slider->Value());
  EXPECT_TRUE(changes.empty());

  // The pointer sets it along the fill's area: 3/4 of the way across a 0..100 slider.
  slider->SetWholeNumbers(false);
  // The value is 5 from the last case and stays inside the new range, so these calls add nothing
  // to the change log checked at the end.
  slider->SetMinValue(0);
  slider->SetMaxValue(100);
  // x 260 is 100 of 400 pixels along the area, so the value is 25; x 460 is 300 of 400, so it is
  // 75.
  Press({260, 640});
  EXPECT_FLOAT_EQ(slider->Value(), 25.f);
  MoveTo({460, 640});
  // y 700 is below the slider, which ends at y 660. The held slider keeps following x alone, and
  // as x is the same no third change is reported.
  MoveTo({460, 700});
  EXPECT_FLOAT_EQ(slider->Value(), 75.f);
  Release();
  slider->SetInteractable(false);
  Press({300, 640});
  EXPECT_FLOAT_EQ(slider->Value(), 75.f);
  EXPECT_EQ(changes, (std::vector<float>{25.f, 75.f}));
}

TEST_F(UiEventsTest, ToggleSwitchesOnEachClick) {
  RectTransform* rect = MakeBox("Toggle", nullptr, {300, 300}, {60, 60});
  Toggle* toggle = rect->GetNode()->AddComponent<Toggle>();
  // The check mark covers the middle of the toggle, so the first tap lands on it and has to climb
  // to the Toggle on its parent.
  Box* check = MakeBox("Check", rect->GetNode(), {300, 300}, {40, 40})->GetNode()->GetComponent<Box>();
  toggle->Graphic = check;
  std::vector<bool> values;
  toggle->OnValueChanged.AddListener([&](bool on) { values.push_back(on); });
  // A new toggle starts on, so the first click turns it off and hides the check mark by disabling
  // its graphic.
  Tap({300, 300});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->Enabled());
  Tap({300, 300});
  EXPECT_TRUE(check->Enabled());
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

TEST_F(UiEventsTest, KeysAndPadsAnswerTheTopmostDialogsDefaultAndBackButtons) {
  using input::Input;
  // Replaces the fixture's hook, which passes its own held flag and pointer, with one that lets
  // the event system read Input. TearDown puts back the hook saved in SetUp, so nothing is
  // restored here.
  core::FrameRunner::Hooks().input = [] {
    Input::BeginFrame();
    EventSystem::Process();
  };
  Input::Reset();
  // A menu button on the field's lane under a dialog with its own buttons, and a second dialog above.
  MakeButton("Field", {360, 640}, {720, 200});
  // Covers the whole 720×1280 canvas and is made after Field, so Field can't be reached while this
  // dialog is active.
  RectTransform* first = MakeBox("FirstDialog", nullptr, {360, 640}, {720, 1280});
  Button* ok = MakeButton("Ok", {200, 900}, {200, 100}, first->GetNode());
  Button* close = MakeButton("Close", {600, 200}, {80, 80}, first->GetNode());
  ok->IsDefault = true;
  close->IsCancel = true;
  AddRecorder(ok->GetNode());
  // Down and up need a frame each: the press is seen in the first and the release, which completes
  // the click, in the second.
  auto key = [](const char* name) {
    Input::InjectKey(name, true);
    Frame();
    Input::InjectKey(name, false);
    Frame();
  };
  key("Return");
  key("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Close"}));
  EXPECT_EQ(events, (std::vector<std::string>{"Ok.down", "Ok.up", "Ok.click"})) << "a tap, as a click is";

  // Space (like the pad's south button) presses the default button instead of the field under the dialog.
  clicks.clear();
  key("Space");
  Input::InjectPadButton(input::PadButton::South, true);
  Frame();
  Input::InjectPadButton(input::PadButton::South, false);
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Ok"}));

  // A second dialog covering the first: its buttons are out of reach, and this one has no default.
  clicks.clear();
  RectTransform* second = MakeBox("SecondDialog", nullptr, {360, 640}, {720, 1280});
  Button* back = MakeButton("Back", {360, 1000}, {200, 100}, second->GetNode());
  back->IsCancel = true;
  // Return finds no default button in the top dialog and does not fall back to Ok in the one
  // below. East acts as Escape does and presses the top dialog's cancel button.
  key("Return");
  Input::InjectPadButton(input::PadButton::East, true);
  Frame();
  Input::InjectPadButton(input::PadButton::East, false);
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));

  // Without dialogs, keys leave the interface alone and Space presses where the pointer is.
  clicks.clear();
  first->GetNode()->SetActive(false);
  second->GetNode()->SetActive(false);
  key("Return");
  key("Escape");
  EXPECT_TRUE(clicks.empty());
  key("Space");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Field"}));
  ok->IsDefault = false;
  // Input is static and the fixture's TearDown doesn't reset it, so injected state would otherwise
  // carry over into later tests.
  Input::Reset();
}

}  // namespace
}  // namespace kelvorin::platform::ui

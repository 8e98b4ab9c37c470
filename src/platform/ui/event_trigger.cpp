/*
 * Passes each of the three pointer events on to the listeners stored under its type, with Run as
 * the shared path; the event data itself goes no further.
 */
#include "platform/ui/event_trigger.hpp"

#include <utility>

namespace kelvorin::platform::ui {

// Appends without merging: two calls with one type give two entries, run in the order added.
void EventTrigger::Add(EventTriggerType type, Event<>::Listener listener) {
  Entry& entry = triggers.emplace_back();
  entry.eventID = type;
  entry.callback.AddListener(std::move(listener));
}

void EventTrigger::OnPointerDown(PointerEvent&) {
  Run(EventTriggerType::PointerDown);
}
void EventTrigger::OnPointerUp(PointerEvent&) {
  Run(EventTriggerType::PointerUp);
}
void EventTrigger::OnPointerClick(PointerEvent&) {
  Run(EventTriggerType::PointerClick);
}

void EventTrigger::Run(EventTriggerType type) {
  // A callback may destroy this node: stop once it is gone.
  core::Handle<EventTrigger> self(this);
  for (size_t i = 0; i < triggers.size() && self; ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke();
}

}  // namespace kelvorin::platform::ui

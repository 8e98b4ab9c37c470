#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/pointer.hpp"

namespace kelvorin::platform::ui {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick };

/// A pointer-event hook: runs the callbacks of its entries when its node receives the pointer events they
/// name, beside every other handler on the node (a button on the same node still gets its press and
/// click). The events arrive as the event system sends them: down at the press, up to the pressed node
/// wherever the pointer is released, click only for a release over the pressed node. Interactable or not,
/// the entries run while the hook is active and enabled.
class EventTrigger final : public core::Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    Event<> callback;
  };

  /// Entries run in order; several may name the same event. Callbacks must not add entries.
  std::vector<Entry> triggers;

  /// Adds an entry for `type` running `listener`.
  void Add(EventTriggerType type, Event<>::Listener listener);

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;

 private:
  void Run(EventTriggerType type);
};

}  // namespace kelvorin::platform::ui

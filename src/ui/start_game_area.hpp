#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/pointer.hpp"

namespace kelvorin::ui {

class MenuUI;

/// The play area under the menu: a press that slides past the drag threshold asks the menu to start a
/// run (MenuUI::StartGame). The pointer stays down, so the same finger steers the cannon from then on.
/// Its node needs a graphic that takes pointer hits (a transparent image over the field).
class StartGameArea : public platform::core::Component,
                      public platform::ui::IPointerDownHandler,
                      public platform::ui::IBeginDragHandler,
                      public platform::ui::IDragHandler {
 public:
  platform::core::Handle<ui::MenuUI> MenuUI;

  void OnPointerDown(platform::ui::PointerEvent& event) override;
  void OnBeginDrag(platform::ui::PointerEvent& event) override;
  void OnDrag(platform::ui::PointerEvent& event) override;
};

}  // namespace kelvorin::ui

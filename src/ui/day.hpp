#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/image.hpp"

namespace kelvorin::ui {

/// One cell of the seven-day reward calendar. The calendar paints it; it has no behaviour of its own.
class Day : public platform::core::Component {
 public:
  // Scene-editor fields.
  /// The day's number as laid out (not used by the logic).
  int32_t Id = 0;
  /// The cell's background, tinted normal or focused.
  platform::core::Handle<platform::ui::Image> Background;
  /// The tick shown on days already taken.
  platform::core::Handle<platform::core::Node> GoDone;
  /// The glow around the focused day.
  platform::core::Handle<platform::core::Node> Flash;
  /// Days 4–7: the premium cannon's picture, shown while that cannon is not owned.
  platform::core::Handle<platform::core::Node> GoCannon;
  /// Days 4–7: the coin picture, shown once that cannon is owned.
  platform::core::Handle<platform::core::Node> GoCoin;
};

}  // namespace kelvorin::ui

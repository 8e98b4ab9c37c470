#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::ui {

/// One daily mission's row: its progress bar with "value/target", or the finished mark, and its collect
/// button, bright while the mission is finished and black and dimmed until then.
class MissionItem : public platform::core::Component {
 public:
  /// Fader alpha of a collect button that can be pressed, and of one that cannot.
  static constexpr float AlphaReady = 1.f;
  static constexpr float AlphaDimmed = 0.6f;

  // Scene-editor fields.
  /// Has a text child that shows the reward, an image, and a fader (a group on its node) that dims it.
  platform::core::Handle<platform::ui::Button> ButtonCollect;
  /// "value/target", for example 120/500.
  platform::core::Handle<platform::ui::Text> TextValue;
  /// Progress 0–1.
  platform::core::Handle<platform::ui::Slider> Slider;
  /// The mark of a finished mission.
  platform::core::Handle<platform::core::Node> Complete;
  /// A mark the logic always hides.
  platform::core::Handle<platform::core::Node> GoDone;
  /// The mission's target.
  int32_t NeedValue = 1;

  /// Draws the mission at `value` of NeedValue; `isDone` (collected today) hides the collect button.
  void SetValue(int32_t value, bool isDone);

  /// The collect button's fader; nullptr without a button.
  platform::ui::CanvasGroup* Fader() const;
  /// Whether the collect button is bright (the mission is finished).
  bool Ready() const;
};

}  // namespace kelvorin::ui

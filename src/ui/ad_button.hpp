#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

namespace kelvorin::ui {

/// The decoration of a button that plays a rewarded video: a loading ring around the video icon that
/// turns once every 2 s for as long as it lives.
class AdButton : public platform::core::Component {
 public:
  platform::core::Handle<platform::ui::Button> Button;
  /// The ring that turns.
  platform::core::Handle<platform::ui::Image> Load;
  platform::core::Handle<platform::ui::Image> Icon;

  void OnStart() override;

  /// The ring's turn, while it runs.
  platform::tween::Tween Turn() const { return _turn; }

 private:
  platform::tween::Tween _turn;
};

/// Seconds per full turn of the ring.
inline constexpr float AdRingTurnTime = 2.f;

}  // namespace kelvorin::ui

#pragma once

#include "base/base_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::base {

/// Base of the play stage's two panels. Up to three parts: a top strip and a bottom strip that slide in
/// from beyond the screen's edges, and a centre block that fades in. Open and Close animate over 0.3 s
/// of scaled game time; Close deactivates the panel when the top strip is out.
class GameState : public BaseController {
 public:
  /// Each optional. Center must carry a CanvasGroup.
  platform::core::Handle<platform::ui::RectTransform> Top;
  platform::core::Handle<platform::ui::RectTransform> Bottom;
  platform::core::Handle<platform::ui::RectTransform> Center;

  /// The play controller, looked up by type the first time (and again once the cached one is gone);
  /// nullptr while the play stage is not loaded.
  static gameplay::PlayController* PlayController();

  /// Moves the parts into their closed layout (does not record CurrentParrent).
  void OnStart() override;
  /// Brings the panel in from wherever its parts are.
  virtual void Open();
  /// Takes the panel out; it deactivates 0.3 s later unless it is opened again first.
  virtual void Close();

 protected:
  static platform::core::Handle<gameplay::PlayController> _playController;

  platform::core::Vec2 _topPos;
  platform::core::Vec2 _bottomPos;
  float _timeM = 0.3f;
  platform::tween::Tween _tweenTop;
  platform::tween::Tween _tweenBot;
  platform::tween::Tween _tweenCenter;

 private:
  platform::ui::CanvasGroup* CenterGroup() const;
  void StopTweens();
};

}  // namespace kelvorin::base

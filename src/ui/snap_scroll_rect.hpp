#pragma once

#include <cstdint>
#include <functional>

#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/scroll_rect.hpp"

namespace kelvorin::ui {

/// A simple page-snapping scroll area of five pages, for layouts that want one. Idle: no screen places one
/// (the shop's carousel snaps on its own). Its content is five pages wide; page 0 shows with the content's
/// anchored x at 0 and page −4 with it four pages to the left.
/// A drag of more than 30 design units moves one page on (or to the nearest page if that is further);
/// a shorter one snaps back; at the release the content slides to its page over 0.3 s of game time.
class SnapScrollRect : public platform::ui::ScrollRect {
 private:
  std::function<void()> _callBack;

 public:
  /// The current page: 0 down to −4.
  int32_t Index = 0;
  /// The content's anchored position when the drag began.
  platform::core::Vec2 oldAnchored;

 private:
  platform::tween::Tween _tween;

 public:
  static constexpr int32_t Pages = 5;
  /// Design units a drag must exceed to change the page.
  static constexpr float DragThreshold = 30.f;

  /// Jumps to page `index` at once and notifies.
  void SetIndex(int32_t index);
  /// The notification after every snap and SetIndex.
  void SetEndCallBack(std::function<void()> callBack);

  void OnBeginDrag(platform::ui::PointerEvent& event) override;
  void OnEndDrag(platform::ui::PointerEvent& event) override;
  void OnDestroy() override;
};

}  // namespace kelvorin::ui

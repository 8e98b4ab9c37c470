/*
 * Remembers where a drag began and, at its release, turns the distance moved into a page index and
 * a slide to that page. Index runs downwards from 0 because the content moves left, to negative x,
 * to show later pages. The callback runs when the slide starts, not when it ends.
 */
#include "ui/snap_scroll_rect.hpp"

#include <cmath>

#include "platform/math/mathf.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_tweens.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace pui = platform::ui;
namespace Mathf = platform::core::Mathf;

void SnapScrollRect::SetEndCallBack(std::function<void()> callBack) {
  _callBack = std::move(callBack);
}

void SnapScrollRect::OnBeginDrag(pui::PointerEvent& event) {
  pui::ScrollRect::OnBeginDrag(event);
  if (pui::RectTransform* content = Content.Get()) oldAnchored = content->AnchoredPosition();
}

void SnapScrollRect::OnEndDrag(pui::PointerEvent& event) {
  pui::ScrollRect::OnEndDrag(event);
  pui::RectTransform* content = Content.Get();
  if (!content) return;
  // The snap alone moves the content from here on.
  StopMovement();
  const int32_t page = Mathf::SaturateToInt(content->Width()) / Pages;
  const float x = content->AnchoredPosition().x;
  const float d = oldAnchored.x - x;
  // A content narrower than five units has no pages to snap to; it keeps its page.
  const int32_t nearest = page > 0 ? Mathf::RoundToInt(x / (float)page) : Index;
  if (d > DragThreshold) {
    Index -= 1;
    // With pages 1000 wide, a drag from 0 to -1700 first makes Index -1; the nearest page is -2,
    // and the smaller of the two wins, so a long drag can pass several pages.
    Index = Mathf::Min(nearest, Index);
  } else if (d < -DragThreshold) {
    Index += 1;
    Index = Mathf::Max(nearest, Index);
  }
  Index = Mathf::Clamp(Index, -(Pages - 1), 0);
  // A slide still running from an earlier release would pull x towards its old page, so it is
  // stopped first.
  _tween.Kill();
  _tween = pui::AnchorPosX(content, (float)(page * Index), 0.3f);
  if (_callBack) _callBack();
}

void SnapScrollRect::SetIndex(int32_t index) {
  Index = index;
  if (pui::RectTransform* content = Content.Get()) {
    const core::Vec2 position = content->AnchoredPosition();
    content->SetAnchoredPosition({content->Width() * (float)index / (float)Pages, position.y});
  }
  if (_callBack) _callBack();
}

void SnapScrollRect::OnDestroy() {
  _tween.Kill();
}

}  // namespace kelvorin::ui

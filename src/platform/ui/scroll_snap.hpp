#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/pointer.hpp"

namespace kelvorin::platform::ui {

class RectTransform;
class ScrollRect;

/// A horizontal carousel that settles on whole pages. It works with the ScrollRect on the same node (its
/// inner scroll area): the pages are the children of that area's content, laid side by side one page width
/// apart (PageStep viewport widths), each as wide as the viewport; page i sits in view when the content's
/// anchored x is −i × PageWidth().
///
/// Dragging moves the content freely. At the release a fast swipe (release speed at least
/// SwipeVelocityThreshold design units per second, towards a page) moves one page on from the page the
/// drag started on; a slower drag settles on the nearest page. Settling and GoToScreen move the content
/// there by lerping its x with factor TransitionSpeed × Δt each frame (real time unless UseTimeScale), in
/// the per-frame step, until it is within 0.1 unit.
///
/// Events: OnSelectionChangeStartEvent when a change begins (a drag starts or GoToScreen moves);
/// OnSelectionPageChangedEvent(page) whenever the current page index changes (while dragging it follows
/// the page nearest to the view); OnSelectionChangeEndEvent(page) when the content has settled. The inner
/// area's OnValueChanged runs whenever the content moves.
class ScrollSnap final : public core::Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  /// The page shown at start (unless SetCurrentPage chose one before).
  int StartingScreen = 0;
  /// Distance between pages in viewport widths.
  float PageStep = 1.f;
  /// How fast a page change eases in: each frame the content covers TransitionSpeed × the frame delta (in
  /// seconds) of the rest of the way, and snaps when within 0.1 design units.
  float TransitionSpeed = 7.5f;
  bool UseFastSwipe = true;
  /// Design units per second.
  float SwipeVelocityThreshold = 200.f;
  bool UseTimeScale = false;

  Event<> OnSelectionChangeStartEvent;
  Event<int> OnSelectionPageChangedEvent;
  Event<int> OnSelectionChangeEndEvent;

  ScrollRect* ScrollArea() const;
  RectTransform* Content() const;
  /// The pages: the content's children, in order.
  int PageCount() const;
  core::Node* Page(int index) const;
  /// Design units between page origins.
  float PageWidth() const;
  int CurrentPage() const { return _currentPage; }
  core::Node* CurrentPageObject() const { return Page(_currentPage); }
  /// Whether the content is moving towards a page.
  bool IsSettling() const { return _lerp; }

  /// Makes `page` (clamped to the pages) current at once and lays the pages out again with the content on
  /// it. Runs OnSelectionPageChangedEvent if the index changed; no start or end event.
  void SetCurrentPage(int page);
  /// Lays the pages out side by side and puts the content on the current page, at once.
  void UpdateLayout();
  /// Moves to `page` (ignored outside the pages): start event, page-changed event, lerp, end event.
  void GoToScreen(int page);
  void NextScreen();
  void PreviousScreen();

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  /// The content's anchored x for a page.
  float PagePosition(int page) const;
  /// The page nearest to a content position.
  int PageForPosition(float x) const;
  void SetPageIndex(int page);
  void BeginChange();
  void SettleOn(int page);

  int _currentPage = 0;
  bool _lerp = false;
  float _lerpTarget = 0.f;
  bool _changing = false;
  bool _dragging = false;
  int _dragStartPage = 0;
  /// SetCurrentPage ran before the start step, which then keeps that page instead of StartingScreen.
  bool _pageChosen = false;
};

}  // namespace kelvorin::platform::ui

/*
 * Turns drags, swipes and calls into a target page and moves the ScrollRect's content to it. An
 * animated change runs through BeginChange, SetPageIndex and a lerp target, after which OnUpdate
 * eases the content along and raises the end event on arrival. SetCurrentPage and UpdateLayout
 * skip the lerp and place the content directly. The ScrollRect moves the same content, so its
 * velocity is cleared when a page change or layout takes over.
 */
#include "platform/ui/scroll_snap.hpp"

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"

namespace kelvorin::platform::ui {

namespace Mathf = core::Mathf;

ScrollRect* ScrollSnap::ScrollArea() const {
  return GetNode()->GetComponent<ScrollRect>();
}

RectTransform* ScrollSnap::Content() const {
  ScrollRect* area = ScrollArea();
  return area ? area->Content.Get() : nullptr;
}

int ScrollSnap::PageCount() const {
  RectTransform* content = Content();
  return content ? (int)content->GetNode()->ChildCount() : 0;
}

core::Node* ScrollSnap::Page(int index) const {
  RectTransform* content = Content();
  if (!content || index < 0) return nullptr;
  return content->GetNode()->Child((size_t)index);
}

float ScrollSnap::PageWidth() const {
  ScrollRect* area = ScrollArea();
  RectTransform* view = area ? area->ViewRect() : nullptr;
  return view ? view->Width() * PageStep : 0.f;
}

float ScrollSnap::PagePosition(int page) const {
  return -(float)page * PageWidth();
}

int ScrollSnap::PageForPosition(float x) const {
  float width = PageWidth();
  int count = PageCount();
  if (width <= 0.f || count == 0) return 0;
  // With pages 500 apart, x = −760 gives 1.52 and so page 2. The clamp covers content dragged past
  // either end.
  return Mathf::Clamp(Mathf::RoundToInt(-x / width), 0, count - 1);
}

void ScrollSnap::SetPageIndex(int page) {
  if (page == _currentPage) return;
  _currentPage = page;
  OnSelectionPageChangedEvent.Invoke(page);
}

void ScrollSnap::BeginChange() {
  // The flag stays set while the content settles, so a drag that interrupts a running lerp raises
  // no second start event.
  if (_changing) return;
  _changing = true;
  OnSelectionChangeStartEvent.Invoke();
}

void ScrollSnap::UpdateLayout() {
  ScrollRect* area = ScrollArea();
  RectTransform* content = Content();
  RectTransform* view = area ? area->ViewRect() : nullptr;
  if (!content || !view) return;
  _lerp = false;
  float viewWidth = view->Width();
  float step = PageWidth();
  int count = PageCount();
  for (int i = 0; i < count; ++i) {
    RectTransform* page = Page(i)->GetComponent<RectTransform>();
    if (!page) continue;
    // Left anchors and pivot make x a distance from the content's left edge, while the vertical
    // values are kept.
    page->SetAnchors({0.f, page->AnchorMin().y}, {0.f, page->AnchorMax().y});
    page->SetPivot({0.f, page->Pivot().y});
    page->SetSizeDelta({viewWidth, page->SizeDelta().y});
    page->SetAnchoredPosition({(float)i * step, page->AnchoredPosition().y});
  }
  content->SetAnchors({0.f, content->AnchorMin().y}, {0.f, content->AnchorMax().y});
  content->SetPivot({0.f, content->Pivot().y});
  // Three pages with a 500-wide view and PageStep 1.2 need 2 × 600 + 500 = 1700.
  float width = count > 0 ? (float)(count - 1) * step + viewWidth : viewWidth;
  content->SetSizeDelta({width, content->SizeDelta().y});
  _currentPage = count > 0 ? Mathf::Clamp(_currentPage, 0, count - 1) : 0;
  content->SetAnchoredPosition({PagePosition(_currentPage), content->AnchoredPosition().y});
  area->StopMovement();
}

void ScrollSnap::SetCurrentPage(int page) {
  int count = PageCount();
  page = count > 0 ? Mathf::Clamp(page, 0, count - 1) : 0;
  // Compared before the assignment, while the event waits until the layout is done, so listeners
  // find the content already on the new page.
  bool changed = page != _currentPage;
  _currentPage = page;
  _pageChosen = true;
  UpdateLayout();
  _changing = false;
  if (changed) OnSelectionPageChangedEvent.Invoke(page);
}

void ScrollSnap::GoToScreen(int page) {
  if (page < 0 || page >= PageCount()) return;
  // Must precede SetPageIndex to keep the start event ahead of the page-changed event.
  BeginChange();
  SetPageIndex(page);
  _lerpTarget = PagePosition(page);
  _lerp = true;
  if (ScrollRect* area = ScrollArea()) area->StopMovement();
}

void ScrollSnap::NextScreen() {
  if (_currentPage + 1 < PageCount()) GoToScreen(_currentPage + 1);
}

void ScrollSnap::PreviousScreen() {
  if (_currentPage > 0) GoToScreen(_currentPage - 1);
}

void ScrollSnap::OnStart() {
  if (!ScrollArea() || !Content())
    log::Once(log::Level::Error, "scroll-snap-area",
              "ScrollSnap on '" + GetNode()->Name + "' has no ScrollRect with content on its node");
  // UpdateLayout clamps StartingScreen to the existing pages, and no page event is raised for it.
  if (!_pageChosen) _currentPage = StartingScreen;
  UpdateLayout();
}

void ScrollSnap::OnDisable() {
  _dragging = false;
  if (_lerp) {
    // Lands at once so that a carousel shown again is not caught half-way.
    if (RectTransform* content = Content())
      content->SetAnchoredPosition({_lerpTarget, content->AnchoredPosition().y});
    _lerp = false;
  }
  _changing = false;
}

void ScrollSnap::OnBeginDrag(PointerEvent&) {
  _dragging = true;
  _lerp = false;
  // OnDrag keeps changing _currentPage, so the swipe needs its own record of where the drag began.
  _dragStartPage = _currentPage;
  BeginChange();
}

void ScrollSnap::OnDrag(PointerEvent&) {
  _lerp = false;
  if (RectTransform* content = Content()) SetPageIndex(PageForPosition(content->AnchoredPosition().x));
}

void ScrollSnap::OnEndDrag(PointerEvent&) {
  _dragging = false;
  RectTransform* content = Content();
  ScrollRect* area = ScrollArea();
  if (!content || !area || PageCount() == 0) return;
  float x = content->AnchoredPosition().x;
  int target = PageForPosition(x);
  float speed = area->Velocity().x;
  if (UseFastSwipe && Mathf::Abs(speed) >= SwipeVelocityThreshold) {
    // Content moving left (negative speed) brings the next page in.
    int direction = speed < 0.f ? 1 : -1;
    int swiped = Mathf::Clamp(_dragStartPage + direction, 0, PageCount() - 1);
    // Keeps whichever page lies further in the swipe's direction: from page 1, a drag that already
    // reached page 3 stays at 3, although the swipe alone gives 2.
    target = direction > 0 ? Mathf::Max(target, swiped) : Mathf::Min(target, swiped);
  }
  area->StopMovement();
  SettleOn(target);
}

void ScrollSnap::SettleOn(int page) {
  SetPageIndex(page);
  _lerpTarget = PagePosition(page);
  _lerp = true;
}

void ScrollSnap::OnUpdate() {
  if (!_lerp) return;
  RectTransform* content = Content();
  if (!content) {
    _lerp = false;
    return;
  }
  if (ScrollRect* area = ScrollArea()) area->StopMovement();
  float dt = UseTimeScale ? time::Time::deltaTime() : time::Time::unscaledDeltaTime();
  core::Vec2 position = content->AnchoredPosition();
  float x = Mathf::Lerp(position.x, _lerpTarget, TransitionSpeed * dt);
  // The lerp covers just a share of the rest, 7.5 / 60 = 0.125 at 60 frames per second, so this
  // snap is what brings about the exact equality tested below.
  if (Mathf::Abs(x - _lerpTarget) < 0.1f) x = _lerpTarget;
  content->SetAnchoredPosition({x, position.y});
  if (x == _lerpTarget) {
    // Both flags are cleared before the event, so a listener can call GoToScreen and its new lerp
    // survives.
    _lerp = false;
    _changing = false;
    OnSelectionChangeEndEvent.Invoke(_currentPage);
  }
}

}  // namespace kelvorin::platform::ui

/*
 * Exercises a paged carousel in which a scroll area moves the content and a snap component brings
 * it to rest on a page. The fixture builds five pages and logs the snap's events and the scroll
 * position's changes, then tests change page from code or drag with the pointer, run frames until
 * the movement ends, and compare the logs and the content's offset. At rest on page p the content
 * lies at -600 × p. Drags are stepped frame by frame because their speed decides the outcome as
 * well as their length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/button.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/scroll_snap.hpp"
#include "platform/ui_fixture.hpp"

namespace kelvorin::platform::ui {
namespace {

using core::Vec2;
using testing::UiTest;

/// A 600×400 carousel in the middle of the canvas (design x 60–660, y 440–840) with five pages.
class UiScrollTest : public UiTest {
 protected:
  // Calls the base first, since the carousel needs the canvas and the input hook made there.
  void SetUp() override {
    UiTest::SetUp();
    RectTransform* view = MakeBox("PageSnap", nullptr, {360, 640}, {600, 400});
    view->GetNode()->AddComponent<RectMask>();
    RectTransform* content = CreateRect("Content", view->GetNode());
    content->SetAnchors({0, 0}, {0, 1});
    // Content and pages start with no width, so the widths seen in the tests come from the snap's
    // own layout.
    content->SetSizeDelta({0, 0});
    for (int i = 0; i < 5; ++i) {
      RectTransform* page = CreateRect("Page" + std::to_string(i), content->GetNode());
      page->SetAnchors({0, 0}, {0, 1});
      page->SetSizeDelta({0, 0});
    }
    area = view->GetNode()->AddComponent<ScrollRect>();
    area->Content = content;
    area->Vertical = false;
    snap = view->GetNode()->AddComponent<ScrollSnap>();
    // The handlers write into one log, so tests can check the order of start, page and end as well
    // as their presence.
    snap->OnSelectionChangeStartEvent.AddListener([this] { log.push_back("start"); });
    snap->OnSelectionPageChangedEvent.AddListener(
        [this](int p) { log.push_back("page " + std::to_string(p)); });
    snap->OnSelectionChangeEndEvent.AddListener([this](int p) { log.push_back("end " + std::to_string(p)); });
    area->OnValueChanged.AddListener([this](Vec2 v) { moves.push_back(v.x); });
    // Runs a first frame so that the setup's own movement is reported now and cleared below; tests
    // then count only the moves they cause.
    Frame();
    moves.clear();
    // The local variable hides the member of the same name, hence the explicit this.
    this->content = content;
  }

  float ContentX() const { return content->AnchoredPosition().x; }
  // The cap of 300 frames, five seconds, keeps a snap that never settles from hanging the test;
  // the checks after it fail instead. The extra frame leaves time for the last move to be
  // reported.
  void FramesUntilSettled() {
    for (int i = 0; i < 300 && snap->IsSettling(); ++i) Frame();
    Frame();
  }
  /// Drags from the middle of the carousel by `dx` in steps of `step` design pixels per frame.
  void Drag(float dx, float step) {
    Vec2 at{360, 640};
    Press(at);
    float moved = 0.f;
    while (moved < std::abs(dx)) {
      // The last step is cut short so the pointer ends exactly dx away, even when dx isn't a
      // multiple of the step.
      moved = std::min(moved + step, std::abs(dx));
      MoveTo({at.x + (dx < 0 ? -moved : moved), at.y});
    }
    Release();
  }

  ScrollRect* area = nullptr;
  ScrollSnap* snap = nullptr;
  RectTransform* content = nullptr;
  std::vector<std::string> log;
  std::vector<float> moves;
};

TEST_F(UiScrollTest, PagesAreLaidOutOnePageApart) {
  EXPECT_EQ(snap->PageCount(), 5);
  EXPECT_FLOAT_EQ(snap->PageWidth(), 600.f);
  EXPECT_FLOAT_EQ(content->Width(), 3000.f);
  for (int i = 0; i < 5; ++i) {
    RectTransform* page = snap->Page(i)->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(page->AnchoredPosition().x, 600.f * (float)i);
    EXPECT_FLOAT_EQ(page->Width(), 600.f);
    EXPECT_FLOAT_EQ(page->Height(), 400.f);
  }
  EXPECT_EQ(snap->CurrentPage(), 0);
  // The centred page's centre sits on the view's centre: content x + page x + width / 2 = 0.
  EXPECT_FLOAT_EQ(content->GetNode()->LocalPosition().x + snap->Page(0)->LocalPosition().x + 300.f, 0.f);
}

TEST_F(UiScrollTest, SettingThePageLaysOutAtOnce) {
  // A jump from code raises only the page event: no start or end, as nothing is animated.
  snap->SetCurrentPage(3);
  EXPECT_EQ(snap->CurrentPage(), 3);
  EXPECT_EQ(snap->CurrentPageObject(), snap->Page(3));
  EXPECT_FLOAT_EQ(ContentX(), -1800.f);
  EXPECT_EQ(log, (std::vector<std::string>{"page 3"}));
  Frame();
  ASSERT_EQ(moves.size(), 1u);
  // The position is a fraction of the scrollable distance, 3000 - 600 = 2400, so 1800 gives 0.75.
  EXPECT_FLOAT_EQ(moves[0], 0.75f);
  Frame();
  EXPECT_EQ(moves.size(), 1u);  // nothing moved since
  // A page beyond the last is clamped to the last one, while GoToScreen ignores such a number.
  snap->SetCurrentPage(99);
  EXPECT_EQ(snap->CurrentPage(), 4);
}

TEST_F(UiScrollTest, NextAndPreviousMoveWithStartAndEndEvents) {
  snap->NextScreen();
  // The current page changes as soon as the move begins, not when the content arrives.
  EXPECT_EQ(snap->CurrentPage(), 1);
  FramesUntilSettled();
  EXPECT_FLOAT_EQ(ContentX(), -600.f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "page 1", "end 1"}));
  EXPECT_GT(moves.size(), 3u);  // every frame of the move reported
  EXPECT_FLOAT_EQ(moves.back(), 0.25f);

  log.clear();
  snap->PreviousScreen();
  snap->PreviousScreen();  // already heading for the first page: ignored below 0
  FramesUntilSettled();
  EXPECT_EQ(log, (std::vector<std::string>{"start", "page 0", "end 0"}));
  snap->GoToScreen(7);
  EXPECT_FALSE(snap->IsSettling());
}

TEST_F(UiScrollTest, SlowDragSettlesOnTheNearestPage) {
  // Half a page, 300 pixels, is the dividing line. From page 0 a drag of 200 falls back and one of
  // 400 moves on; from page 2 at -1200, a drag of 500 to the right ends nearest to page 1.
  struct Case {
    float dx;
    int page;
  };
  // Each drag starts where the previous one settled; a drag counts from where it crossed the threshold.
  const Case cases[] = {{-200, 0}, {-400, 1}, {-250, 1}, {-400, 2}, {500, 1}};
  for (const Case& c : cases) {
    log.clear();
    int before = snap->CurrentPage();
    // The longer drags end outside the view, which reaches x 660 at most on the right; the drag
    // goes on there because the press began inside it.
    Drag(c.dx, 2.f);  // 120 design pixels per second: slow
    FramesUntilSettled();
    EXPECT_EQ(snap->CurrentPage(), c.page) << c.dx;
    EXPECT_FLOAT_EQ(ContentX(), -600.f * (float)c.page) << c.dx;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log.back(), "end " + std::to_string(c.page));
    // A page event is required only if the page changed; a drag that falls back still has to
    // report start and end.
    if (c.page != before) {
      EXPECT_NE(std::find(log.begin(), log.end(), "page " + std::to_string(c.page)), log.end());
    }
  }
}

TEST_F(UiScrollTest, FastSwipeMovesOnePage) {
  // 60 pixels are a tenth of a page, far too short to settle on the next one by distance, so the
  // speed alone turns the page.
  Drag(-60, 20.f);  // 1200 design pixels per second
  FramesUntilSettled();
  EXPECT_EQ(snap->CurrentPage(), 1);
  Drag(60, 20.f);
  FramesUntilSettled();
  EXPECT_EQ(snap->CurrentPage(), 0);
  Drag(80, 20.f);  // past the first page: stays, springing back
  FramesUntilSettled();
  EXPECT_EQ(snap->CurrentPage(), 0);
  EXPECT_NEAR(ContentX(), 0.f, 0.1f);
  // Jumps to the last page to try the same swipe at the other end, where there is no page left to
  // move to.
  snap->SetCurrentPage(4);
  Drag(-80, 20.f);
  FramesUntilSettled();
  EXPECT_EQ(snap->CurrentPage(), 4);
  EXPECT_NEAR(ContentX(), -2400.f, 0.1f);
}

TEST_F(UiScrollTest, DraggingFollowsThePointerAndRubberBandsAtTheEdges) {
  Press({360, 640});
  MoveTo({340, 640});  // past the drag threshold: the drag starts here
  MoveTo({300, 640});
  // The content follows from where the drag started, x 340, and not from the press at 360: 300 -
  // 340 = -40.
  EXPECT_FLOAT_EQ(ContentX(), -40.f);
  EXPECT_TRUE(area->IsDragging());
  MoveTo({560, 640});  // 180 past the first page's edge
  // Past the edge the content still moves with the pointer, but by less than the pointer does.
  EXPECT_GT(ContentX(), 0.f);
  EXPECT_LT(ContentX(), 180.f);
  Release();
  FramesUntilSettled();
  EXPECT_NEAR(ContentX(), 0.f, 0.1f);
}

TEST_F(UiScrollTest, DragOverAButtonOnAPageDoesNotClickIt) {
  // Sits at the middle of the view, where Drag presses, so the drag below starts on the button
  // itself.
  RectTransform* rect = MakeBox("Buy", snap->Page(0), {360, 640}, {200, 100});
  Button* button = rect->GetNode()->AddComponent<Button>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  // A plain tap has to click first; otherwise the unchanged count after the drag would prove
  // nothing.
  Tap({360, 640});
  EXPECT_EQ(clicks, 1);
  Drag(-300, 10.f);
  EXPECT_EQ(clicks, 1);
  FramesUntilSettled();
  EXPECT_EQ(snap->CurrentPage(), 1);
}

}  // namespace
}  // namespace kelvorin::platform::ui

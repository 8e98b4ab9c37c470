// The five-page snapping scroll area: which page a drag ends on, and its bounds.
#include <gtest/gtest.h>

#include "platform/tween/tween.hpp"
#include "platform/ui_fixture.hpp"
#include "ui/snap_scroll_rect.hpp"

namespace kelvorin::testing {
namespace {

namespace pui = platform::ui;
using platform::core::Vec2;

/// A 500-unit window on a content five pages (2500 units) wide.
class SnapScrollRectTest : public pui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Tweens are shared between tests, so a slide left over from an earlier one is dropped before
    // the hook that advances them with each frame is installed.
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    pui::RectTransform* view = MakeBox("SnapScrollRect", nullptr, {360, 640}, {500, 300});
    content = pui::CreateRect("Content", view->GetNode());
    // Anchor and pivot both sit on the left edge, so an anchored x of 0 shows the first page and
    // page n lies at -500 × n. Index counts the same way, from 0 down to -4.
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({2500, 300});
    snap = view->GetNode()->AddComponent<ui::SnapScrollRect>();
    snap->Content = content;
    snap->Vertical = false;
    snap->SetEndCallBack([this] { ++notified; });
    Frame();
  }
  void TearDown() override {
    platform::tween::Tweens::Clear();
    UiTest::TearDown();
  }

  /// A drag that begins with the content at `from` and ends with it at `to` (anchored x).
  void DragContent(float from, float to) {
    // Placed before OnBeginDrag, which keeps this position in oldAnchored as the start of the
    // drag.
    content->SetAnchoredPosition({from, 0});
    pui::PointerEvent event;
    event.Position = event.PressPosition = {360, 640};
    snap->OnBeginDrag(event);
    content->SetAnchoredPosition({to, 0});
    event.Position = {360 + (to - from), 640};
    snap->OnEndDrag(event);
  }
  float X() const { return content->AnchoredPosition().x; }

  ui::SnapScrollRect* snap = nullptr;
  pui::RectTransform* content = nullptr;
  int notified = 0;
};

TEST_F(SnapScrollRectTest, ADragOfMoreThanThirtyUnitsTurnsAPageAndTheNearestPageWinsALongerOne) {
  struct Case {
    const char* name;
    int32_t index;
    float from;
    float to;
    int32_t expected;
  };
  // Expected pages come from x / 500, rounded with halves going to the even page: -1700 gives
  // -3.4, so -3. If that is the page the drag began on and the move is over 30 units, it goes one
  // page further in the drag's direction: -1250 gives -2.5, rounds to -2, the start, and becomes
  // -3. Results are held between 0 and -4, so -2400 (-4.8) ends on -4.
  const Case cases[] = {
      {"exactly 30 to the left snaps back", 0, 0, -30, 0},
      {"31 to the left turns a page", 0, 0, -31, -1},
      {"exactly 30 to the right snaps back", -1, -500, -470, -1},
      {"31 to the right turns a page back", -1, -500, -469, 0},
      {"right from the first page stays", 0, 0, 31, 0},
      {"a long drag lands on the nearest page", -1, -500, -1700, -3},
      {"a half page rounds to the even page, and one page on is further", -2, -1000, -1250, -3},
      {"back a page and a half rounds to the even page", -2, -1000, -750, -1},
      {"beyond the last page stays on it", -4, -2000, -2400, -4},
      {"far beyond the first page stays on it", 0, 0, 1800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snap->Index = c.index;
    const int before = notified;
    DragContent(c.from, c.to);
    EXPECT_EQ(snap->Index, c.expected);
    EXPECT_EQ(snap->oldAnchored.x, c.from);
    EXPECT_EQ(notified, before + 1);
    Frame(30);  // the 0.3 s slide
    EXPECT_FLOAT_EQ(X(), 500.f * (float)c.expected);
  }
}

TEST_F(SnapScrollRectTest, SetIndexJumpsAtOnceAndNotifies) {
  // No frame runs before the checks, so the position has to be set directly and not by a slide.
  snap->SetIndex(-3);
  EXPECT_EQ(snap->Index, -3);
  EXPECT_FLOAT_EQ(X(), -1500.f);
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace kelvorin::testing

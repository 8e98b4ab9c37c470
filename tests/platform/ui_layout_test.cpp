/*
 * Checks where rectangles end up and how graphics are ordered and faded, with expected values
 * worked out by hand. Tests build small trees under the fixture's canvas, set anchors, pivots,
 * sizes or groups, and read back the node positions and rectangles that result. Local positions
 * run upwards from the parent's pivot, while design pixels run downwards from the top-left corner,
 * so the signs of y differ between checks. The last tests gather the canvas items to see the alpha
 * and order that drawing would use.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvas_pass.hpp"
#include "platform/ui/safe_area.hpp"
#include "platform/ui_fixture.hpp"

namespace kelvorin::platform::ui {
namespace {

using core::Vec2;
using testing::Box;
using testing::UiTest;

class UiLayoutTest : public UiTest {};

// Allows for rounding in values that were scaled or divided; tests whose numbers are exact compare
// with EXPECT_EQ instead. The label tells which case or step failed.
void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(UiLayoutTest, CanvasScalesByHeight) {
  // The scale is the screen height over 1280 and the width follows from it: 2400 / 1280 = 1.875,
  // and 1080 / 1.875 = 576. The height stays 1280 on every screen.
  struct Case {
    int w, h;
    float scale, width;
  };
  const Case cases[] = {
      {720, 1280, 1.f, 720.f},
      {1080, 1920, 1.5f, 720.f},
      {1080, 2400, 1.875f, 576.f},
      {1170, 2532, 1.978125f, 591.4692f},
  };
  RectTransform* full = CreateRect("Full", canvasRect->GetNode());
  full->Stretch();
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(canvasRect->Width(), c.width, 1e-3f) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(canvasRect->Height(), 1280.f);
    // A stretched child follows the canvas, and design pixels map onto the screen's pixels.
    EXPECT_NEAR(full->Width(), c.width, 1e-3f);
    // The bottom-right pixel of the screen maps to the bottom-right of the canvas, so 1080×2400
    // gives (576, 1280).
    ExpectVec(Canvas::ScreenToDesign({(float)c.w, (float)c.h}), {c.width, 1280.f}, "screen corner");
  }
}

TEST_F(UiLayoutTest, RectangleFollowsAnchorsPivotAndSize) {
  // The first row of vectors is the input, the second the expected result. Size is the anchor span
  // times the parent's size plus sizeDelta: for the top bar, 1 × 400 + 0 by 0 × 300 + 80. Local
  // position is measured from the parent's pivot: its anchors lie at y 150, and -10 from there
  // gives 140.
  struct Case {
    const char* name;
    Vec2 parentPivot, anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 size, local, offsetMin, offsetMax;
  };
  // Parent 400×300.
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {100, 50},
       {10, 20},
       {-40, -5},
       {60, 45}},
      {"bottom-left corner",
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {0, 0},
       {5, 5},
       {50, 50},
       {50, 50},
       {-195, -145},
       {5, 5},
       {55, 55}},
      {"stretched with margins",
       {0.5f, 0.5f},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {380, 290},
       {0, 0},
       {10, 5},
       {-10, -5}},
      {"top bar",
       {0.5f, 0.5f},
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {0, 80},
       {400, 80},
       {0, 140},
       {0, -90},
       {0, -10}},
      {"right-bottom pivot",
       {0.5f, 0.5f},
       {1, 0},
       {1, 0},
       {1, 0},
       {-10, 10},
       {60, 40},
       {60, 40},
       {190, -140},
       {-70, 10},
       {-10, 50}},
      {"parent pivot at its corner",
       {0, 0},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {20, 20},
       {20, 20},
       {200, 150},
       {-10, -10},
       {10, 10}},
  };
  for (const Case& c : cases) {
    RectTransform* parent = CreateRect("Parent", canvasRect->GetNode());
    parent->SetSizeDelta({400, 300});
    parent->SetPivot(c.parentPivot);
    RectTransform* child = CreateRect("Child", parent->GetNode());
    // Anchors and pivot come first, because the anchored position set below is the distance from
    // the anchors to the pivot.
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchored);
    ExpectVec(child->Size(), c.size, c.name);
    ExpectVec(child->GetNode()->LocalPosition().xy(), c.local, c.name);
    // Offsets run from each anchor to the matching corner. For the centred case, 10 - 0.5 × 100 =
    // -40 and 20 - 0.5 × 50 = -5 give the lower corner; adding the size gives (60, 45).
    ExpectVec(child->OffsetMin(), c.offsetMin, c.name);
    ExpectVec(child->OffsetMax(), c.offsetMax, c.name);
    core::Rect r = child->GetRect();
    // The rectangle is relative to the child's own pivot, so a centred 100×50 box starts at (-50,
    // -25).
    ExpectVec({r.x, r.y}, {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}, c.name);
    // Offsets written back give the same rectangle.
    RectTransform* copy = CreateRect("Copy", parent->GetNode());
    copy->SetAnchors(c.anchorMin, c.anchorMax);
    copy->SetPivot(c.pivot);
    // The way back: -40 and 60 give a width of 100, and the pivot halfway between them lies at 10,
    // the anchored x of the first case.
    copy->SetOffsetMin(c.offsetMin);
    copy->SetOffsetMax(c.offsetMax);
    ExpectVec(copy->Size(), c.size, c.name);
    ExpectVec(copy->AnchoredPosition(), c.anchored, c.name);
    // Removes this case's tree at once, so the next case starts from a fresh parent.
    core::Scene::Instance().DestroyImmediate(parent->GetNode());
  }
}

TEST_F(UiLayoutTest, ParentResizeLaysChildrenOutAtOnce) {
  RectTransform* panel = CreateRect("Panel", canvasRect->GetNode());
  panel->SetSizeDelta({400, 300});
  RectTransform* fill = CreateRect("Fill", panel->GetNode());
  fill->Stretch();
  RectTransform* corner = CreateRect("Corner", fill->GetNode());
  corner->SetAnchors({1, 1}, {1, 1});
  // Anchored to the top-right corner of a stretched child, so a resize of the panel has to pass
  // through two levels to reach this node.
  corner->SetAnchoredPosition({-10, -10});

  // The top-right corner is now (300, 250) from the centre, and the anchored (-10, -10) puts the
  // node at (290, 240).
  panel->SetSizeDelta({600, 500});
  // No read of the children in between: their nodes were moved by the resize itself.
  EXPECT_EQ(corner->GetNode()->LocalPosition().xy(), (Vec2{290, 240}));
  EXPECT_EQ(fill->Size(), (Vec2{600, 500}));
  EXPECT_EQ(corner->AnchoredPosition(), (Vec2{-10, -10}));

  Screen::SetSize(1080, 2400);  // the canvas narrows to 576
  RectTransform* wide = CreateRect("Wide", canvasRect->GetNode());
  wide->SetAnchors({0, 0.5f}, {1, 0.5f});
  // The extra 100 is the size delta a new rectangle starts with, added to the full width between
  // the anchors.
  EXPECT_NEAR(wide->Width(), 576.f + 100.f, 1e-3f);
}

TEST_F(UiLayoutTest, MovingTheNodeMovesTheAnchoredPosition) {
  RectTransform* parent = CreateRect("Parent", canvasRect->GetNode());
  parent->SetSizeDelta({400, 300});
  RectTransform* child = CreateRect("Child", parent->GetNode());
  child->SetAnchors({0, 0}, {0, 0});
  child->SetAnchoredPosition({30, 40});
  // The parent's bottom-left corner is at (-200, -150), so a node at (-100, -50) is (100, 100)
  // away from its anchor.
  child->GetNode()->SetLocalPosition({-100, -50, 0});
  EXPECT_EQ(child->AnchoredPosition(), (Vec2{100, 100}));
  // A new anchor keeps the anchored position and moves the node.
  child->SetAnchors({1, 1}, {1, 1});
  // From the top-right anchor at (200, 150), the kept (100, 100) leads to (300, 250).
  EXPECT_EQ(child->GetNode()->LocalPosition().xy(), (Vec2{300, 250}));
}

TEST_F(UiLayoutTest, ReparentingKeepsLocalValuesOrWorldPosition) {
  RectTransform* a = CreateRect("A", canvasRect->GetNode());
  a->SetSizeDelta({200, 200});
  RectTransform* b = CreateRect("B", canvasRect->GetNode());
  b->SetSizeDelta({400, 100});
  b->GetNode()->SetLocalPosition({100, 0, 0});
  RectTransform* item = CreateRect("Item", a->GetNode());
  item->SetAnchors({0, 0}, {0, 0});
  item->SetAnchoredPosition({10, 10});
  item->Sync();

  // Without keeping the world position, the anchored (10, 10) is held and applied to B's
  // bottom-left corner at (-200, -50), which gives (-190, -40).
  item->GetNode()->SetParent(b->GetNode(), false);
  EXPECT_EQ(item->AnchoredPosition(), (Vec2{10, 10}));
  EXPECT_EQ(item->GetNode()->LocalPosition().xy(), (Vec2{-190, -40}));

  core::Vec3 world = item->GetNode()->Position();
  // Keeping the world position does the reverse. The item is at (-90, -40) from the canvas centre,
  // and A's corner is at (-100, -100), so the anchored position becomes (10, 60).
  item->GetNode()->SetParent(a->GetNode(), true);
  EXPECT_EQ(item->GetNode()->Position(), world);
  EXPECT_EQ(item->AnchoredPosition(), (Vec2{10, 60}));
}

TEST_F(UiLayoutTest, ScreenRectAndCentreAreDesignPixelsFromTheTopLeft) {
  RectTransform* button = CreateRect("Button", canvasRect->GetNode());
  button->SetAnchors({0, 1}, {0, 1});
  button->SetPivot({0, 1});
  button->SetSizeDelta({100, 40});
  // Anchor and pivot are both top-left and y points up, so -30 is 30 pixels below the top edge.
  // The centre is then (20 + 50, 30 + 20).
  button->SetAnchoredPosition({20, -30});
  std::optional<core::Rect> r = button->ScreenRect();
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (core::Rect{20, 30, 100, 40}));
  EXPECT_EQ(*ScreenCenter(*button->GetNode()), (Vec2{70, 50}));

  // Scale and rotation up the chain count; the centre of a node without a rectangle is its position.
  RectTransform* holder = CreateRect("Holder", canvasRect->GetNode());
  holder->GetNode()->SetLocalScale({2, 2, 1});
  holder->GetNode()->SetLocalEulerAngles({0, 0, 90});
  RectTransform* icon = CreateRect("Icon", holder->GetNode());
  icon->SetSizeDelta({10, 30});
  // The holder doubles the offset to (100, 0) and turns it to (0, 100), which is 100 above the
  // canvas centre: design y 640 - 100 = 540.
  icon->SetAnchoredPosition({50, 0});
  ExpectVec(*ScreenCenter(*icon->GetNode()), {360, 540}, "rotated centre");
  r = icon->ScreenRect();
  // The 10×30 icon becomes 20×60 by scale, and the quarter turn swaps the sides of its bounding
  // box.
  ExpectVec({r->width, r->height}, {60, 20}, "rotated box");
  core::Node* plain = core::CreateNode("Plain", canvasRect->GetNode());
  // Half the canvas size left and up from the centre is the top-left corner, the origin of design
  // pixels.
  plain->SetLocalPosition({-360, 640, 0});
  EXPECT_EQ(*ScreenCenter(*plain), (Vec2{0, 0}));
  // A node with no canvas above it has no place on the screen, so the result is empty.
  EXPECT_FALSE(ScreenCenter(*core::CreateNode("Outside")));
}

TEST_F(UiLayoutTest, SafeAreaPanelSpansTheSafeArea) {
  Screen::SetSize(1080, 2400);
  // The arguments are top, bottom, left and right in screen pixels. They become fractions of the
  // screen: 30 / 1080 on the left, 60 / 2400 at the bottom and (2400 - 120) / 2400 at the top.
  Screen::SetSafeAreaInsets(120, 60, 30, 0);
  RectTransform* panel = CreateRect("SafePanel", canvasRect->GetNode());
  panel->GetNode()->AddComponent<SafeArea>();
  // No frame has run since the component was added, so it must fit the panel as soon as it joins
  // the node.
  ExpectVec(panel->AnchorMin(), {30.f / 1080.f, 60.f / 2400.f}, "min");
  ExpectVec(panel->AnchorMax(), {1.f, 2280.f / 2400.f}, "max");
  ExpectVec(panel->OffsetMin(), {0, 0}, "offsets");
  ExpectVec(panel->OffsetMax(), {0, 0}, "offsets");
  EXPECT_NEAR(panel->Height(), 1280.f * 2220.f / 2400.f, 1e-3f);
  // The design-pixel box starts below the notch: 120 px at 1.875 px per unit.
  EXPECT_NEAR(panel->ScreenRect()->y, 64.f, 1e-3f);

  Screen::SetSafeAreaInsets(0, 0, 0, 0);
  // For insets that change later, the panel is checked after a frame has run.
  Frame();
  ExpectVec(panel->AnchorMin(), {0, 0}, "reset");
  ExpectVec(panel->AnchorMax(), {1, 1}, "reset");
}

TEST_F(UiLayoutTest, GroupAlphaMultipliesDownTheTree) {
  RectTransform* outer = CreateRect("Outer", canvasRect->GetNode());
  CanvasGroup* outerGroup = outer->GetNode()->AddComponent<CanvasGroup>();
  outerGroup->Alpha = 0.5f;
  RectTransform* inner = CreateRect("Inner", outer->GetNode());
  CanvasGroup* innerGroup = inner->GetNode()->AddComponent<CanvasGroup>();
  innerGroup->Alpha = 0.4f;
  Box* outerBox = outer->GetNode()->AddComponent<Box>();
  Box* innerBox = inner->GetNode()->AddComponent<Box>();
  Box* leaf = CreateRect("Leaf", inner->GetNode())->GetNode()->AddComponent<Box>();

  // Looks the graphic up in the list collected for drawing. -1 can't be a real alpha, so a graphic
  // missing from the list fails the comparison.
  auto alphaOf = [](const Graphic* g) {
    std::vector<CanvasItem> items;
    CollectCanvasItems(items);
    for (const CanvasItem& item : items)
      if (item.Graphic == g) return item.Alpha;
    return -1.f;
  };
  EXPECT_FLOAT_EQ(alphaOf(outerBox), 0.5f);
  // A group also fades graphics on its own node: 0.5 × 0.4 = 0.2 for the inner box, and the same
  // for the leaf, which has no group itself.
  EXPECT_FLOAT_EQ(alphaOf(innerBox), 0.2f);
  EXPECT_FLOAT_EQ(alphaOf(leaf), 0.2f);
  EXPECT_FLOAT_EQ(EffectiveGroupState(*leaf->GetNode()).Alpha, 0.2f);

  // Cuts the chain above the inner group, leaving its own 0.4. Disabling the group instead removes
  // its factor and its cut, leaving the outer 0.5.
  innerGroup->IgnoreParentGroups = true;
  EXPECT_FLOAT_EQ(alphaOf(leaf), 0.4f);
  innerGroup->IgnoreParentGroups = false;
  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(alphaOf(leaf), 0.5f);
  // The drawn colour carries the graphic's own alpha and its tint too.
  leaf->Color = {1, 1, 1, 0.5f};
  leaf->SetTint({1, 1, 1, 0.5f});
  // Three factors of 0.5 multiply: the outer group, the graphic's colour and its tint.
  EXPECT_FLOAT_EQ(leaf->DrawColor(alphaOf(leaf)).a, 0.125f);
}

TEST_F(UiLayoutTest, DrawOrderIsDepthFirstAndCanvasesSortByOrder) {
  RectTransform* a = MakeBox("A", nullptr, {100, 100}, {10, 10});
  MakeBox("A1", a->GetNode(), {100, 100}, {10, 10});
  MakeBox("B", nullptr, {100, 100}, {10, 10});
  RectTransform* dialogRect = CreateRect("Dialogs", nullptr);
  Canvas* dialogs = dialogRect->GetNode()->AddComponent<Canvas>();
  dialogs->SortingOrder = 10;
  MakeBox("D", dialogRect->GetNode(), {100, 100}, {10, 10});
  // This canvas keeps the default order, the same as the fixture's, so the tie is settled by their
  // order in the scene and L comes after B.
  RectTransform* late = CreateRect("Late", nullptr);
  late->GetNode()->AddComponent<Canvas>();
  MakeBox("L", late->GetNode(), {100, 100}, {10, 10});

  auto order = [] {
    std::vector<CanvasItem> items;
    CollectCanvasItems(items);
    std::string names;
    for (const CanvasItem& item : items) names += item.Graphic->GetNode()->Name + " ";
    return names;
  };
  // D comes last although its canvas was made before Late, because a higher sorting order
  // outweighs the place in the scene.
  EXPECT_EQ(order(), "A A1 B L D ");
  // A1 moves with its parent, since a node's subtree is drawn right after it.
  a->SetAsLastSibling();
  EXPECT_EQ(order(), "B A A1 L D ");
  dialogs->SortingOrder = -1;
  EXPECT_EQ(order(), "D B A A1 L ");
  // An inactive node takes its children out of the list too, so A1 goes along with A.
  a->GetNode()->SetActive(false);
  EXPECT_EQ(order(), "D B L ");
}

}  // namespace
}  // namespace kelvorin::platform::ui

/*
 * Drives the base layer's sliding panel, number tween, singleton and factory helpers through
 * simulated frames. A panel test builds its parts with MakePanel, runs one Frame so that the start
 * step can park them out of sight, then calls Open or Close and reads heights and alpha after
 * RunFor. The hidden heights follow from the strip sizes, since a strip hides by moving outwards
 * by its own height. The later tests need no panel and call the static helpers directly.
 */
#include "base/base_controller.hpp"
#include "base/game_state.hpp"
#include "base/mono_singleton.hpp"
#include "game/shell_fixture.hpp"
#include "platform/core/templates.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::base {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;

class ShellPanelTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    canvas = pui::CreateRect("Canvas", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
  }

  /// A panel with a 100-high top strip at y 500, a 200-high bottom strip at y −400 and a centre group.
  GameState* MakePanel(bool withTop = true) {
    // The scope stays open until the return, so GameState is added and its part fields are filled
    // within one build.
    core::Scene::BuildScope scope;
    pui::RectTransform* root = pui::CreateRect("MenuUI", canvas->GetNode());
    root->Stretch();
    auto* panel = root->GetNode()->AddComponent<GameState>();
    // Without the strip, Top keeps its default value, which is the case the test of a panel
    // without Top depends on.
    if (withTop) {
      pui::RectTransform* top = pui::CreateRect("Top", root->GetNode());
      top->SetSizeDelta({720.f, 100.f});
      top->SetAnchoredPosition({0.f, 500.f});
      panel->Top = top;
    }
    pui::RectTransform* bottom = pui::CreateRect("Bottom", root->GetNode());
    bottom->SetSizeDelta({720.f, 200.f});
    bottom->SetAnchoredPosition({0.f, -400.f});
    panel->Bottom = bottom;
    pui::RectTransform* center = pui::CreateRect("Center", root->GetNode());
    // CenterAlpha reads this component without a null check, so the group must sit on the Center
    // node itself.
    center->GetNode()->AddComponent<pui::CanvasGroup>();
    panel->Center = center;
    return panel;
  }
  // Dereferences Top, so it must not be called on a panel made with withTop set to false.
  static float TopY(GameState* p) { return p->Top->GetNode()->LocalPosition().y; }
  static float BottomY(GameState* p) { return p->Bottom->GetNode()->LocalPosition().y; }
  static float CenterAlpha(GameState* p) {
    return p->Center->GetNode()->GetComponent<pui::CanvasGroup>()->Alpha;
  }

  pui::RectTransform* canvas = nullptr;
};

TEST_F(ShellPanelTest, StartHidesThePartsAndOpenBringsThemIn) {
  GameState* panel = MakePanel();
  // The start step hides the parts: the top goes to 500 + 100 = 600 and the bottom to −400 − 200 =
  // −600.
  Frame();
  EXPECT_FLOAT_EQ(TopY(panel), 600.f);
  EXPECT_FLOAT_EQ(BottomY(panel), -600.f);
  EXPECT_FLOAT_EQ(CenterAlpha(panel), 0.f);

  // Switched off by hand, so that the next check shows Open itself activating the node.
  panel->GetNode()->SetActive(false);
  panel->Open();
  EXPECT_TRUE(panel->GetNode()->ActiveSelf());
  // Halfway through the slide only bounds are checked; after 0.32 s in all the values must be
  // exact.
  RunFor(0.15f);
  EXPECT_LT(TopY(panel), 600.f);
  EXPECT_GT(TopY(panel), 500.f);
  RunFor(0.17f);
  EXPECT_FLOAT_EQ(TopY(panel), 500.f);
  EXPECT_FLOAT_EQ(BottomY(panel), -400.f);
  EXPECT_FLOAT_EQ(CenterAlpha(panel), 1.f);
  EXPECT_FLOAT_EQ(panel->Top->GetNode()->LocalPosition().x, 0.f);  // only heights move
}

TEST_F(ShellPanelTest, CloseRightAfterOpenTurnsBackAndDeactivatesAfterItsOwnSlide) {
  GameState* panel = MakePanel();
  Frame();
  panel->Open();
  // Stops the opening slide partway, so Close has to start from a height between 500 and 600.
  RunFor(0.1f);
  float turnedAt = TopY(panel);
  ASSERT_LT(turnedAt, 600.f);
  panel->Close();
  Frame();
  EXPECT_GT(TopY(panel), turnedAt);  // heading out again from where it was
  // Just over 0.25 s after Close the node must still be active, and about 0.07 s later it must be
  // off. Deactivation therefore waits for a full closing slide, not just for the 0.1 s spent
  // opening.
  RunFor(0.25f);
  EXPECT_TRUE(panel->GetNode()->ActiveSelf());
  RunFor(0.07f);
  EXPECT_FALSE(panel->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(TopY(panel), 600.f);
  EXPECT_FLOAT_EQ(BottomY(panel), -600.f);
  EXPECT_FLOAT_EQ(CenterAlpha(panel), 0.f);
}

TEST_F(ShellPanelTest, OpenDuringCloseOrTwiceEndsOpen) {
  GameState* panel = MakePanel();
  Frame();
  panel->Open();
  RunFor(0.4f);
  panel->Close();
  RunFor(0.2f);
  panel->Open();  // the pending deactivation never happens
  RunFor(0.1f);
  panel->Open();
  // Long enough for the first Close to have switched the node off if its deactivation were still
  // pending.
  RunFor(0.5f);
  EXPECT_TRUE(panel->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(TopY(panel), 500.f);
  EXPECT_FLOAT_EQ(CenterAlpha(panel), 1.f);
}

TEST_F(ShellPanelTest, APanelWithoutTopIsNeverDeactivatedByClose) {
  GameState* panel = MakePanel(false);
  Frame();
  panel->Open();
  RunFor(0.4f);
  panel->Close();
  // The bottom strip and the centre still reach their hidden values, so Close does run and only
  // the deactivation is left out.
  RunFor(0.5f);
  EXPECT_TRUE(panel->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(BottomY(panel), -600.f);
  EXPECT_FLOAT_EQ(CenterAlpha(panel), 0.f);
}

TEST_F(ShellPanelTest, TweenNumberCountsFromTheShownNumber) {
  auto* text = pui::CreateRect("Coins", canvas->GetNode())->GetNode()->AddComponent<pui::Text>();
  text->SetText("100");
  // This form reads its start value from the text. From 100 to 200 it is near 150 after 0.25 s and
  // done by 0.52 s.
  BaseController::TweenNumber(200, text);
  RunFor(0.25f);
  int halfway = std::stoi(text->GetText());
  EXPECT_GT(halfway, 140);  // linear: about 150
  EXPECT_LT(halfway, 160);
  RunFor(0.27f);
  EXPECT_EQ(text->GetText(), "200");

  // Here the start value and the duration are given, and the count runs downwards.
  BaseController::TweenNumber(7, 3, text, 1.f);
  RunFor(1.02f);
  EXPECT_EQ(text->GetText(), "3");

  // A text that shows no whole number cannot be counted from.
  text->SetText("1.5K");
  BaseController::TweenNumber(10, text);
  RunFor(0.6f);
  EXPECT_EQ(text->GetText(), "1.5K");
}

// The qualified name of this type is part of the node name expected below, so renaming or moving
// it changes that string.
struct Registry : Common::MonoSingleton<Registry> {};

TEST_F(ShellPanelTest, SingletonFindsOrMakesItsInstance) {
  Registry* made = Registry::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetNode()->Name, "Singleton of kelvorin::base::(anonymous namespace)::Registry");
  EXPECT_EQ(Registry::Instance(), made);
  // After the clear, Instance has to return the component placed by hand, not the earlier pointer
  // or a newly made node.
  core::Scene::Instance().Clear();
  Registry* placed = core::CreateNode("Placed")->AddComponent<Registry>();
  EXPECT_EQ(Registry::Instance(), placed);
}

TEST_F(ShellPanelTest, BaseFactoriesAndParentReset) {
  core::Templates::Register("Test/Thing", [](core::Node* parent) {
    core::Node* n = core::CreateNode("Thing", parent);
    n->AddComponent<BaseController>();
    return n;
  });
  BaseController* thing = BaseController::InstantiatePrefab<BaseController>("Test/Thing");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->GetNode()->Parent(), nullptr);
  EXPECT_EQ(BaseController::InstantiatePrefab("Test/Missing"), nullptr);

  // The node must be under Home before the frame runs, because the parent recorded there is the
  // one ResetParrent restores.
  core::Node* home = core::CreateNode("Home");
  thing->GetNode()->SetParent(home);
  Frame();  // the start step records the parent
  thing->GetNode()->SetParent(nullptr);
  thing->ResetParrent();
  EXPECT_EQ(thing->GetNode()->Parent(), home);

  // The sides differ, so the size check would catch a swapped width and height.
  platform::render::Sprites::Add("Test/Coin", platform::render::Image(40, 30, core::Color::White()));
  core::Node* strip = canvas->GetNode();
  pui::Image* image = BaseController::CreateImage("Test/Coin", strip);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetNode()->Parent(), strip);
  EXPECT_EQ(image->Rect()->Size(), (core::Vec2{40.f, 30.f}));
  EXPECT_EQ(image->GetNode()->LocalScale(), (core::Vec3{1.f, 1.f, 1.f}));
  // Templates are registered through static calls, so the entry is removed here rather than left
  // for later tests.
  core::Templates::Clear();
}

}  // namespace
}  // namespace kelvorin::base

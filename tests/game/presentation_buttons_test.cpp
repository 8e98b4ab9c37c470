#include <gtest/gtest.h>

#include <string>

#include "app/game_controller.hpp"
#include "base/data_resources.hpp"
#include "game/shell_fixture.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/addition_button.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/effect_button.hpp"
#include "presentation/flash_efffect.hpp"
#include "ui/ad_button.hpp"

namespace kelvorin::testing {
namespace {

namespace core = platform::core;
namespace pui = platform::ui;
using presentation::AdditionButton;
using presentation::AudioController;
using presentation::EffectButton;
using Type = AdditionButton::EFFECT_TYPE;
using RES = base::DATA_RESOURCES;

/// A canvas with one 300×110 button in its middle (design pixels (360, 640)), the audio controller on the
/// root's slot with a click clip, the two ripple templates, and a pointer routed in the input phase.
class ButtonEffectsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    pui::EventSystem::Reset();
    _savedInput = core::FrameRunner::Hooks().input;
    core::FrameRunner::Hooks().input = [this] { pui::EventSystem::Process(held, pointer); };
    platform::audio::AudioClips::Register(RES::AUDIO::EFFECT_CLICK, [] {
      platform::audio::Pcm pcm;
      pcm.Samples.assign(441, 0.1f);
      return pcm;
    });
    Audio = core::CreateNode("AudioController")->AddComponent<AudioController>();
    app::GameController::AudioController = Audio;
    for (const char* path : {RES::PREFAB::CIRCLE_BUTTON_EFFECT, RES::PREFAB::REC_BUTTON_EFFECT})
      core::Templates::Register(path, [path](core::Node* parent) {
        pui::RectTransform* rect =
            pui::CreateRect(path == RES::PREFAB::CIRCLE_BUTTON_EFFECT ? "Circle" : "Rec", parent);
        rect->GetNode()->AddComponent<pui::Image>()->RaycastTarget = false;
        rect->GetNode()->AddComponent<EffectButton>();
        return rect->GetNode();
      });
    pui::RectTransform* canvas = pui::CreateRect("Canvas", nullptr);
    canvas->GetNode()->AddComponent<pui::Canvas>();
    Canvas = canvas->GetNode();
  }
  void TearDown() override {
    app::GameController::AudioController.Reset();
    core::FrameRunner::Hooks().input = _savedInput;
    pui::EventSystem::Reset();
    core::Templates::Clear();
    ShellTest::TearDown();
  }

  pui::Button* MakeButton(Type type) {
    core::Scene::BuildScope scope;
    pui::RectTransform* rect = pui::CreateRect("Button", Canvas);
    rect->SetSizeDelta({300.f, 110.f});
    rect->GetNode()->AddComponent<pui::Image>();
    auto* button = rect->GetNode()->AddComponent<pui::Button>();
    button->OnClick.AddListener([this] { ++Clicks; });
    rect->GetNode()->AddComponent<AdditionButton>()->EffectType = type;
    return button;
  }
  void Press() {
    held = true;
    pointer = {360.f, 640.f};
    Frame();
  }
  void Release(core::Vec2 at = {360.f, 640.f}) {
    pointer = at;
    held = false;
    Frame();
  }
  int ClicksHeard() const { return Audio->PlayedCount(); }
  static int Ripples(core::Node* button, const char* name) {
    int n = 0;
    for (size_t i = 0; i < button->ChildCount(); ++i) n += button->Child(i)->Name == name;
    return n;
  }

  AudioController* Audio = nullptr;
  core::Node* Canvas = nullptr;
  bool held = false;
  core::Vec2 pointer;
  int Clicks = 0;

 private:
  std::function<void()> _savedInput;
};

TEST_F(ButtonEffectsTest, NoEffectClicksOnlyWhenTheClickCompletes) {
  pui::Button* button = MakeButton(Type::NOEFF);
  core::Node* node = button->GetNode();
  EXPECT_EQ(node->GetComponent<pui::EventTrigger>(), nullptr);
  Press();
  Frames(10);
  EXPECT_EQ(ClicksHeard(), 0);
  EXPECT_EQ(node->LocalScale().x, 1.f);

  // Released off the button: no click, no sound.
  Release({40.f, 40.f});
  Frames(10);
  EXPECT_EQ(ClicksHeard(), 0);

  Press();
  Release();
  Frames(6);  // the click waits 0.07 s for other sounds
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(ClicksHeard(), 1);
  EXPECT_EQ(Audio->LastPlayed(), RES::AUDIO::EFFECT_CLICK);
  EXPECT_EQ(node->ChildCount(), 0u);
  EXPECT_EQ(node->LocalScale().x, 1.f);
}

TEST_F(ButtonEffectsTest, PressFeedbackStartsAtThePressAndEndsWhereverThePointerIsLifted) {
  struct Case {
    Type type;
    const char* ripple;  // child the press adds, or nullptr
  };
  for (const Case& c :
       {Case{Type::NORMAL, nullptr}, Case{Type::CIRCLE, "Circle"}, Case{Type::RECTANGLE, "Rec"}}) {
    SCOPED_TRACE((int)c.type);
    TearDown();
    SetUp();
    core::Node* node = MakeButton(c.type)->GetNode();
    ASSERT_NE(node->GetComponent<pui::EventTrigger>(), nullptr);
    Press();
    Frames(12);  // 0.2 s of shrinking, and the click's wait, all while held
    EXPECT_EQ(ClicksHeard(), 1);
    EXPECT_NEAR(node->LocalScale().x, 0.95f, 1e-5f);
    EXPECT_NEAR(node->LocalScale().y, 0.95f, 1e-5f);
    EXPECT_EQ(Ripples(node, "Circle"), c.ripple && std::string(c.ripple) == "Circle" ? 1 : 0);
    EXPECT_EQ(Ripples(node, "Rec"), c.ripple && std::string(c.ripple) == "Rec" ? 1 : 0);

    // Dragged off and released elsewhere: the button does not click, but it scales back.
    pointer = {40.f, 1200.f};
    Frame();
    Release({40.f, 1200.f});
    EXPECT_EQ(Clicks, 0);
    Frames(13);
    EXPECT_NEAR(node->LocalScale().x, 1.f, 1e-5f);
    EXPECT_EQ(ClicksHeard(), 1);
    Frames(8);
    EXPECT_EQ(node->ChildCount(), 0u);  // a ripple lives 0.5 s
  }
}

TEST_F(ButtonEffectsTest, PressFeedbackAnswersWhileGameTimeStandsStill) {
  // The pause screen stops game time; its button still shrinks, ripples and springs back.
  core::Node* node = MakeButton(Type::CIRCLE)->GetNode();
  platform::time::Time::SetTimeScale(0.f);
  Press();
  Frames(12);
  EXPECT_NEAR(node->LocalScale().x, 0.95f, 1e-5f);
  ASSERT_EQ(Ripples(node, "Circle"), 1);
  EXPECT_GT(node->Child(0)->GetComponent<pui::Image>()->Color.a, 0.f);
  Release();
  Frames(13);
  EXPECT_NEAR(node->LocalScale().x, 1.f, 1e-5f);
  Frames(8);
  EXPECT_EQ(node->ChildCount(), 0u);
  platform::time::Time::SetTimeScale(1.f);
}

TEST_F(ButtonEffectsTest, AButtonHiddenWhileHeldShowsUnpressedTheNextTime) {
  // Its screen closes under the finger (a key resumes the pause, a countdown runs out): the release
  // never reaches it. Hidden fully shrunk, and hidden halfway through the shrink.
  for (int heldFrames : {12, 3}) {
    SCOPED_TRACE(heldFrames);
    TearDown();
    SetUp();
    Clicks = 0;
    pui::RectTransform* screen = pui::CreateRect("Screen", Canvas);
    screen->Stretch();
    core::Node* node = MakeButton(Type::RECTANGLE)->GetNode();
    node->SetParent(screen->GetNode(), false);
    Press();
    Frames(heldFrames);
    EXPECT_LT(node->LocalScale().x, 1.f);
    screen->GetNode()->SetActive(false);
    Release();
    Frames(15);
    screen->GetNode()->SetActive(true);
    Frame();
    EXPECT_EQ(node->LocalScale().x, 1.f);
    EXPECT_EQ(node->LocalScale().y, 1.f);
    EXPECT_EQ(Clicks, 0);

    // And it still gives its feedback on the next press.
    Press();
    Frames(12);
    EXPECT_NEAR(node->LocalScale().x, 0.95f, 1e-5f);
    Release();
    Frames(13);
    EXPECT_NEAR(node->LocalScale().x, 1.f, 1e-5f);
    EXPECT_EQ(Clicks, 1);
  }
}

TEST_F(ButtonEffectsTest, RippleGrowsFromJustOutsideTheButtonAndFades) {
  core::Node* button = MakeButton(Type::RECTANGLE)->GetNode();
  core::Node* ripple = core::Templates::Instantiate(RES::PREFAB::REC_BUTTON_EFFECT, button);
  auto* effect = ripple->GetComponent<EffectButton>();
  auto* rect = ripple->GetComponent<pui::RectTransform>();
  auto* image = ripple->GetComponent<pui::Image>();
  core::Handle<core::Node> alive(ripple);
  image->Color = core::Color(0.2f, 0.4f, 0.6f, 1.f);
  effect->StartEff(button->GetComponent<pui::Image>());
  EXPECT_EQ(rect->SizeDelta().x, 310.f);
  EXPECT_EQ(rect->SizeDelta().y, 120.f);
  EXPECT_EQ(image->Color.a, 0.f);
  EXPECT_EQ(image->Color.g, 1.f);
  EXPECT_EQ(EffectButton::LiveCount(), 1);
  Frames(6);  // 0.1 s: fully visible
  EXPECT_NEAR(image->Color.a, 1.f, 1e-3f);
  Frames(12);  // 0.3 s: fading, still growing
  EXPECT_GT(image->Color.a, 0.f);
  EXPECT_LT(image->Color.a, 1.f);
  EXPECT_GT(rect->SizeDelta().x, 340.f);
  EXPECT_LT(rect->SizeDelta().x, 380.f);
  Frames(11);  // 0.483 s
  EXPECT_TRUE(alive);
  Frames(2);
  EXPECT_FALSE(alive);
  EXPECT_EQ(EffectButton::LiveCount(), 0);

  // Without a parent it rings its own rectangle.
  ripple = core::Templates::Instantiate(RES::PREFAB::CIRCLE_BUTTON_EFFECT, button);
  ripple->GetComponent<pui::RectTransform>()->SetSizeDelta({50.f, 40.f});
  ripple->GetComponent<EffectButton>()->StartEff(nullptr);
  EXPECT_EQ(ripple->GetComponent<pui::RectTransform>()->SizeDelta().x, 60.f);
}

TEST_F(ButtonEffectsTest, VideoRingTurnsOnceEveryTwoSecondsForever) {
  core::Node* node = MakeButton(Type::RECTANGLE)->GetNode();
  pui::RectTransform* ring = pui::CreateRect("Load", node);
  auto* ad = node->AddComponent<ui::AdButton>();
  ad->Load = ring->GetNode()->AddComponent<pui::Image>();
  Frame();  // starts
  ASSERT_TRUE(ad->Turn().IsActive());
  RunFor(1.f);
  // Half a turn clockwise.
  EXPECT_NEAR(ring->GetNode()->LocalEulerAngles().z, -180.f, 3.5f);  // one frame turns 3 degrees
  RunFor(10.f);
  EXPECT_TRUE(ad->Turn().IsActive());
  EXPECT_EQ(ad->Turn().CompletedLoops(), 5);
}

TEST_F(ButtonEffectsTest, ShineSweepsAcrossAfterEachPause) {
  pui::RectTransform* badge = pui::CreateRect("LevelBadge", Canvas);
  badge->SetSizeDelta({320.f, 116.f});
  pui::RectTransform* shine = pui::CreateRect("Flash", badge->GetNode());
  core::Node* flashNode = shine->GetNode();
  presentation::FlashEfffect* flash = nullptr;
  {
    core::Scene::BuildScope scope;
    flash = badge->GetNode()->AddComponent<presentation::FlashEfffect>();
    flash->Image = badge->GetNode()->AddComponent<pui::Image>();
    flash->Flash = flashNode->AddComponent<pui::Image>();
  }
  Frame();
  EXPECT_EQ(flashNode->LocalPosition().x, 320.f);
  RunFor(1.4f);
  EXPECT_EQ(flashNode->LocalPosition().x, 320.f);        // still waiting
  RunFor(0.85f);                                         // 0.75 s into the linear sweep: the middle
  EXPECT_NEAR(flashNode->LocalPosition().x, 0.f, 7.5f);  // one frame moves 7.1
  RunFor(0.8f);  // the sweep ended at the left edge and the next one waits at the right
  EXPECT_EQ(flash->Sweeps(), 1);
  EXPECT_EQ(flashNode->LocalPosition().x, 320.f);
  RunFor(6.f);
  EXPECT_EQ(flash->Sweeps(), 3);
}

}  // namespace
}  // namespace kelvorin::testing

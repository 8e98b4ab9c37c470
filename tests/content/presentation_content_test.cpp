// The effects' templates and pictures, and the synthesised sounds and music.
#include "content/presentation_content.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/data_resources.hpp"
#include "combat/boss.hpp"
#include "combat/boss_hit.hpp"
#include "combat/canon.hpp"
#include "content/audio_content.hpp"
#include "gameplay/ball.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/templates.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/world_text.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "presentation/effect_controller.hpp"
#include "presentation/floating_text_area.hpp"
#include "presentation/sprite_sheet_eff.hpp"
#include "presentation/text_blood.hpp"
#include "presentation/text_coin.hpp"

namespace kelvorin::content {
namespace {

namespace core = platform::core;
namespace audio = platform::audio;
namespace render = platform::render;
using Audio = base::DATA_RESOURCES::AUDIO;

// The two figures the sound tests judge by: `peak` is the largest absolute sample and `rms` the
// root mean square over all samples. Both stay 0 for an empty buffer.
struct Level {
  float peak = 0.f;
  float rms = 0.f;
};

Level Measure(const std::vector<float>& samples) {
  Level level;
  double sum = 0.0;
  for (float s : samples) {
    level.peak = std::max(level.peak, std::fabs(s));
    sum += (double)s * s;
  }
  level.rms = samples.empty() ? 0.f : (float)std::sqrt(sum / (double)samples.size());
  return level;
}

// Looks each sound up by its path in the clip table, which is why registration comes first, then
// checks its length and loudness.
TEST(AudioContentTest, EverySoundOfTheGameIsAudibleAndOfASaneLength) {
  RegisterAudioContent();
  // Length bounds in seconds, one row per sound. The count check after the table makes a sound
  // added to the content without a row here fail the test.
  const struct {
    const char* path;
    float minSeconds, maxSeconds;
  } cases[] = {
      {Audio::BACKGROUND, 10.f, 20.f},  {Audio::BACKGROUND2, 10.f, 20.f},  {Audio::EFFECT_CLICK, 0.02f, 0.3f},
      {Audio::BALL_BREAK1, 0.05f, 1.f}, {Audio::BALL_BREAK2, 0.02f, 0.3f}, {Audio::BOSS, 0.3f, 2.f},
      {Audio::GUN_FIRE, 0.02f, 0.3f},   {Audio::REWARD, 0.5f, 3.f},        {Audio::BOSS_DIE, 0.5f, 3.f},
      {Audio::BOMB, 0.2f, 2.f},         {Audio::ROCKET, 0.1f, 1.f},        {Audio::COIN_FLY, 0.1f, 1.5f},
      {Audio::SUCCESS, 0.3f, 2.f},      {Audio::LEVEL_UP, 0.3f, 2.f},      {Audio::COIN_COLLECT, 0.1f, 1.f},
      {Audio::APPEAR, 0.1f, 1.f},
  };
  EXPECT_EQ(AudioContentPaths().size(), std::size(cases));
  for (const auto& c : cases) {
    // Fatal, because the lines below read through the clip pointer.
    ASSERT_TRUE(audio::AudioClips::Has(c.path)) << c.path;
    const audio::AudioClip* clip = audio::AudioClips::Get(c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    EXPECT_GE(clip->Length(), c.minSeconds) << c.path;
    EXPECT_LE(clip->Length(), c.maxSeconds) << c.path;
    const Level level = Measure(clip->Samples().Samples);
    // The two loudness limits catch different faults: rms finds a clip that is silent for nearly
    // all its length, and the peak bounds find one that is too quiet throughout or goes past full
    // scale. A clip peaking at 0.25 fails the last check even if its rms is well above 0.02.
    EXPECT_GT(level.rms, 0.02f) << c.path << " is near silent";
    EXPECT_LE(level.peak, 1.f) << c.path << " clips";
    EXPECT_GT(level.peak, 0.3f) << c.path;
  }
  // An unknown path has to give an empty buffer, not some default sound.
  EXPECT_TRUE(SynthesiseAudio("Audios/Effect/not_ours").Samples.empty());
}

// The loops are synthesised directly here, without the clip table, so no registration is needed.
TEST(AudioContentTest, MusicLoopsJoinWithoutASeamAndDiffer) {
  for (const char* path : {Audio::BACKGROUND, Audio::BACKGROUND2}) {
    const audio::Pcm pcm = SynthesiseAudio(path);
    // Also guards the reads of `front()` and `back()` and the tenth-second slices below.
    ASSERT_GT(pcm.Samples.size(), 1000u);
    // The yardstick for the seam is the piece itself: the largest jump between two neighbouring
    // samples. If neighbours differ by up to 0.1, a first sample of 0.02 and a last of -0.05 jump
    // by 0.07 and pass.
    float largestStep = 0.f;
    for (size_t i = 1; i < pcm.Samples.size(); ++i)
      largestStep = std::max(largestStep, std::fabs(pcm.Samples[i] - pcm.Samples[i - 1]));
    // Playing the loop again goes from the last sample to the first: no bigger jump than inside it.
    EXPECT_LE(std::fabs(pcm.Samples.front() - pcm.Samples.back()), largestStep) << path;
    // Neither end fades out: the last and first tenths of a second are as loud as the whole.
    const size_t tenth = (size_t)pcm.SampleRate / 10;
    // The ends are compared with the piece's own loudness, so changing its overall volume does not
    // disturb the test. With a whole rms of 0.2, each end must be above 0.08.
    const Level whole = Measure(pcm.Samples);
    const Level head = Measure({pcm.Samples.begin(), pcm.Samples.begin() + (long)tenth});
    const Level tail = Measure({pcm.Samples.end() - (long)tenth, pcm.Samples.end()});
    EXPECT_GT(head.rms, whole.rms * 0.4f) << path;
    EXPECT_GT(tail.rms, whole.rms * 0.4f) << path;
  }
  // Different lengths prove that the two paths do not give the same piece. Two tracks of equal
  // length would fail here even if they sounded different.
  EXPECT_NE(SynthesiseAudio(Audio::BACKGROUND).Samples.size(),
            SynthesiseAudio(Audio::BACKGROUND2).Samples.size());
}

// Runs over the content's own path list, so a new sound is covered without touching this test.
TEST(AudioContentTest, EverySoundStartsAndEndsAtZeroWithoutOffset) {
  for (std::string_view path : AudioContentPaths()) {
    const audio::Pcm pcm = SynthesiseAudio(path);
    ASSERT_FALSE(pcm.Samples.empty()) << path;
    // A loop starts where its wave crosses zero; a one-shot is faded to exactly zero.
    EXPECT_LT(std::fabs(pcm.Samples.front()), 0.005f) << path;
    EXPECT_LT(std::fabs(pcm.Samples.back()), 0.005f) << path;
    // The mean of all samples is the wave's constant offset, and 0.001 of full scale is the most
    // allowed.
    double sum = 0.0;
    for (float s : pcm.Samples) sum += s;
    EXPECT_LT(std::fabs(sum / (double)pcm.Samples.size()), 0.001) << path << " has an offset";
    // No one-sided start: over the first 20 ms the wave is as much below zero as above it.
    const size_t early = std::min(pcm.Samples.size(), (size_t)pcm.SampleRate / 50);
    // The mean over the opening fiftieth of a second, or over the whole sound when it is shorter.
    // The limit is looser than for the whole because so short a stretch may hold only part of a
    // slow wave.
    double head = 0.0;
    for (size_t i = 0; i < early; ++i) head += pcm.Samples[i];
    EXPECT_LT(std::fabs(head / (double)early), 0.06) << path << " starts one-sided";
  }
}

// Gives each test an empty scene, the registered templates and an effect controller wired to a
// play controller with a cannon. Tests start effects on `Effects` and then step frames by hand.
class EffectContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene, clock and tweens are shared by the whole process, so whatever an earlier test left is
    // dropped before anything new is built.
    core::Scene::Instance().Clear();
    platform::time::Time::Reset();
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    RegisterPresentationContent();
    Effects = AddEffectController(nullptr);
    // The cannon's fire rate decides the drops; the controllers stay inactive, only their fields count.
    core::Node* play = core::CreateNode("PlayController");
    // Switched off before any component is added; the cannon's node is created under this one and
    // is inactive along with it.
    play->SetActive(false);
    auto* controller = play->AddComponent<gameplay::PlayController>();
    auto* canon = core::CreateNode("Canon", play)->AddComponent<combat::Canon>();
    canon->FireSpeed = 12.f;
    controller->Canon = canon;
    Effects->PlayController = controller;
  }
  void TearDown() override { core::Scene::Instance().Clear(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  }
  // Builds a ball with just the parts set here: size, picture and circle, all on one node. The
  // scene holds the node, so a test need not delete it. The scale is applied before the components
  // are added.
  gameplay::Ball* MakeBall(int size, float scale) {
    core::Node* node = core::CreateNode("Ball");
    node->SetLocalScale({scale, scale, 1.f});
    auto* ball = node->AddComponent<gameplay::Ball>();
    ball->Size = size;
    ball->Picture = node->AddComponent<render::SpriteRenderer>(render::Sprites::White());
    auto* circle = node->AddComponent<platform::physics::CircleCollider2D>();
    ball->CircleShape = circle;
    return ball;
  }
  presentation::EffectController* Effects = nullptr;
};

// Starts one of each effect, checks what is drawn while all are alive, then lets them run out and
// checks what is left behind.
TEST_F(EffectContentTest, EveryEffectTemplateShowsSomethingAndEndsItself) {
  core::Node* effects = Effects->GetNode();
  EXPECT_EQ(effects->Position(), core::Vec3());

  Effects->StartExploEffect(MakeBall(3, 2.f));
  Effects->StartExploEffect(MakeBall(0, 0.4f));
  Effects->StartDustEffect(MakeBall(1, 1.f));
  Effects->StartBleed(MakeBall(2, 1.f));
  Effects->StartPowerUpEff({0.f, -3.f, 0.f});
  Effects->StartRocketEff({0.f, 1.f, 0.f});
  Effects->StartBombEff({0.f, 2.f, 0.f}, core::Template(BombEffectPath));
  core::Node* bossNode = core::CreateNode("Boss");
  // Inactive before the component is added, so the boss itself plays no part in the frames run
  // later.
  bossNode->SetActive(false);
  auto* boss = bossNode->AddComponent<combat::Boss>();
  boss->BossHit = core::CreateNode("BossHit")->AddComponent<combat::BossHit>();
  Effects->StartTextBlood(42, boss);
  core::Node* coin = core::Templates::Instantiate(base::DATA_RESOURCES::PREFAB::TEXT_COIN);
  ASSERT_NE(coin, nullptr);
  coin->GetComponent<presentation::TextCoin>()->StartEffect(5, {0.f, 0.f, 0.f}, 0.16f, 0.32f);
  // The coin text is not created under the effects node, so the child counts miss it. The handle
  // follows it instead and turns false once the node is gone, where the raw pointer would dangle.
  const core::Handle<core::Node> coinText(coin);

  // The three drops follow from the fire rate of 12 set in SetUp, so changing that rate changes
  // this total: 2 + 1 + 3 + 1 + 2 + 1 = 10.
  ASSERT_EQ(effects->ChildCount(), 10u) << "two bursts, dust, three drops, flash, two blasts and a number";
  // Everything each effect draws has a picture or a text.
  std::vector<render::SpriteRenderer*> sprites;
  effects->GetComponentsInChildren(sprites, true);
  for (auto* sprite : sprites) EXPECT_NE(sprite->Sprite, nullptr) << sprite->GetNode()->Path();
  std::vector<presentation::SpriteSheetEff*> sheets;
  effects->GetComponentsInChildren(sheets);
  ASSERT_EQ(sheets.size(), 2u);
  for (auto* sheet : sheets) {
    EXPECT_GE(sheet->Sprites.size(), 6u);
    for (const auto* frame : sheet->Sprites) EXPECT_NE(frame, nullptr);
  }

  // 121 frames of 1/60 s come to just over 2 s; the extra frame keeps rounding from leaving an
  // effect one step short of its end.
  Frames(121);  // 2 s: longer than any effect
  // Dust, drops and the rocket blast wait inactive in their pools; everything else is gone.
  size_t showing = 0;
  for (size_t i = 0; i < effects->ChildCount(); ++i) showing += effects->Child(i)->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(showing, 0u);
  // Five of the ten remain, 1 + 3 + 1, so the two bursts, the flash, the bomb blast and the number
  // must have been removed, not merely hidden.
  EXPECT_EQ(effects->ChildCount(), 5u) << "the dust, three drops and the rocket blast, pooled";
  EXPECT_FALSE(coinText);
}

// Follows each floating text through its whole life and records the furthest its edges reach, so a
// text that starts in bounds but drifts out is caught too.
TEST_F(EffectContentTest, FloatingTextsStayOnTheScreenAndBelowTheTopStrip) {
  core::Node* cameraNode = core::CreateNode("Main Camera");
  cameraNode->SetPosition({0.f, 0.f, -10.f});
  auto* camera = cameraNode->AddComponent<render::Camera>();
  presentation::FloatingTextArea::TopInset = 300.f;  // as the in-play panel's top strip
  // The strip's lower edge in world units. The camera stands at y 0 and its view reaches 5 units
  // up; at 128 pixels a unit, for example, 300 pixels take off about 2.34 and leave the edge near
  // 2.66.
  const float stripEdge = 5.f - 300.f / camera->PixelsPerUnit();
  const float halfWidth = camera->HalfWidth();

  // A coin picked up at the right edge, and damage numbers over a boss high under the strip.
  struct Case {
    // Used in failure messages, but its first letter also picks the template: a text starting with
    // 'c' makes a coin text, anything else a damage number. A new row has to keep to that.
    const char* what;
    core::Vec3 at;
  } cases[] = {{"coin at the right edge", {halfWidth - 0.05f, -2.f, 0.f}},
               {"coin at the left edge, high", {-halfWidth, 3.5f, 0.f}},
               {"number over a high boss", {0.f, 2.4f, 0.f}},
               {"number above the strip", {1.f, 4.8f, 0.f}}};
  for (const Case& c : cases) {
    core::Node* node = core::Templates::Instantiate(c.what[0] == 'c' ? base::DATA_RESOURCES::PREFAB::TEXT_COIN
                                                                     : TextBloodPath);
    ASSERT_NE(node, nullptr) << c.what;
    auto* text = node->GetComponentInChildren<render::WorldText>();
    if (auto* coin = node->GetComponent<presentation::TextCoin>())
      coin->StartEffect(120, c.at, 0.16f, 0.32f);
    else
      node->GetComponent<presentation::TextBlood>()->StartEffect(1234, c.at, 1.f);
    // The loop stops as soon as this turns false, before the node or its text is read again.
    const core::Handle<core::Node> alive(node);
    float highest = -100.f, widest = 0.f;
    // The text is measured before each step, so its very first placement counts. The 130 frames,
    // about 2.2 s, only bound the wait; a text still alive after them fails the next check.
    for (int frame = 0; frame < 130 && alive; ++frame) {
      const core::Vec2 size = text->WorldSize();
      const core::Vec3 p = node->Position();
      // The position is taken as the text's centre, so half its size is added. The absolute x
      // serves both edges at once: a text 0.6 wide at x -2.5 reaches 2.8.
      highest = std::max(highest, p.y + size.y * 0.5f);
      widest = std::max(widest, std::abs(p.x) + size.x * 0.5f);
      Frames(1);
    }
    EXPECT_FALSE(alive) << c.what << " ends itself";
    EXPECT_LE(highest, stripEdge + 1e-3f) << c.what << " passes over the top strip";
    EXPECT_LE(widest, halfWidth + 1e-3f) << c.what << " is cut off at the screen's edge";
  }
  // The inset is static and would otherwise carry over into later tests in the same process.
  presentation::FloatingTextArea::TopInset = 0.f;
}

}  // namespace
}  // namespace kelvorin::content

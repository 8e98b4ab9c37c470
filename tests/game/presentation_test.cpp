/*
 * Checks a pool of template copies and an audio controller by running them frame by frame at a
 * fixed sixtieth of a second. Both lean on process-wide state (scene, clock, tweens, pool and the
 * Preference singleton), so the base fixture resets these before a test and gives Preference a
 * store in a temporary folder. The audio fixture adds registered clips and a controller on a scene
 * node. Its tests then move time on by whole frames and read the controller's counts of played and
 * dropped sounds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/stages.hpp"
#include "platform/core/templates.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/time/game_time.hpp"
#include "platform/tween/tween.hpp"
#include "presentation/audio_controller.hpp"
#include "presentation/vemo_pool.hpp"
#include "record/preference.hpp"

namespace kelvorin::presentation {
namespace {

namespace core = platform::core;
namespace audio = platform::audio;

// The pool is cleared in SetUp and not in TearDown, so copies a test leaves pooled stay listed
// until the next SetUp, even though their scene is gone.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Scene::Instance().Clear();
    platform::time::Time::Reset();
    platform::tween::Tweens::Clear();
    platform::tween::InstallFrameHook();
    VemoPool::Clear();
    // Process id and test name together keep runs going on at the same time out of one another's
    // folder; the remove_all below clears leftovers under the same name.
    _dir = std::filesystem::temp_directory_path() /
           ("kelvorin-pres-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    _store.Open(_dir);
    // The store must be open by now, since the singleton works on it from here on. TearDown
    // detaches it again before the member is destroyed.
    record::Preference::ResetForTests(&_store);
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    record::Preference::ResetForTests(nullptr);
    std::filesystem::remove_all(_dir);
  }
  static void Frame() { core::FrameRunner::RunFrame(1.f / 60.f); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  std::filesystem::path _dir;
  platform::prefs::Prefs _store;
};

void RegisterBulletTemplate() {
  core::Templates::Register("Test/Bullet",
                            [](core::Node* parent) { return core::CreateNode("Bullet", parent); });
}

// Copies are numbered from 1 as they are made, and the pool hands back the last one put in, so the
// first Spawn after 20 preloads gives number 20.
TEST_F(PresentationTest, PreloadThenSpawnReusesTheLastDespawnedCopy) {
  RegisterBulletTemplate();
  core::Node* field = core::CreateNode("field");
  VemoPool::Preload("Test/Bullet", field, 20);
  ASSERT_EQ(field->ChildCount(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_FALSE(field->Child(i)->ActiveSelf());
    EXPECT_EQ(field->Child(i)->Name, "Bullet (" + std::to_string(i + 1) + ")");
  }
  core::Node* other = core::CreateNode("other");
  core::Node* copy = VemoPool::Spawn("Test/Bullet", other);
  EXPECT_EQ(copy->Name, "Bullet (20)");
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(copy->Parent(), other);
  VemoPool::Despawn(copy);
  EXPECT_EQ(VemoPool::Spawn("Test/Bullet", field), copy);  // same copy, name unchanged
  EXPECT_EQ(copy->Name, "Bullet (20)");

  // A second preload reuses the 19 inactive copies and makes only the 2 missing ones (copy 20 is out).
  VemoPool::Preload("Test/Bullet", field, 21);
  // The first preload left nextId at 21; two more copies take 21 and 22, which leaves 23. The 19
  // idle copies plus these 2 make the 21 inactive ones.
  EXPECT_EQ(VemoPool::Find("Test/Bullet")->nextId, 23);
  EXPECT_EQ(VemoPool::Find("Test/Bullet")->inactive.size(), 21u);
}

// Destroying the field leaves the pool with two dead entries. Spawn must pass over them and build
// a new copy, and the numbering goes on at 3 instead of starting again.
TEST_F(PresentationTest, PoolSkipsCopiesDestroyedWithTheirStageAndDestroysStrangers) {
  RegisterBulletTemplate();
  core::Node* field = core::CreateNode("field");
  VemoPool::Preload("Test/Bullet", field, 2);
  core::Scene::Instance().DestroyImmediate(field);
  core::Node* fresh = VemoPool::Spawn("Test/Bullet", nullptr);
  EXPECT_EQ(fresh->Name, "Bullet (3)");

  core::Node* stranger = core::CreateNode("stranger");
  // A handle turns false once its node is gone, where the raw pointer would dangle. The
  // destruction is checked after a frame has run.
  core::Handle<core::Node> h(stranger);
  VemoPool::Despawn(stranger);
  Frame();
  EXPECT_FALSE(h);
  EXPECT_EQ(VemoPool::Spawn("Test/Missing", nullptr), nullptr);
}

// The tween is tied to the copy by SetTarget, which is how Despawn finds it. It is stopped about
// 0.05 s into its one second, and the value must neither move on nor jump to the end value 10.
TEST_F(PresentationTest, DespawnStopsTheCopysTweensWhereTheyAre) {
  RegisterBulletTemplate();
  core::Node* copy = VemoPool::Spawn("Test/Bullet", nullptr);
  float value = 0.f;
  auto t =
      platform::tween::To([&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f).SetTarget(*copy);
  Frames(3);
  float atDespawn = value;
  VemoPool::Despawn(copy);
  Frames(3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(value, atDespawn);
  EXPECT_LT(value, 10.f);
}

class AudioControllerTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    for (const char* path :
         {"Audios/Effect/ball_break_02", "Audios/Effect/ball_break_01", "Audios/Effect/coin_collect",
          "Audios/Effect/button_click_04", "Audios/background"}) {
      audio::AudioClips::Register(path, [] {
        audio::Pcm pcm;
        pcm.Samples.assign(4410, 0.1f);
        return pcm;
      });
    }
    controller = core::CreateNode("AudioController")->AddComponent<AudioController>();
  }
  // Belongs to its scene node, so it is gone once TearDown clears the scene.
  AudioController* controller = nullptr;
};

TEST_F(AudioControllerTest, HitSoundsAreThrottledOtherEffectsNever) {
  controller->PlayOneShot("Audios/Effect/ball_break_02");
  Frames(2);  // 0.033 s later
  controller->PlayOneShot("Audios/Effect/ball_break_02");
  EXPECT_EQ(controller->PlayedCount(), 1);
  Frames(3);  // 0.083 s after the first
  controller->PlayOneShot("Audios/Effect/ball_break_02");
  EXPECT_EQ(controller->PlayedCount(), 2);

  // Ten frames let the earlier windows run out. The count then goes from 2 to 4 through the two
  // ball_break_01 calls, while the ball_break_02 between them, one frame after the first, is
  // dropped.
  Frames(10);
  controller->PlayOneShot("Audios/Effect/ball_break_01");
  Frame();
  controller->PlayOneShot("Audios/Effect/ball_break_02");  // dropped: the split opened the window
  controller->PlayOneShot("Audios/Effect/ball_break_01");  // never dropped
  EXPECT_EQ(controller->PlayedCount(), 4);
  EXPECT_EQ(controller->LastPlayed(), "Audios/Effect/ball_break_01");
  EXPECT_EQ(controller->DroppedCount(), 2) << "the two hits inside another effect's window";
  EXPECT_FLOAT_EQ(controller->LastPlayedTime(), platform::time::Time::unscaledTime());
}

// A click is held back before it sounds, and a new click starts that wait again: 3 frames after
// the second click nothing has played, 5 frames after it one click has.
TEST_F(AudioControllerTest, ClicksWaitAndYieldToOtherEffects) {
  controller->PlayOneShot("Audios/Effect/button_click_04");
  Frames(2);
  controller->PlayOneShot("Audios/Effect/button_click_04");  // restarts the wait
  Frames(3);
  EXPECT_EQ(controller->PlayedCount(), 0);
  Frames(2);
  EXPECT_EQ(controller->PlayedCount(), 1);  // one click, 0.07 s after the second
  EXPECT_EQ(controller->DroppedCount(), 1) << "the first click, overtaken by the second";

  Frames(10);
  controller->PlayOneShot("Audios/Effect/button_click_04");
  Frame();
  controller->PlayOneShot("Audios/Effect/coin_collect");
  Frames(10);
  EXPECT_EQ(controller->PlayedCount(), 2);
  EXPECT_EQ(controller->LastPlayed(), "Audios/Effect/coin_collect");
  EXPECT_EQ(controller->DroppedCount(), 2) << "the waiting click, overtaken by the coin";
  // This coin plays and brings the count to 3. The click right behind it never gets to wait, so
  // the drop count rises to 3 as well.
  controller->PlayOneShot("Audios/Effect/coin_collect");
  controller->PlayOneShot("Audios/Effect/button_click_04");  // inside the coin's window: dropped at once
  Frames(10);
  EXPECT_EQ(controller->DroppedCount(), 3);
  EXPECT_EQ(controller->PlayedCount(), 3);
}

TEST_F(AudioControllerTest, SwitchesAndMissingClips) {
  auto& data = record::Preference::Instance().DataGame;
  data.IsSound = false;
  controller->PlayOneShot("Audios/Effect/coin_collect");
  EXPECT_EQ(controller->PlayedCount(), 0);
  // A sound that is switched off or has no clip must not open a window, or it would silence hits
  // and clicks that follow it.
  EXPECT_FALSE(controller->haveOtherSoundPlay);
  data.IsSound = true;
  controller->PlayOneShot("Audios/Effect/not_there");
  EXPECT_FALSE(controller->haveOtherSoundPlay);
  EXPECT_FALSE(controller->CheckClipExist("Audios/Effect/not_there"));

  controller->PlayLoop("Audios/background");
  EXPECT_TRUE(controller->AudioPlayer()->IsPlaying());
  data.IsMusic = false;  // music already playing goes on
  EXPECT_TRUE(controller->AudioPlayer()->IsPlaying());
  controller->StopBackgroundMusic("Audios/background");
  Frames(15);
  EXPECT_LT(controller->AudioPlayer()->Volume(), 1.f);
  controller->PlayLoop("Audios/background");  // abandons the fade; music off, so nothing new starts
  EXPECT_EQ(controller->AudioPlayer()->Volume(), 1.f);
  Frames(30);
  EXPECT_EQ(controller->AudioPlayer()->Volume(), 1.f);

  data.IsMusic = true;
  // The name given matches no clip here, yet the music still fades out. After 32 frames, about
  // 0.53 s, the player has stopped and its volume is back at 1 for the next loop.
  controller->StopBackgroundMusic("x");
  Frames(32);
  EXPECT_FALSE(controller->AudioPlayer()->IsPlaying());
  EXPECT_EQ(controller->AudioPlayer()->Volume(), 1.f);

  data.IsVibrate = false;
  controller->PlayVibrate();
  data.IsVibrate = true;
  controller->PlayDeadVibrate();
  EXPECT_EQ(controller->VibrateCount(), 1);
}

}  // namespace
}  // namespace kelvorin::presentation

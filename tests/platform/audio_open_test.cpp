// Opening the sound device on a thread of its own, as a window's start does.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/scene.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::audio {
namespace {

class AudioOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    _driver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Close();
    core::Scene::Instance().Clear();
    time::Time::Reset();
    AudioClips::Register("Test/OpenBeep", [] {
      Pcm pcm = synth::Silence(0.2f);
      synth::AddTone(pcm, synth::Wave::Sine, 0.f, 0.2f, 660.f, 660.f, 0.5f);
      return pcm;
    });
    beep = AudioClips::Get("Test/OpenBeep");
    ASSERT_NE(beep, nullptr);
    source = core::CreateNode("Player")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    Audio::Close();
    setenv("SDL_AUDIODRIVER", _driver.c_str(), 1);
  }

  const AudioClip* beep = nullptr;
  AudioSource* source = nullptr;

 private:
  std::string _driver;
};

TEST_F(AudioOpenTest, ASoundStartedWhileTheDeviceOpensWaitsForItAndIsMixed) {
  Audio::BeginOpen();
  Audio::BeginOpen();  // a second call while opening changes nothing
  EXPECT_TRUE(Audio::IsOpening());
  Audio::ResetStats();
  source->PlayOneShot(beep);
  EXPECT_FALSE(Audio::IsOpening());
  EXPECT_TRUE(Audio::IsOpen());
  EXPECT_EQ(Audio::ChannelCountInUse(), 1);
  // The dummy device mixes on its own thread, which a loaded machine may hold back for a while.
  for (int waited = 0; waited < 10000 && Audio::Stats().PeakBefore == 0.f; waited += 10) SDL_Delay(10);
  EXPECT_GT(Audio::Stats().PeakBefore, 0.2f) << "the beep reached the mix";
}

TEST_F(AudioOpenTest, EveryWayOfFinishingAnOpeningLeavesTheMixerUsable) {
  // Settled once a frame without waiting, once the thread is done.
  Audio::BeginOpen();
  for (int waited = 0; waited < 10000 && Audio::IsOpening(); waited += 5) {
    Audio::SettleWhenReady();
    SDL_Delay(5);
  }
  EXPECT_FALSE(Audio::IsOpening());
  EXPECT_TRUE(Audio::IsOpen());
  // Closed before the opening is done: the opening finishes first, then the mixer closes.
  Audio::Close();
  Audio::BeginOpen();
  Audio::Close();
  EXPECT_FALSE(Audio::IsOpening());
  EXPECT_FALSE(Audio::IsOpen());
  // Opened at once while an opening is under way: the one under way is the one kept.
  Audio::BeginOpen();
  EXPECT_TRUE(Audio::Open());
  EXPECT_FALSE(Audio::IsOpening());
  source->PlayOneShot(beep);
  EXPECT_EQ(Audio::ChannelCountInUse(), 1);
}

TEST_F(AudioOpenTest, ADeviceThatCannotOpenLeavesTheGameSilentButTimed) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::BeginOpen();
  source->Clip = beep;
  source->Play();
  EXPECT_FALSE(Audio::IsOpening());
  EXPECT_FALSE(Audio::IsOpen());
  EXPECT_TRUE(source->IsPlaying()) << "the sound still lasts its length on the game's clock";
  EXPECT_EQ(beep->Chunk(), nullptr);
  // A later opening with a device that works gets the sounds back.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::BeginOpen();
  EXPECT_TRUE(Audio::IsOpen());
  EXPECT_NE(beep->Chunk(), nullptr);
}

}  // namespace
}  // namespace kelvorin::platform::audio

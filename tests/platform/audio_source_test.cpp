/*
 * Plays synthesised clips through an AudioSource and reads the outcome back from SDL_mixer's own
 * channels, so source, clip registry and mixer are checked together. Mixer, registry, scene and
 * game clock are shared state, which the fixture prepares before a test; afterwards it clears the
 * scene before it closes the mixer. Two clocks run side by side: Frames moves game time at once,
 * while the device mixes in real time on its own thread. The last two tests open no device and
 * check clip caching and the synth's sample values.
 */
#include "platform/audio/audio_source.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/frame.hpp"
#include "platform/core/scene.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::platform::audio {
namespace {

Pcm Tone(float seconds, float freq) {
  Pcm pcm = synth::Silence(seconds);
  synth::AddTone(pcm, synth::Wave::Sine, 0.f, seconds, freq, freq, 0.5f);
  return pcm;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already chosen in the environment; the dummy one needs no
    // sound card. This must come before Audio::Open, as SDL reads the variable when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    core::Scene::Instance().Clear();
    time::Time::Reset();
    ASSERT_TRUE(Audio::Open());
    // The volume test ends with the master at 0.5; the figures below count on full volume, where a
    // channel reads 128.
    Audio::SetMasterVolume(1.f);
    // Sample content: the kinds of sounds the content layer synthesises.
    AudioClips::Register("Test/Beep", [] { return Tone(0.1f, 880.f); });
    AudioClips::Register("Test/MusicA", [] { return Tone(0.5f, 220.f); });
    AudioClips::Register("Test/MusicB", [] {
      Pcm pcm = synth::Silence(0.5f);
      synth::AddTone(pcm, synth::Wave::Square, 0.f, 0.25f, 330.f, 330.f, 0.3f);
      synth::AddTone(pcm, synth::Wave::Noise, 0.25f, 0.25f, 0.f, 0.f, 0.2f);
      return pcm;
    });
    beep = AudioClips::Get("Test/Beep");
    musicA = AudioClips::Get("Test/MusicA");
    musicB = AudioClips::Get("Test/MusicB");
    ASSERT_TRUE(beep && musicA && musicB);
    source = core::CreateNode("Player")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    core::Scene::Instance().Clear();
    Audio::Close();
  }
  /// Mixer volumes of the channels playing `clip`.
  static std::vector<int> VolumesOf(const AudioClip* clip) {
    // One entry per channel, so the size also tells how many times the clip is sounding.
    // Mix_Playing is needed because SDL_mixer still reports the last chunk of a channel that has
    // finished. A clip without a chunk, as after Audio::Close, matches nothing.
    std::vector<int> v;
    for (int ch = 0; ch < Audio::ChannelCount; ++ch)
      if (Mix_Playing(ch) && clip->Chunk() && Mix_GetChunk(ch) == clip->Chunk())
        v.push_back(Audio::ChannelVolume(ch));
    return v;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) core::FrameRunner::RunFrame(1.f / 60.f);
  }

  const AudioClip* beep = nullptr;
  const AudioClip* musicA = nullptr;
  const AudioClip* musicB = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, VolumeAppliesToEverythingTheSourcePlays) {
  source->SetVolume(0.5f);
  source->Clip = musicA;
  source->Loop = true;
  source->Play();
  source->PlayOneShot(beep, 0.5f);
  EXPECT_EQ(VolumesOf(musicA), std::vector<int>{64});
  // The source's 0.5 times the one-shot's own 0.5 leaves a quarter of 128, which is 32.
  EXPECT_EQ(VolumesOf(beep), std::vector<int>{32});
  source->SetVolume(1.f);  // also while playing
  EXPECT_EQ(VolumesOf(musicA), std::vector<int>{128});
  // The one-shot kept its own 0.5 when the source went to 1: 1 × 0.5 × 128 = 64.
  EXPECT_EQ(VolumesOf(beep), std::vector<int>{64});
  Audio::SetMasterVolume(0.5f);
  EXPECT_EQ(VolumesOf(musicA), std::vector<int>{64});
  source->SetMute(true);
  EXPECT_EQ(VolumesOf(musicA), std::vector<int>{0});
  EXPECT_TRUE(source->IsPlaying());
  source->SetVolume(3.f);
  EXPECT_FLOAT_EQ(source->Volume(), 1.f);
}

TEST_F(AudioTest, LoopedClipIsReplacedByTheNextOnPlay) {
  source->Clip = musicA;
  source->Loop = true;
  source->Play();
  EXPECT_EQ(VolumesOf(musicA).size(), 1u);
  source->Clip = musicB;  // silent until Play
  EXPECT_EQ(VolumesOf(musicA).size(), 1u);
  EXPECT_TRUE(VolumesOf(musicB).empty());
  source->Play();
  EXPECT_TRUE(VolumesOf(musicA).empty());
  EXPECT_EQ(VolumesOf(musicB).size(), 1u);
  source->Play();  // restarts rather than layering
  EXPECT_EQ(VolumesOf(musicB).size(), 1u);
  Frames(120);  // far past the clip's length: a loop keeps playing
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopSilencesEverything) {
  source->Clip = musicA;
  source->Loop = true;
  source->Play();
  source->PlayOneShot(beep);
  Frames(1);  // past the merge window
  source->PlayOneShot(beep);
  EXPECT_EQ(source->Clip, musicA);
  EXPECT_EQ(VolumesOf(musicA).size(), 1u);
  EXPECT_EQ(VolumesOf(beep).size(), 2u);
  source->Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FALSE(source->IsPlaying());

  // Deactivating the node stops it too; destroying a playing source leaves nothing behind.
  source->Play();
  source->GetNode()->SetActive(false);
  EXPECT_EQ(Mix_Playing(-1), 0);
  source->GetNode()->SetActive(true);
  source->Play();
  source->PlayOneShot(beep);
  // Destroy takes effect in a frame's destroy pass, so one frame has to run before the channels
  // are checked.
  core::Destroy(source->GetNode());
  Frames(1);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, RepeatsOfASoundAtTheSameMomentAreMergedIntoOne) {
  // The counter may already hold merges from earlier, so the test compares the difference: five
  // taps less the one that sounds make 4.
  uint64_t merged = Audio::MergedCount();
  for (int i = 0; i < 5; ++i) source->PlayOneShot(beep);  // five taps in one frame
  source->PlayOneShot(musicA);                            // another sound is not a repeat
  EXPECT_EQ(VolumesOf(beep).size(), 1u);
  EXPECT_EQ(VolumesOf(musicA).size(), 1u);
  EXPECT_EQ(Audio::MergedCount() - merged, 4u);
  Frames(1);  // 1/60 s later the same sound starts again
  source->PlayOneShot(beep);
  EXPECT_EQ(VolumesOf(beep).size(), 2u);
}

TEST_F(AudioTest, TheMixOfManyLoudSoundsPassesTheLimiterAndStaysBelowFullScale) {
  AudioClips::Register("Test/Loud", [] {
    Pcm pcm = synth::Silence(0.4f);
    synth::AddTone(pcm, synth::Wave::Square, 0.f, 0.4f, 110.f, 110.f, 0.95f);
    return pcm;
  });
  const AudioClip* loud = AudioClips::Get("Test/Loud");
  Audio::ResetStats();
  // Starting each sound in a new frame keeps the six from being merged into one. The frames
  // normally pass in far less than the clip's 0.4 s of real time, so the sounds overlap: up to 6 ×
  // 0.95 = 5.7, and three in step already pass the 2 checked below.
  for (int i = 0; i < 6; ++i) {
    source->PlayOneShot(loud);
    Frames(1);
  }
  // The dummy device mixes in real time on its own thread, which a loaded machine may hold back for a while.
  for (int waited = 0; waited < 10000 && Audio::Stats().FramesOverCeiling == 0; waited += 10) SDL_Delay(10);
  MixStats stats = Audio::Stats();
  EXPECT_GT(stats.PeakBefore, 2.f) << "six square waves add up far past full scale";
  EXPECT_GT(stats.FramesOverCeiling, 0u);
  EXPECT_LE(stats.PeakAfter, Audio::Ceiling);
}

TEST_F(AudioTest, PlayingIsTimedByTheGameClockWithOrWithoutADevice) {
  // The second pass closes the mixer first: with no channel to ask, IsPlaying must still end after
  // 0.1 s of game time.
  for (bool open : {true, false}) {
    if (!open) Audio::Close();
    source->PlayOneShot(beep);  // 0.1 s
    EXPECT_TRUE(source->IsPlaying());
    Frames(5);  // 0.083 s
    EXPECT_TRUE(source->IsPlaying()) << open;
    Frames(2);  // 0.117 s
    EXPECT_FALSE(source->IsPlaying()) << open;
  }
  EXPECT_EQ(beep->Chunk(), nullptr);
  EXPECT_TRUE(Audio::Open());
  EXPECT_NE(beep->Chunk(), nullptr);  // converted again for the new mixer
}

TEST(AudioClipsTest, GeneratedOnceAndMissingPathsLogOnce) {
  int runs = 0;
  AudioClips::Register("Test/Once", [&] {
    ++runs;
    return synth::Silence(0.5f, 22050);
  });
  const AudioClip* a = AudioClips::Get("Test/Once");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, AudioClips::Get("Test/Once"));
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(a->Length(), 0.5f);

  log::ResetOnce();
  int lines = 0;
  // The sink writes to a local variable, so the previous one must be back before the test returns.
  // The checks in between are EXPECT, which carry on after a failure, so the restoring line is
  // reached.
  log::Sink previous = log::SetSink([&](log::Level, std::string_view) { ++lines; });
  EXPECT_EQ(AudioClips::Get("Test/Nothing"), nullptr);
  EXPECT_EQ(AudioClips::Get("Test/Nothing"), nullptr);
  AudioClips::Register("Test/Empty", [] { return Pcm{}; });
  EXPECT_EQ(AudioClips::Get("Test/Empty"), nullptr);
  log::SetSink(previous);
  // One line for the missing path, asked for twice, and one for the clip whose generator returned
  // no samples.
  EXPECT_EQ(lines, 2);
}

TEST(SynthTest, TonesEnvelopesAndLevels) {
  // At 1000 samples a second an index is a time in milliseconds. The buffer has 100 samples, the
  // note runs from 50 up to 150, its attack takes 10 samples and its release 20.
  Pcm pcm = synth::Silence(0.1f, 1000);
  synth::Envelope env{0.01f, 0.f, 1.f, 0.02f};
  synth::AddTone(pcm, synth::Wave::Square, 0.05f, 0.1f, 100.f, 100.f, 0.5f, env);
  EXPECT_EQ(pcm.Samples.size(), 150u);                        // grown to hold the note
  EXPECT_EQ(pcm.Samples[10], 0.f);                            // before the note
  EXPECT_NEAR(std::fabs(pcm.Samples[50 + 5]), 0.25f, 0.01f);  // half-way up the attack
  EXPECT_NEAR(std::fabs(pcm.Samples[50 + 50]), 0.5f, 1e-4f);  // sustained
  EXPECT_LT(std::fabs(pcm.Samples[149]), 0.05f);              // released
  synth::Normalize(pcm, 0.8f);
  float peak = 0.f;
  for (float s : pcm.Samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.8f, 1e-5f);
  std::vector<int16_t> out(pcm.Samples.size());
  synth::ToInt16(pcm, out);
  // Sample 100 lies in the sustained part, so it sits at the normalised peak: 0.8 × 32767 is about
  // 26214.
  EXPECT_NEAR(std::abs(out[100]), 26214, 2);

  // Noise is repeatable for a seed.
  Pcm a = synth::Silence(0.01f), b = synth::Silence(0.01f);
  synth::AddTone(a, synth::Wave::Noise, 0.f, 0.01f, 0.f, 0.f, 1.f, {}, 42);
  synth::AddTone(b, synth::Wave::Noise, 0.f, 0.01f, 0.f, 0.f, 1.f, {}, 42);
  EXPECT_EQ(a.Samples, b.Samples);
}

}  // namespace
}  // namespace kelvorin::platform::audio

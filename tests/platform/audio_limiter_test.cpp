#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/limiter.hpp"

namespace kelvorin::platform::audio {
namespace {

constexpr int kRate = 44100;

/// Interleaved stereo: a sine of `level` for `seconds`, the same on both channels.
std::vector<float> Sine(float level, float hz, float seconds) {
  std::vector<float> out;
  size_t frames = (size_t)(seconds * kRate);
  for (size_t i = 0; i < frames; ++i) {
    float v = level * (float)std::sin(6.283185307179586 * hz * (double)i / kRate);
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

TEST(LimiterTest, QuietSoundPassesUnchangedOnlyDelayed) {
  Limiter limiter(kRate, 2);
  std::vector<float> in = Sine(0.5f, 440.f, 0.1f);
  std::vector<float> out = in;
  limiter.Process(out.data(), out.size() / 2);
  size_t lag = limiter.Latency();
  ASSERT_GT(lag, 0u);
  EXPECT_LT(lag, (size_t)(0.005 * kRate)) << "a few milliseconds of look-ahead";
  for (size_t i = 0; i < 2 * lag; ++i) EXPECT_EQ(out[i], 0.f);
  for (size_t i = 2 * lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * lag]) << i;
}

TEST(LimiterTest, SoundsAddingUpPastFullScaleNeverPassTheCeilingAndTheGainComesBack) {
  // A sudden burst of five loud effects over quiet music, in blocks of the size the mixer hands over.
  std::vector<float> music = Sine(0.4f, 220.f, 1.f);
  std::vector<float> mix = music;
  for (int k = 0; k < 5; ++k) {
    std::vector<float> hit = Sine(0.9f, 523.f + 40.f * (float)k, 0.15f);
    size_t at = (size_t)(0.3 * kRate + 0.004 * kRate * k) * 2;
    for (size_t i = 0; i < hit.size(); ++i) mix[at + i] += hit[i];
  }
  ASSERT_GT(Peak(mix), 3.f);
  Limiter limiter(kRate, 2);
  for (size_t at = 0; at < mix.size(); at += 2048) {
    size_t frames = std::min<size_t>(1024, (mix.size() - at) / 2);
    limiter.Process(mix.data() + at, frames);
  }
  EXPECT_LE(Peak(mix), limiter.Ceiling());
  EXPECT_GT(Peak(mix, 0, (size_t)(0.29 * kRate) * 2), 0.399f) << "the music before the burst is untouched";
  // Well after the burst the music is back at its level.
  EXPECT_NEAR(Peak(mix, (size_t)(0.9 * kRate) * 2), 0.4f, 0.01f);

  // Between the burst's onset and its end, the output never jumps: no step larger than the signal's own.
  float largest = 0.f;
  for (size_t i = 2; i < mix.size(); i += 2) largest = std::max(largest, std::fabs(mix[i] - mix[i - 2]));
  EXPECT_LT(largest, 0.25f);
}

TEST(LimiterTest, ASingleSampleSpikeIsCaught) {
  Limiter limiter(kRate, 1);
  std::vector<float> s(1000, 0.f);
  s[500] = 4.f;
  s[501] = -3.f;
  limiter.Process(s.data(), s.size());
  EXPECT_LE(Peak(s), limiter.Ceiling());
  EXPECT_GT(Peak(s), limiter.Ceiling() * 0.99f) << "limited to the ceiling, not silenced";
}

}  // namespace
}  // namespace kelvorin::platform::audio

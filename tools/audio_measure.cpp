// Measures a recording of the game's mix, as SDL's disk audio driver writes it (raw interleaved samples):
// its length, peak, clipped samples and constant offset. Prints one JSON line; with limits given, exits 1
// when the recording passes one of them.
//
//   kelvorin_audio_measure FILE [--format f32|s16] [--channels N] [--rate HZ]
//                          [--max-clipped N] [--max-offset SHARE]

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Running totals of the recording. A frame is one sample for every channel; clipped and peak cover
// all channels together, while sum and squares hold one entry per channel.
struct Measure {
  uint64_t frames = 0;
  uint64_t clipped = 0;
  double peak = 0.0;
  std::vector<double> sum;
  std::vector<double> squares;
};

int Usage() {
  std::fprintf(stderr,
               "usage: kelvorin_audio_measure FILE [--format f32|s16] [--channels N] [--rate HZ] "
               "[--max-clipped N] [--max-offset SHARE]\n");
  return 2;
}

}  // namespace

// Parses the flags, reads the file in blocks while adding to the totals, prints the JSON line and
// only then applies the limits, so the figures appear even when a limit fails. Exits 2 for wrong
// usage and 1 for an unreadable file, a passed limit or an empty recording.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string file = argv[1];
  std::string format = "f32";
  int channels = 2;
  int rate = 44100;
  // An unset limit is not checked, which differs from a limit of 0, where a single clipped sample
  // fails.
  std::optional<uint64_t> maxClipped;
  std::optional<double> maxOffset;
  for (int i = 2; i < argc; ++i) {
    std::string flag = argv[i];
    // Every flag takes a value, so a flag at the very end is a usage error.
    if (i + 1 >= argc) return Usage();
    std::string value = argv[++i];
    if (flag == "--format" && (value == "f32" || value == "s16"))
      format = value;
    else if (flag == "--channels" && std::atoi(value.c_str()) > 0)
      channels = std::atoi(value.c_str());
    else if (flag == "--rate" && std::atoi(value.c_str()) > 0)
      rate = std::atoi(value.c_str());
    else if (flag == "--max-clipped")
      maxClipped = std::strtoull(value.c_str(), nullptr, 10);
    else if (flag == "--max-offset")
      maxOffset = std::strtod(value.c_str(), nullptr);
    else
      return Usage();
  }

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kelvorin_audio_measure: cannot read %s\n", file.c_str());
    return 1;
  }
  Measure m;
  m.sum.assign((size_t)channels, 0.0);
  m.squares.assign((size_t)channels, 0.0);
  const size_t sampleBytes = format == "f32" ? 4 : 2;
  // Holds 4096 whole frames, 32768 bytes for f32 stereo, so full reads never split a sample.
  std::vector<char> buffer(sampleBytes * (size_t)channels * 4096);
  uint64_t index = 0;
  while (in) {
    in.read(buffer.data(), (std::streamsize)buffer.size());
    // The last read usually falls short and ends the loop, but gcount still tells how much
    // arrived, so the tail is measured too.
    const size_t samples = (size_t)in.gcount() / sampleBytes;
    for (size_t i = 0; i < samples; ++i, ++index) {
      double v;
      bool clipped;
      if (format == "f32") {
        float f;
        std::memcpy(&f, buffer.data() + i * 4, 4);
        v = f;
        // A float sample at or past full scale becomes the extreme 16-bit value on a device.
        clipped = std::fabs(v) >= 1.0;
      } else {
        int16_t s;
        std::memcpy(&s, buffer.data() + i * 2, 2);
        // Maps -32768 to exactly -1.0 but 32767 to just under 1.0, so clipping is tested on the
        // integer.
        v = s / 32768.0;
        clipped = s == 32767 || s == -32768;
      }
      // The index runs on across blocks: in stereo, sample 5 belongs to channel 1.
      const size_t c = (size_t)(index % (uint64_t)channels);
      m.sum[c] += v;
      m.squares[c] += v * v;
      m.peak = std::fmax(m.peak, std::fabs(v));
      if (clipped) ++m.clipped;
    }
  }
  m.frames = index / (uint64_t)channels;
  double offset = 0.0;
  double rms = 0.0;
  std::string offsets;
  for (size_t c = 0; c < (size_t)channels; ++c) {
    const double mean = m.frames ? m.sum[c] / (double)m.frames : 0.0;
    // Takes the worst channel, so offsets of 0.1 and -0.1 report 0.1 and do not cancel out.
    offset = std::fmax(offset, std::fabs(mean));
    rms = std::fmax(rms, m.frames ? std::sqrt(m.squares[c] / (double)m.frames) : 0.0);
    char part[32];
    std::snprintf(part, sizeof part, "%s%.6f", c ? "," : "", mean);
    offsets += part;
  }
  // A peak of 0.5 prints as -6.02 dBFS; silence has no logarithm and prints -200.
  std::printf(
      "{\"seconds\":%.2f,\"samples\":%llu,\"clipped\":%llu,\"peak\":%.4f,\"peakDbfs\":%.2f,\"rms\":%.4f,"
      "\"offset\":[%s],\"offsetShare\":%.6f}\n",
      (double)m.frames / rate, (unsigned long long)m.frames * (unsigned long long)channels,
      (unsigned long long)m.clipped, m.peak, m.peak > 0 ? 20.0 * std::log10(m.peak) : -200.0, rms,
      offsets.c_str(), offset);
  bool fail = false;
  // A count equal to the limit still passes.
  if (maxClipped && m.clipped > *maxClipped) {
    std::fprintf(stderr, "kelvorin_audio_measure: %llu clipped samples (at most %llu)\n",
                 (unsigned long long)m.clipped, (unsigned long long)*maxClipped);
    fail = true;
  }
  if (maxOffset && offset > *maxOffset) {
    std::fprintf(stderr, "kelvorin_audio_measure: an offset of %.4f of full scale (at most %.4f)\n", offset,
                 *maxOffset);
    fail = true;
  }
  // An empty recording fails even with no limits given.
  if (m.frames == 0) {
    std::fprintf(stderr, "kelvorin_audio_measure: %s holds no samples\n", file.c_str());
    fail = true;
  }
  return fail ? 1 : 0;
}

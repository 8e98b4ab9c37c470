/*
 * Supplies local time either from the system clock or from a fixed start plus the seconds passed
 * to Advance. One shared state selects the source: Start switches to the fixed clock and Reset
 * switches back.
 */
#include "platform/time/local_clock.hpp"

#include <cmath>
#include <ctime>

#include "platform/math/mathf.hpp"

namespace kelvorin::platform::time {
namespace {

namespace Mathf = core::Mathf;

struct FixedClock {
  bool fixed = false;
  int64_t startTicks = 0;
  // Accumulated in double seconds and converted on read, so 1/60 s frames do not lose a fraction each.
  double elapsedSeconds = 0.0;
};

FixedClock g;

int64_t ClampTicks(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > MaxTicks) return MaxTicks;
  return ticks;
}

}  // namespace

int64_t LocalClock::RealNowTicks() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  time_t seconds = now.tv_sec;
  tm local{};
  long offset = 0;
  // If the conversion fails, the offset stays 0 and the result is UTC.
  if (localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
  int64_t localSeconds = (int64_t)now.tv_sec + offset;
  return ClampTicks(UnixEpochTicks + localSeconds * TicksPerSecond + (int64_t)now.tv_nsec / 100);
}

int64_t LocalClock::NowTicks() {
  if (!g.fixed) return RealNowTicks();
  int64_t elapsed = Mathf::SaturateToInt64(std::nearbyint(g.elapsedSeconds * (double)TicksPerSecond));
  // Comparing against the remaining room avoids overflow in the sum below.
  if (elapsed > MaxTicks - g.startTicks) return MaxTicks;
  return g.startTicks + elapsed;
}

// Starting again also discards the time advanced so far.
void LocalClock::Start(int64_t ticks) {
  g.fixed = true;
  g.startTicks = ClampTicks(ticks);
  g.elapsedSeconds = 0.0;
}

void LocalClock::Advance(double realSeconds) {
  // A single NaN or infinity would stay in the running sum and spoil later reads.
  if (!g.fixed || !std::isfinite(realSeconds) || realSeconds <= 0.0) return;
  g.elapsedSeconds += realSeconds;
}

void LocalClock::Reset() {
  g = FixedClock{};
}

bool LocalClock::IsFixed() {
  return g.fixed;
}

}  // namespace kelvorin::platform::time

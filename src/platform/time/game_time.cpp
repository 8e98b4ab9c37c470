/*
 * Keeps a scaled, an unscaled and a fixed-step clock in one shared state. BeginFrame moves the
 * first two; BeginFixedStep is then called until it returns false, with EndFixedStep after each
 * step it grants. Between those two calls time() and deltaTime() answer from the fixed clock.
 */
#include "platform/time/game_time.hpp"

#include <algorithm>

namespace kelvorin::platform::time {
namespace {

struct ClockState {
  double time = 0.0;
  double fixedTime = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float timeScale = 1.f;
  uint64_t timeScaleWrites = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

ClockState g;
constexpr double kFixedStep = 0.02;
// Limits what one long frame can add: a two-second stall counts as a third of a second.
constexpr float kMaxDelta = 1.f / 3.f;

}  // namespace

float Time::time() {
  return (float)(g.inFixedStep ? g.fixedTime : g.time);
}
float Time::deltaTime() {
  return g.inFixedStep ? fixedDeltaTime : g.deltaTime;
}
float Time::fixedTime() {
  return (float)g.fixedTime;
}
float Time::unscaledTime() {
  return (float)g.unscaledTime;
}
float Time::unscaledDeltaTime() {
  return g.unscaledDeltaTime;
}
float Time::timeScale() {
  return g.timeScale;
}
void Time::SetTimeScale(float scale) {
  g.timeScale = std::max(0.f, scale);
  ++g.timeScaleWrites;
}
uint64_t Time::timeScaleWrites() {
  return g.timeScaleWrites;
}
int64_t Time::frameCount() {
  return g.frameCount;
}
bool Time::inFixedStep() {
  return g.inFixedStep;
}
double Time::timeAsDouble() {
  return g.inFixedStep ? g.fixedTime : g.time;
}
double Time::unscaledTimeAsDouble() {
  return g.unscaledTime;
}

// The cap applies before the scale, so 0.5 real seconds at scale 0.5 advance game time by a sixth
// of a second.
void Time::BeginFrame(float realDelta) {
  float clamped = std::clamp(realDelta, 0.f, kMaxDelta);
  g.unscaledDeltaTime = clamped;
  g.deltaTime = clamped * g.timeScale;
  g.unscaledTime += clamped;
  g.time += g.deltaTime;
  ++g.frameCount;
}

// Grants a step only when it fits whole below the scaled clock. From zero, a time of 0.05 allows
// steps to 0.02 and 0.04; the rest waits for a later frame.
bool Time::BeginFixedStep() {
  // A small tolerance keeps exact multiples of the step from being lost to rounding.
  if (g.fixedTime + kFixedStep > g.time + 1e-9) return false;
  g.fixedTime += kFixedStep;
  g.inFixedStep = true;
  return true;
}

void Time::EndFixedStep() {
  g.inFixedStep = false;
}

void Time::Reset() {
  // Putting the scale back to 1 is a write too; the count never goes back.
  const uint64_t writes = g.timeScaleWrites;
  g = ClockState{};
  g.timeScaleWrites = writes + 1;
}

}  // namespace kelvorin::platform::time

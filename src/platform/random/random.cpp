#include "platform/random/random.hpp"

#include <cmath>

namespace kelvorin::platform::random {
namespace {

// Spreads a 32-bit seed over 64 bits so that nearby seeds start far apart (splitmix64 finaliser).
uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void Generator::Seed(uint32_t seed) {
  _increment = (Mix(seed ^ 0xDA3E39CB94B95BDBull) << 1) | 1u;
  _state = 0;
  NextUInt();
  _state += Mix(seed);
  NextUInt();
}

uint32_t Generator::NextUInt() {
  uint64_t old = _state;
  _state = old * kMultiplier + _increment;
  auto xorshifted = (uint32_t)(((old >> 18) ^ old) >> 27);
  auto rot = (uint32_t)(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Generator::Range(int min, int max) {
  if (max <= min) return min;
  // The span fits 32 bits even for INT_MIN..INT_MAX. Multiply-shift with rejection keeps it unbiased.
  auto span = (uint32_t)((int64_t)max - (int64_t)min);
  uint64_t product = (uint64_t)NextUInt() * span;
  auto low = (uint32_t)product;
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = (uint64_t)NextUInt() * span;
      low = (uint32_t)product;
    }
  }
  return (int)((int64_t)min + (int64_t)(product >> 32));
}

float Generator::UnitFromBits(uint32_t bits) {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
  return (float)(bits >> 8) / 16777215.f;
}

float Generator::Value() {
  return UnitFromBits(NextUInt());
}

float Generator::Range(float min, float max) {
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  float v = min + (max - min) * Value();
  // Rounding in the product may step just past an end; the ends themselves stay reachable.
  return v < lo ? lo : (v > hi ? hi : v);
}

core::Vec2 Generator::InsideUnitCircle() {
  double r = std::sqrt((double)Value());
  double a = (double)Value() * kTwoPi;
  return {(float)(r * std::cos(a)), (float)(r * std::sin(a))};
}

core::Vec2 Generator::OnUnitCircle() {
  double a = (double)Value() * kTwoPi;
  return {(float)std::cos(a), (float)std::sin(a)};
}

Generator& Random::Global() {
  static Generator generator;
  return generator;
}

}  // namespace kelvorin::platform::random

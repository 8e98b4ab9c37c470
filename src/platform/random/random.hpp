#pragma once

#include <cstdint>

#include "platform/math/math.hpp"

/// Seeded random numbers. Every draw the game makes goes through Random (one process-wide stream);
/// subsystems that must not disturb that stream, such as tween shakes, own a Generator of their own.
namespace kelvorin::platform::random {

/// A deterministic generator (PCG-XSH-RR, 64-bit state, 32-bit output). The same seed always gives the
/// same sequence on every platform; nothing here reads the clock or the operating system.
class Generator {
 public:
  static constexpr uint32_t kDefaultSeed = 0x4B454C56u;

  explicit Generator(uint32_t seed = kDefaultSeed) { Seed(seed); }

  /// Restarts the sequence of this seed.
  void Seed(uint32_t seed);
  /// 32 uniformly distributed bits.
  uint32_t NextUInt();

  /// A uniform integer in [min, max): the upper bound is never drawn. Returns `min` when max <= min.
  int Range(int min, int max);
  /// A uniform real between the bounds with both ends possible (the bounds may come in either order).
  float Range(float min, float max);
  /// A uniform real in [0, 1], both ends possible.
  float Value();
  /// A uniform point inside the circle of radius 1 (the rim included).
  core::Vec2 InsideUnitCircle();
  /// A uniform point on the circle of radius 1.
  core::Vec2 OnUnitCircle();

  /// Maps 32 random bits to [0, 1] inclusive: 0 gives exactly 0 and all ones exactly 1.
  static float UnitFromBits(uint32_t bits);

 private:
  uint64_t _state = 0;
  uint64_t _increment = 1;
};

/// The process-wide random source. Seeded with Generator::kDefaultSeed at start, so that runs repeat;
/// the command line's `--seed` calls Seed before the first frame.
class Random {
 public:
  static void Seed(uint32_t seed) { Global().Seed(seed); }
  /// A uniform integer in [min, max); `min` when max <= min.
  static int Range(int min, int max) { return Global().Range(min, max); }
  /// A uniform real between the bounds, both ends possible.
  static float Range(float min, float max) { return Global().Range(min, max); }
  /// A uniform real in [0, 1], both ends possible.
  static float Value() { return Global().Value(); }
  static core::Vec2 InsideUnitCircle() { return Global().InsideUnitCircle(); }
  static core::Vec2 OnUnitCircle() { return Global().OnUnitCircle(); }
  static Generator& Global();
};

}  // namespace kelvorin::platform::random

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/math.hpp"

/// Number helpers with the conversions the game's formulas rely on. Every float-to-integer conversion in
/// the project goes through these, so none can be undefined behaviour.
namespace kelvorin::platform::core::Mathf {

inline constexpr float Deg2Rad = 0.0174532924f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float PI = 3.14159274f;

/// Truncates toward zero, saturating: NaN gives 0, values below the range INT_MIN, above it INT_MAX.
inline int32_t SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

/// As SaturateToInt, into 64 bits.
inline int64_t SaturateToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  if (v >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(v);
}

/// v held in the range of int32.
inline int32_t ClampToInt(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

/// a + b, saturating at the ends of int32 instead of wrapping: the way counters, coins and scores add up.
inline int32_t AddSaturated(int32_t a, int64_t b) {
  // Far beyond any int32 sum; keeps the 64-bit addition itself from overflowing.
  constexpr int64_t kReach = int64_t{1} << 33;
  return ClampToInt((int64_t)a + (b < -kReach ? -kReach : (b > kReach ? kReach : b)));
}

/// a + b, saturating at the ends of int64.
inline int64_t AddSaturated64(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

/// Nearest integer, halves to even (0.5 → 0, 1.5 → 2, −2.5 → −2), saturating.
inline int32_t RoundToInt(float v) {
  return SaturateToInt(std::nearbyint((double)v));
}
/// Nearest whole float, halves to even.
inline float Round(float v) {
  return (float)std::nearbyint((double)v);
}
inline float Floor(float v) {
  return (float)std::floor((double)v);
}
inline float Ceil(float v) {
  return (float)std::ceil((double)v);
}
inline int32_t FloorToInt(float v) {
  return SaturateToInt(std::floor((double)v));
}
inline int32_t CeilToInt(float v) {
  return SaturateToInt(std::ceil((double)v));
}

inline float Abs(float v) {
  return std::fabs(v);
}
/// +1 for zero and −0, as the engine's sign does.
inline float Sign(float v) {
  return v >= 0.f ? 1.f : -1.f;
}
inline float Min(float a, float b) {
  return a < b ? a : b;
}
inline float Max(float a, float b) {
  return a > b ? a : b;
}
inline int Min(int a, int b) {
  return a < b ? a : b;
}
inline int Max(int a, int b) {
  return a > b ? a : b;
}
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.f, 1.f);
}
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.f;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// Float remainder (fmod semantics, sign of the dividend).
inline float Mod(float a, float b) {
  return (float)std::fmod((double)a, (double)b);
}
/// Wraps v into [0, length).
inline float Repeat(float v, float length) {
  return Clamp(v - Floor(v / length) * length, 0.f, length);
}
inline float Sin(float v) {
  return (float)std::sin((double)v);
}
inline float Cos(float v) {
  return (float)std::cos((double)v);
}
inline float Atan2(float y, float x) {
  return (float)std::atan2((double)y, (double)x);
}
inline float Sqrt(float v) {
  return (float)std::sqrt((double)v);
}
inline float Pow(float a, float b) {
  return (float)std::pow((double)a, (double)b);
}
inline bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), 1.17549435e-38f * 8.f);
}
inline Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
  Vec2 d = target - cur;
  float m = d.Magnitude();
  if (m <= maxDelta || m == 0.f) return target;
  return cur + d / m * maxDelta;
}

}  // namespace kelvorin::platform::core::Mathf

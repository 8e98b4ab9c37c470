/*
 * Checks the bounds, spread and repeatability of the random generator and of the shared Random
 * built on it. The seeds are fixed, so even the statistical checks give the same result on each
 * run.
 */
#include "platform/random/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace kelvorin::platform::random {
namespace {

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
  Generator g(7);
  std::vector<int> hits(5, 0);
  for (int i = 0; i < 20000; ++i) {
    int v = g.Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    ++hits[(size_t)(v - 3)];
  }
  // Uniform within a few percent: 4000 expected per value.
  for (int h : hits) EXPECT_NEAR(h, 4000, 250);
}

// When the upper bound is not above the lower one, the lower one is returned: 9..2 gives 9.
TEST(RandomTest, IntegerRangeEdgeBounds) {
  Generator g(11);
  struct Case {
    int min, max, expected;
  } cases[] = {{5, 5, 5}, {9, 2, 9}, {-3, -3, -3}, {0, 1, 0}, {INT_MAX, INT_MAX, INT_MAX}};
  for (const Case& c : cases)
    for (int i = 0; i < 50; ++i) EXPECT_EQ(g.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
  // The widest span neither overflows nor reaches the upper bound.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(g.Range(INT_MIN, INT_MAX), INT_MAX);
  // With INT_MAX excluded, only one value is left in this range.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(g.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(RandomTest, RealRangeIncludesBothEnds) {
  EXPECT_EQ(Generator::UnitFromBits(0u), 0.f);
  // All bits set gives exactly 1, so the upper end can be reached, unlike in the integer range.
  EXPECT_EQ(Generator::UnitFromBits(0xFFFFFFFFu), 1.f);
  EXPECT_EQ(Generator::UnitFromBits(0x000000FFu), 0.f);  // the low bits do not matter

  Generator g(3);
  // The bounds may come in either order or be equal, hence the sorting into `lo` and `hi` below.
  struct Case {
    float a, b;
  } cases[] = {{1.55f, 1.6f}, {-0.5f, 0.5f}, {0.6f, 0.4f}, {2.f, 2.f}, {-120.f, -71.f}};
  for (const Case& c : cases) {
    float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
    // Each starts at the opposite end, so the first draw replaces it. After 20000 draws both must
    // lie within a thousandth of the span from their ends.
    float seenMin = hi, seenMax = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = g.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenMin = std::fmin(seenMin, v);
      seenMax = std::fmax(seenMax, v);
    }
    EXPECT_LE(seenMin - lo, (hi - lo) * 0.001f);
    EXPECT_LE(hi - seenMax, (hi - lo) * 0.001f);
  }
}

TEST(RandomTest, SameSeedRepeatsAndSeedsDiffer) {
  Generator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    // One difference in 100 draws is enough, since single values may coincide.
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);

  Random::Seed(99);
  int first = Random::Range(0, 1000000);
  float second = Random::Value();
  // Seeding again must restart the whole sequence, across integer and real draws alike.
  Random::Seed(99);
  EXPECT_EQ(Random::Range(0, 1000000), first);
  EXPECT_EQ(Random::Value(), second);
}

TEST(RandomTest, CirclePoints) {
  Generator g(5);
  for (int i = 0; i < 2000; ++i) {
    // The small allowance covers rounding in the computed length.
    EXPECT_LE(g.InsideUnitCircle().Magnitude(), 1.f + 1e-6f);
    EXPECT_NEAR(g.OnUnitCircle().Magnitude(), 1.f, 1e-5f);
  }
}

}  // namespace
}  // namespace kelvorin::platform::random

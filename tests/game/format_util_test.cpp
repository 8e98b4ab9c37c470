/*
 * Checks the text made from amounts and durations against tables of inputs and exact strings. A
 * mismatch prints its input, and EXPECT lets the remaining rows run.
 */
#include "record/format_util.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace kelvorin::record {
namespace {

struct TextCase {
  int64_t value;
  const char* text;
};

// Amounts are cut, not rounded, to one decimal (1999 gives 1.9K), and a zero decimal is dropped.
// Negative amounts get no suffix: −1500 stays whole.
TEST(FormatUtilTest, FormatMoney) {
  const TextCase cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1500, "1.5K"},
      {1999, "1.9K"},
      {12345, "12.3K"},
      {999999, "999.9K"},
      {1000000, "1M"},
      {1234567, "1.2M"},
      {2500000000, "2.5B"},
      // 10^12 as a float is 999,999,995,904, below 10^12.
      {1000000000000, "1000B"},
      {1500000000000, "1.5T"},
      {-5, "-5"},
      {-1500, "-1500"},
      {INT64_MAX, "9223372T"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(FormatUtil::FormatMoney(c.value), c.text) << c.value;
}

// The detailed form groups all digits and shows negatives as 0. The high score uses that form up
// to 9,999 and the short one from 10,000.
TEST(FormatUtilTest, FormatMoneyDetailAndHighScore) {
  const TextCase detail[] = {{0, "0"},
                             {999, "999"},
                             {1000, "1,000"},
                             {1234567, "1,234,567"},
                             {100000, "100,000"},
                             {-5, "0"},
                             {INT64_MAX, "9,223,372,036,854,775,807"}};
  for (const TextCase& c : detail) EXPECT_EQ(FormatUtil::FormatMoneyDetail(c.value), c.text) << c.value;
  const TextCase high[] = {{9999, "9,999"}, {10000, "10K"}, {12345, "12.3K"}, {0, "0"}};
  for (const TextCase& c : high) EXPECT_EQ(FormatUtil::FormatHighScore(c.value), c.text) << c.value;
}

// Down means towards minus infinity: −1.25 × 10 = −12.5 drops to −13, giving −1.3.
TEST(FormatUtilTest, Floor2KeepsOneDecimalRoundingDown) {
  EXPECT_EQ(FormatUtil::Floor2(1.99f), 1.9f);
  EXPECT_EQ(FormatUtil::Floor2(-1.25f), -1.3f);
  EXPECT_EQ(FormatUtil::Floor2(12.345f), 12.3f);
  EXPECT_EQ(FormatUtil::Floor2(5.f), 5.f);
}

TEST(FormatUtilTest, Durations) {
  struct Case {
    int64_t seconds;
    const char* clock;
    const char* words;
  };
  // The rows sit on the edges between units. 754 s is 12 × 60 + 34; 3661 s loses its last second;
  // 90061 s is a day, an hour and 61 s, shown without the minutes.
  const Case cases[] = {
      {0, "00:00", "0 SECOND"},
      {5, "00:05", "5 SECOND"},
      {59, "00:59", "59 SECOND"},
      {60, "01:00", "1 MINUTE"},
      {754, "12:34", "12 MINUTE"},
      {3599, "59:59", "59 MINUTE"},
      {3600, "01H 00M", "01H 0M"},
      {3661, "01H 01M", "01H 1M"},
      {86399, "23H 59M", "23H 59M"},
      {86400, "1D 0H", "1D 0H"},
      {90061, "1D 1H", "1D 1H"},
      {36000, "10H 00M", "10H 0M"},
      {30 * 86400 + 7200, "30D 2H", "30D 2H"},
      {-5, "00:00", "0 SECOND"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatUtil::FormatTime(c.seconds), c.clock) << c.seconds;
    EXPECT_EQ(FormatUtil::FormatTimeLeagues(c.seconds), c.words) << c.seconds;
  }
}

}  // namespace
}  // namespace kelvorin::record

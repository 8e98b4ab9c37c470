/*
 * Turns coin amounts, scores and durations into short display texts. The two money forms share no
 * state: one scales a float and cuts it to one decimal, the other groups the exact digits, and a
 * score picks between them by size. Both duration forms start from the same split into days,
 * hours, minutes and seconds, then show at most the two largest units.
 */
#include "record/format_util.hpp"

#include "platform/core/number_format.hpp"
#include "platform/math/mathf.hpp"

namespace kelvorin::record {
namespace {

namespace Mathf = platform::core::Mathf;

struct Duration {
  int64_t days = 0;
  int64_t hours = 0;
  int64_t minutes = 0;
  int64_t seconds = 0;
};

// Negative input counts as 0. Each remainder strips the larger units first: 90061 gives 1 day, 1
// hour, 1 minute and 1 second.
Duration Split(int64_t t) {
  if (t < 0) t = 0;
  Duration d;
  if (t >= 86400) {
    d.days = t / 86400;
    d.hours = t % 86400 / 3600;
    d.minutes = t % 3600 / 60;
    d.seconds = t % 60;
  } else if (t >= 3600) {
    d.hours = t / 3600;
    d.minutes = t % 3600 / 60;
    d.seconds = t % 60;
  } else if (t >= 60) {
    d.minutes = t / 60;
    d.seconds = t % 60;
  } else {
    d.seconds = t;
  }
  return d;
}

std::string TwoDigits(int64_t v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

float FormatUtil::Floor2(float f) {
  return Mathf::Floor(f * 10.f) / 10.f;
}

std::string FormatUtil::FormatMoney(int64_t money) {
  float m = (float)money;
  const char* suffix = "";
  // The suffix is chosen before rounding, and rounding goes down, so a value can't spill into the
  // next unit: 999999 stays in K as 999.9.
  double wide = (double)m;
  if (wide >= 1e12) {
    suffix = "T";
    m = m / (float)1e12;
  } else if (wide >= 1e9) {
    suffix = "B";
    m = m / (float)1e9;
  } else if (wide >= 1e6) {
    suffix = "M";
    m = m / (float)1e6;
  } else if (wide >= 1e3) {
    suffix = "K";
    m = m / (float)1e3;
  }
  m = Floor2(m);
  return platform::core::FormatFloat(m) + suffix;
}

std::string FormatUtil::FormatMoneyDetail(int64_t money) {
  if (money < 0) money = 0;
  std::string digits = std::to_string(money);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1 (6
    // left) and i = 4 (3 left). The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormatUtil::FormatHighScore(int64_t score) {
  return score > 9999 ? FormatMoney(score) : FormatMoneyDetail(score);
}

std::string FormatUtil::FormatTime(int64_t timeSecond) {
  Duration d = Split(timeSecond);
  if (d.days > 0) return std::to_string(d.days) + "D " + std::to_string(d.hours) + "H";
  if (d.hours == 0 && d.minutes == 0) return "00:" + TwoDigits(d.seconds);
  if (d.hours == 0) return TwoDigits(d.minutes) + ":" + TwoDigits(d.seconds);
  return TwoDigits(d.hours) + "H " + TwoDigits(d.minutes) + "M";
}

std::string FormatUtil::FormatTimeLeagues(int64_t timeSecond) {
  Duration d = Split(timeSecond);
  if (d.days > 0) return std::to_string(d.days) + "D " + std::to_string(d.hours) + "H";
  if (d.hours == 0 && d.minutes == 0) return std::to_string(d.seconds) + " SECOND";
  if (d.hours == 0) return std::to_string(d.minutes) + " MINUTE";
  return TwoDigits(d.hours) + "H " + std::to_string(d.minutes) + "M";
}

}  // namespace kelvorin::record

#include "platform/core/number_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvorin::platform::core {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(FormatFloatTest, GeneralFormWithSevenDigits) {
  const FloatCase cases[] = {
      {0.1f, "0.1"},
      {1.f / 3.f, "0.3333333"},
      {12345678.f, "1.234568E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      // 17 digits "12345685000000000" round half away from zero; C's %.7G would round to even.
      {1234568.5f, "1234569"},
      {9999999.f, "9999999"},
      // Rounding carries into a new digit; the form is chosen by the exponent after rounding.
      {1e11f, "1E+11"},  // held as 99999997952
      {0.000099999996f, "0.0001"},
      {99999992.f, "9.999999E+07"},
      {1.2f, "1.2"},
      {999.9f, "999.9"},
      {1000.f, "1000"},
      {20.f, "20"},
      {-5.f, "-5"},
      {-1.3f, "-1.3"},
      {-12345678.f, "-1.234568E+07"},
      {1.5e-5f, "1.5E-05"},
      {1e-45f, "1.401298E-45"},
      {0.f, "0"},
      {-0.f, "0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::nanf(""), "NaN"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << "value " << (double)c.value;
}

}  // namespace
}  // namespace kelvorin::platform::core

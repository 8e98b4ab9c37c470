#pragma once

#include <string>

/// Number-to-text conversions with the forms the player sees, fixed to en-US.
namespace kelvorin::platform::core {

/// A float in general form with 7 significant digits, en-US: the value's 17 leading digits rounded half away
/// from zero to 7, trailing zeros dropped; "E+XX" exponent form (capital E, signed, at least two digits) when
/// the decimal exponent is 7 or more or −5 or less. 0.1f → "0.1", 1f/3 → "0.3333333", 1e7f → "1E+07",
/// 1234568.5f → "1234569", −0 → "0", NaN → "NaN", ±∞ → "Infinity" / "-Infinity".
std::string FormatFloat(float value);

}  // namespace kelvorin::platform::core

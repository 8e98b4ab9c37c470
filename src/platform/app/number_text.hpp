#pragma once

#include <cstdint>
#include <string_view>

/// Numbers read from the command line and from scenario lines.
namespace kelvorin::platform::app {

/// A whole decimal number, with an optional leading '+'. False for anything else, trailing text included,
/// and for values outside int64.
bool ParseInt(std::string_view text, int64_t& out);

/// A finite decimal number in fixed or exponent form, with an optional leading '+'. False for anything
/// else, trailing text, infinities and NaN included.
bool ParseReal(std::string_view text, double& out);

}  // namespace kelvorin::platform::app

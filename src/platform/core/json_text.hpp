#pragma once

#include <string>
#include <string_view>

/// The pieces of JSON text that the scenario runner's values and the event log both write.
namespace kelvorin::platform::core {

/// Appends `text` as a JSON string literal, quotes included: '"' and '\\' escaped, \n \r \t \b \f by name,
/// other control characters and DEL as \u00XX; UTF-8 passes through byte for byte.
void AppendJsonString(std::string& out, std::string_view text);

/// Appends a float as the shortest text that reads back to the same float ("0.1", "-2"); null for NaN and
/// infinities, which JSON has no numbers for.
void AppendJsonFloat(std::string& out, float value);

}  // namespace kelvorin::platform::core

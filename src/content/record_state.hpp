#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/json.hpp"
#include "record/data_game.hpp"

/// The saved record seen from scenarios and tools: "record.Coin", "record.CannonStatuses", ... one name per
/// field of DataGame, read and written in memory (the record is stored at its save points).
namespace kelvorin::content {

/// The field as JSON: numbers, booleans, arrays of booleans, and CannonStatuses as an array of
/// {"IsOpen", "NumTry", "Id"} objects. Nothing for an unknown field.
std::optional<platform::app::Json> RecordFieldGet(const record::DataGame& data, std::string_view field);
/// Writes the field; returns an empty string when taken, else why not (the record is then unchanged).
std::string RecordFieldSet(record::DataGame& data, std::string_view field, const platform::app::Json& value);
/// Every field name, in the record's order.
std::vector<std::string> RecordFieldNames();

/// Registers the "record." provider on Preference::Instance().DataGame.
void RegisterRecordState();

}  // namespace kelvorin::content

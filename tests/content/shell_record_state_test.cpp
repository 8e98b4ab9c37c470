/*
 * Checks that a game record can be read and written field by field through names and JSON values.
 * The first test takes the expected names from the stored XML document itself and passes each
 * value out and back in. The second feeds single fields good and bad values, where an empty reply
 * means the value was taken and a text means it was refused.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/record_state.hpp"
#include "record/data_game.hpp"
#include "record/data_game_xml.hpp"

namespace kelvorin::content {
namespace {

using platform::app::Json;

// The result is dereferenced at once, so the text has to be valid JSON.
Json Parse(const char* text) {
  return *Json::Parse(text);
}

TEST(ShellRecordState, EveryFieldReadsAndWritesByName) {
  record::DataGame data;
  // One name per element of the stored document, in its order.
  std::vector<std::string> elements;
  std::istringstream document(record::DataGameXml::Write(data));
  // Only lines indented by exactly two spaces that open an element count, which leaves out the
  // root, closing tags and anything nested deeper. From a line starting "  <Coin>" the name runs
  // from index 3 to the '>' at 7, giving "Coin".
  for (std::string line; std::getline(document, line);)
    if (line.size() > 3 && line.compare(0, 3, "  <") == 0 && line[3] != '/')
      elements.push_back(line.substr(3, line.find_first_of(" />", 3) - 3));
  EXPECT_EQ(RecordFieldNames(), elements);
  for (const std::string& name : RecordFieldNames()) {
    std::optional<Json> value = RecordFieldGet(data, name);
    ASSERT_TRUE(value) << name;
    EXPECT_EQ(RecordFieldSet(data, name, *value), "") << name << " takes back what it gives";
  }
  // Writing back every value that was read must leave the record equal to a new one.
  EXPECT_EQ(data, record::DataGame());
  // A near miss of "Coin": names have to match exactly for both reading and writing.
  EXPECT_FALSE(RecordFieldGet(data, "Coins"));
  EXPECT_NE(RecordFieldSet(data, "Coins", Json(1)), "");
}

TEST(ShellRecordState, ValuesTakeTheFieldsFormsAndRefuseOthers) {
  struct Case {
    const char* field;
    const char* json;
    bool taken;
  };
  // Several rows sit just past a limit: 2147483648 is one above the largest int32,
  // 9223372036854775808 one above the largest int64, and 1e39 is beyond a float. "NumTry" exists
  // only inside a cannon's status, so it is refused as a field of the record.
  const Case cases[] = {
      {"Coin", "2500", true},
      {"Coin", "2500.0", true},
      {"Coin", "2.5", false},
      {"Coin", "2147483648", false},
      {"Coin", "\"2500\"", false},
      {"LastOnlineTime", "639336168000000000", true},
      // Beyond int64 as a number: refused, never converted.
      {"LastOnlineTime", "9223372036854775808", false},
      {"LastOnlineTime", "-1e19", false},
      {"LastOnlineTime", "1e300", false},
      {"NumTry", "1", false},
      {"FirePower", "2.5", true},
      {"FirePower", "1e39", false},
      {"IsMusic", "false", true},
      {"IsMusic", "0", false},
      {"DoneMi", "[true,false,true,false]", true},
      {"DoneMi", "[1,0]", false},
      {"CannonStatuses", R"([{"IsOpen":true,"NumTry":0,"Id":0},{"IsOpen":false,"NumTry":3,"Id":1}])", true},
      {"CannonStatuses", R"([{"IsOpen":"yes"}])", false},
      {"CannonStatuses", R"([{"Owned":true}])", false},
      {"CannonStatuses", "{}", false},
  };
  for (const Case& c : cases) {
    record::DataGame data;
    std::string refused = RecordFieldSet(data, c.field, Parse(c.json));
    EXPECT_EQ(refused.empty(), c.taken) << c.field << " = " << c.json << ": " << refused;
    // A value taken must read back equal to the JSON given, so 2500.0 compares equal to the stored
    // whole number. A refused one must leave the entire record as it was, not just its own field.
    if (c.taken)
      EXPECT_EQ(*RecordFieldGet(data, c.field), Parse(c.json)) << c.field;
    else
      EXPECT_EQ(data, record::DataGame()) << c.field << " unchanged";
  }
}

}  // namespace
}  // namespace kelvorin::content

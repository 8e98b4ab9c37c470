#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/app/json.hpp"
#include "program_runner.hpp"
#include "record/data_game.hpp"
#include "record/data_game_xml.hpp"

// A save whose every numeric field holds one extreme goes through a load, a whole run of the autoplayer
// (coins picked up and paid, runs and losses counted, upgrades bought) and the saves after it. Under the
// sanitizer build any overflow on the way stops the game, so the exit code alone tells it.
namespace {

namespace fs = std::filesystem;
using kelvorin::platform::app::Json;
using kelvorin::record::CannonStatus;
using kelvorin::record::DataGame;
using kelvorin::record::DataGameXml;
using kelvorin::record::FieldRange;
using kelvorin::testing::Quote;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

std::string FloatText(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

// The text of `extreme` for one field: "min" and "max" are the field's own bounds, anything else is used
// as it stands (so an integer field may hold "NaN", which the reader refuses).
std::string ValueFor(const FieldRange& range, const std::string& extreme) {
  if (extreme == "min") return range.IsReal() ? FloatText(range.MinReal) : std::to_string(range.Min);
  if (extreme == "max") return range.IsReal() ? FloatText(range.MaxReal) : std::to_string(range.Max);
  return extreme;
}

std::string DocumentWithEvery(const std::string& extreme) {
  std::string cannonFields, fields;
  for (const FieldRange& range : DataGame::Ranges()) {
    std::string name = range.Name;
    const std::string value = ValueFor(range, extreme);
    if (name.rfind("CannonStatuses.", 0) == 0) {
      name = name.substr(15);
      cannonFields += "<" + name + ">" + value + "</" + name + ">";
    } else {
      fields += "<" + name + ">" + value + "</" + name + ">\n";
    }
  }
  std::string cannons = "<CannonStatuses>";
  for (int i = 0; i < DataGame::CannonCount; ++i)
    cannons += "<CannonStatus><IsOpen>" + std::string(i < 2 ? "true" : "false") + "</IsOpen>" + cannonFields +
               "</CannonStatus>";
  cannons += "</CannonStatuses>\n";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DataGame>\n" + cannons + fields + "</DataGame>";
}

// Every numeric field of `d` within its range; `where` says which record it is.
void ExpectInRange(const DataGame& d, const std::string& where) {
  for (const FieldRange& range : DataGame::Ranges()) {
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (std::is_same_v<Member, int32_t CannonStatus::*>) {
            for (size_t i = 0; i < d.CannonStatuses.size(); ++i) {
              int64_t v = d.CannonStatuses[i].*member;
              EXPECT_TRUE(member == &CannonStatus::Id ? v == (int64_t)i : v >= range.Min && v <= range.Max)
                  << where << ": " << range.Name << "[" << i << "] = " << v;
            }
          } else if constexpr (std::is_same_v<Member, float DataGame::*>) {
            float v = d.*member;
            EXPECT_TRUE(v >= range.MinReal && v <= range.MaxReal)
                << where << ": " << range.Name << " = " << v;
          } else {
            int64_t v = d.*member;
            EXPECT_TRUE(v >= range.Min && v <= range.Max) << where << ": " << range.Name << " = " << v;
          }
        },
        range.Field);
  }
}

class RecordRangesTest : public kelvorin::testing::TempFolderTest,
                         public ::testing::WithParamInterface<const char*> {
 protected:
  RecordRangesTest() : TempFolderTest("kelvorin_ranges_") {}
  Result Run(const std::string& args) {
    return RunGame("--save-dir " + Quote((dir / "save").string()) + " " + args, dir / "stderr.txt",
                   "timeout -s KILL 240");
  }
};

TEST_P(RecordRangesTest, AnExtremeSaveLoadsPlaysAndSavesInRange) {
  const std::string extreme = GetParam();
  Result set = Run("prefs set Kelvorin " + Quote(DocumentWithEvery(extreme)));
  ASSERT_EQ(set.code, 0) << set.err;

  // The dump after the first frame shows the record as loaded; the autoplayer then plays one run.
  fs::path script = dir / "dump.txt";
  std::ofstream(script) << "frames 1\ndump\n";
  Result run =
      Run("--headless --no-render --bot --runs 1 --seed 5 --now 638000000000000000 --seconds 40 "
          "--script " +
          Quote(script.string()));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

  std::istringstream lines(run.out);
  std::optional<Json> dump;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("{\"frame\"", 0) == 0) dump = Json::Parse(line);
  ASSERT_TRUE(dump) << run.out;
  DataGame loaded;
  const Json* state = dump->Find("state");
  ASSERT_NE(state, nullptr);
  for (const FieldRange& range : DataGame::Ranges()) {
    std::string name = range.Name;
    if (name.rfind("CannonStatuses.", 0) == 0) continue;
    const Json* value = state->Find("record." + name);
    ASSERT_NE(value, nullptr) << name;
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (std::is_same_v<Member, float DataGame::*>) {
            loaded.*member = (float)value->AsDouble();
          } else if constexpr (!std::is_same_v<Member, int32_t CannonStatus::*>) {
            loaded.*member = (std::remove_reference_t<decltype(loaded.*member)>)value->AsInt();
          }
        },
        range.Field);
  }
  ExpectInRange(loaded, "as loaded");

  Result stored = Run("prefs get Kelvorin");
  ASSERT_EQ(stored.code, 0) << stored.err;
  DataGame saved;
  EXPECT_TRUE(DataGameXml::Read(stored.out, saved).empty()) << stored.out;
  ExpectInRange(saved, "as saved after the run");
}

INSTANTIATE_TEST_SUITE_P(Extremes, RecordRangesTest,
                         ::testing::Values("min", "max", "-1", "2147483647", "NaN", "INF", "-INF", "1e38"),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             name += std::isalnum((unsigned char)*c) ? *c : (*c == '-' ? 'm' : '_');
                           return name;
                         });

}  // namespace

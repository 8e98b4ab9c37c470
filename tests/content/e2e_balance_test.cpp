/*
 * Runs the game program in its balance mode and checks the exit code, the printed text and the
 * report files. Run() passes the arguments on and directs stderr to a file in the test's temporary
 * folder, where the reports go as well. The tables are read back as lines and compared by their
 * leading columns, so measured values may change without breaking the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using kelvorin::testing::Quote;
using kelvorin::testing::ReadFile;
using kelvorin::testing::Result;
using kelvorin::testing::RunGame;

// Empty lines are kept, but a final newline adds none, so the size is the header plus the rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class BalanceProgramTest : public kelvorin::testing::TempFolderTest {
 protected:
  BalanceProgramTest() : TempFolderTest("kelvorin_balance_") {}
  Result Run(const std::string& args) { return RunGame(args, dir / "stderr.txt"); }
};

TEST_F(BalanceProgramTest, ATinyReportPlaysEveryPathAndWritesItsTablesAndPlots) {
  const fs::path out = dir / "report";
  Result r = Run("balance --levels 1-2 --seeds 2 --out " + Quote(out.string()));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("balance: levels 1-2 on 2 seeds: 4 runs"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("the 2 paths are at levels done done"), std::string::npos)
      << "the progress line: " << r.err;

  // Level 1 and 2 clear at the first try with the start record's upgrades bought.
  const std::vector<std::string> runs = Lines(ReadFile(out / "runs.csv"));
  // One header and 2 levels times 2 seeds. Rows go by seed, then level, so seed 2 starts at index
  // 3.
  ASSERT_EQ(runs.size(), 5u) << ReadFile(out / "runs.csv");
  EXPECT_EQ(runs[0].rfind("seed,level,try,boss,result,percent,seconds,coins,fire_speed,fire_power,", 0), 0u);
  EXPECT_EQ(runs[1].rfind("1,1,1,0,", 0), 0u) << runs[1];
  EXPECT_EQ(runs[3].rfind("2,1,1,0,", 0), 0u) << runs[3];
  const std::vector<std::string> summary = Lines(ReadFile(out / "summary.csv"));
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[1].rfind("1,0,2,", 0), 0u) << summary[1];
  EXPECT_NE(ReadFile(out / "summary.md").find("| 2 | "), std::string::npos);

  for (const char* plot : {"win_rate", "tries", "coins", "hit_points"}) {
    // The first byte of a PNG file is not a letter; the name follows it.
    EXPECT_EQ(ReadFile(out / (std::string(plot) + ".png")).substr(1, 3), "PNG") << plot;
    EXPECT_NE(ReadFile(out / (std::string(plot) + ".svg")).find("<svg"), std::string::npos) << plot;
  }

  // The same options give the same report.
  Result again = Run("balance --levels 1-2 --seeds 2 --jobs 1 --out " + Quote((dir / "again").string()));
  // One job here against the default above: the rows must not depend on how the work is shared
  // out.
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(ReadFile(dir / "again" / "runs.csv"), ReadFile(out / "runs.csv"));
}

TEST_F(BalanceProgramTest, BadFlagsAreNamed) {
  // The range runs backwards, which has to be refused before any level is played.
  Result r = Run("balance --levels 9-3");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--levels: must be levels A-B"), std::string::npos) << r.err;
}

}  // namespace

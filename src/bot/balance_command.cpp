/*
 * Registers and runs the balance command: it parses the options, hands the runner this program's
 * own path, summarises the collected runs and writes tables and plots into the output folder. Each
 * step needs the ones before it, so the first failure ends the command. The result is 2 for bad
 * options or an unusable folder, 1 for other failures and 0 on success.
 */
#include "bot/balance_command.hpp"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <system_error>

#include "bot/balance_options.hpp"
#include "bot/balance_plots.hpp"
#include "bot/balance_report.hpp"
#include "bot/balance_runner.hpp"
#include "platform/app/options.hpp"

namespace kelvorin::bot {
namespace {

namespace fs = std::filesystem;

fs::path ThisProgram() {
  std::error_code ec;
  // On Linux this link leads to the running executable; if it cannot be read the result is an
  // empty path, which RunBalance tests for.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self;
}

int RunBalance(const platform::app::Options& command) {
  std::string error;
  std::optional<BalanceOptions> options = BalanceOptions::Parse(command.CommandArgs, error);
  if (!options) {
    std::cerr << "kelvorin: " << error << std::endl;
    return 2;
  }
  const fs::path program = ThisProgram();
  if (program.empty()) {
    std::cerr << "kelvorin: balance: cannot find this program's file to run it" << std::endl;
    return 1;
  }
  std::error_code ec;
  fs::create_directories(options->OutDir, ec);
  // A folder that already exists is no error, so a repeated run can write into the same one.
  if (ec || !fs::is_directory(options->OutDir)) {
    std::cerr << "kelvorin: --out: cannot make the folder " << options->OutDir.string() << std::endl;
    return 2;
  }

  BalanceReport report;
  BalanceRunner runner(*options, program, std::cerr);
  if (!runner.Run(report, error)) {
    std::cerr << "kelvorin: balance: " << error << std::endl;
    return 1;
  }
  const std::vector<BalanceLevel> levels = report.Summarize(options->FirstLevel, options->LastLevel);
  const fs::path& out = options->OutDir;
  std::ofstream markdown(out / "summary.md", std::ios::binary);
  markdown << BalanceReport::SummaryMarkdown(levels);
  // Pushes the buffered text out first, so that a failed write shows in the stream state tested
  // below.
  markdown.flush();
  if (!report.WriteRunsCsv(out / "runs.csv") ||
      !BalanceReport::WriteSummaryCsv(levels, out / "summary.csv") || !markdown) {
    std::cerr << "kelvorin: balance: cannot write the tables into " << out.string() << std::endl;
    return 1;
  }
  // The order matters: drawing starts only once the script has been written, and either failure
  // leaves its reason in `error`.
  if (!BalancePlots::WriteScript(out, options->MaxTries, error) || !BalancePlots::Draw(out, error)) {
    std::cerr << "kelvorin: balance: " << error << std::endl;
    return 1;
  }
  std::cout << "balance: levels " << options->FirstLevel << "-" << options->LastLevel << " on "
            << options->Seeds << " seeds: " << report.Runs().size() << " runs in "
            << std::llround(runner.Seconds()) << " s; wrote " << (out / "summary.md").string()
            << ", summary.csv, runs.csv and the plots win_rate, tries, coins and hit_points (.svg, .png)"
            << std::endl;
  return 0;
}

}  // namespace

void RegisterBalanceCommand() {
  platform::app::Options::RegisterCommand("balance", BalanceOptions::Synopsis(), RunBalance);
}

}  // namespace kelvorin::bot

/*
 * Holds a gnuplot script as text, writes it into the report folder and runs gnuplot on it there.
 * WriteScript has to come before Draw, and summary.csv has to be in the same folder by then,
 * because the script opens it by its bare name. The script picks most columns by their header
 * names, so those names tie it to BalanceReport::WriteSummaryCsv. It runs its plot commands twice,
 * once per format, and resets scales and labels between pictures so that one does not carry over
 * into the next.
 */
#include "bot/balance_plots.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

// The environment handed on to gnuplot unchanged; POSIX leaves its declaration to the program.
extern char** environ;

namespace kelvorin::bot {
namespace {

// Drawn from summary.csv; both formats from one set of plot commands.
constexpr const char* kScript = R"gp(# The balance report's pictures, from summary.csv beside this file.
set datafile separator ","
set datafile missing "NaN"
set encoding utf8
maxTries = @MAX_TRIES@
stats "summary.csv" using 1 nooutput
firstLevel = STATS_min
lastLevel = STATS_max
set xrange [firstLevel - 0.7 : lastLevel + 0.7]
tickStep = lastLevel - firstLevel < 10 ? 1 : 5
set xtics tickStep nomirror
set mxtics tickStep
set xlabel "Level"
set grid ytics lc rgb "#dddddd" lw 1 dt 1
set border 3 lc rgb "#555555"
set tics textcolor rgb "#333333"
set key bmargin center horizontal samplen 2 spacing 1.1
set style fill solid 0.85 noborder
set boxwidth 0.72
level = "#4a90d9"
boss = "#e0663c"
gold = "#d4a017"
green = "#3a9d5d"

do for [format in "svg png"] {
  if (format eq "svg") {
    set terminal svg size 960,540 dynamic font "DejaVu Sans,13" background rgb "white"
  } else {
    set terminal pngcairo size 1200,675 font "DejaVu Sans,13" background rgb "white"
  }

  set output "win_rate." . format
  set title "Runs won, by level (every fifth level is a boss fight)"
  set ylabel "Win rate"
  set yrange [0:105]
  set format y "%g %%"
  plot "summary.csv" using 1:(column("boss") == 0 ? 100 * column("win_rate") : NaN) with boxes lc rgb level title "level", \
       "" using 1:(column("boss") == 1 ? 100 * column("win_rate") : NaN) with boxes lc rgb boss title "boss level"
  set format y "%g"
  set yrange [*:*]

  set output "tries." . format
  set title "Tries to clear each level: median and range over the paths"
  set ylabel "Tries"
  set logscale y 10
  set yrange [0.8 : maxTries * 2]
  plot "summary.csv" using 1:"tries_median":"tries_min":"tries_max" with yerrorbars lc rgb "#999999" pt -1 lw 1.2 notitle, \
       "" using 1:(column("boss") == 0 ? column("tries_median") : NaN) with points pt 7 ps 1.1 lc rgb level title "level: median tries", \
       "" using 1:(column("boss") == 1 ? column("tries_median") : NaN) with points pt 7 ps 1.3 lc rgb boss title "boss level: median tries", \
       "" using 1:(column("not_cleared") > 0 ? maxTries * 1.25 : NaN):(sprintf("%d gave up", int(column("not_cleared")))) with labels font ",10" tc rgb boss notitle, \
       maxTries with lines dt 2 lc rgb "#aaaaaa" title sprintf("a path gives a level up after %d tries", maxTries)
  unset logscale y
  set yrange [*:*]

  set output "coins." . format
  set title "Coins earned against the upgrade prices, by level"
  set ylabel "Coins"
  set logscale y 10
  set format y "%.0s%c"
  plot "summary.csv" using 1:"coins_per_run" with linespoints pt 7 ps 0.8 lw 2 lc rgb gold title "coins a run pays (mean)", \
       "" using 1:"coins_on_level" with linespoints pt 5 ps 0.7 lw 2 lc rgb green title "coins earned on the level, all tries (mean)", \
       "" using 1:"speed_price" with lines lw 2 dt 1 lc rgb level title "next fire-speed upgrade", \
       "" using 1:"power_price" with lines lw 2 dt 2 lc rgb boss title "next fire-power upgrade"
  unset logscale y
  set format y "%g"

  set output "hit_points." . format
  set title "The balls' hit points against the upgrades' damage per second, by level"
  set ylabel "Hit points of the level's balls and boss"
  set y2label "Damage per second (fire speed × fire power)"
  set logscale y 10
  set format y "%.0s%c"
  set format y2 "%g"
  # The right axis is the left one over 60: where the hit points stand above the damage line, the level
  # holds more than a minute of the cannon's steady fire.
  stats "summary.csv" using "hit_points" nooutput
  hpLow = STATS_min
  hpHigh = STATS_max
  stats "summary.csv" using (60 * column("damage_per_second")) nooutput
  low = (STATS_min < hpLow ? STATS_min : hpLow) / 2
  high = (STATS_max > hpHigh ? STATS_max : hpHigh) * 3
  set yrange [low : high]
  set logscale y2 10
  set y2range [low / 60 : high / 60]
  set ytics nomirror
  set y2tics
  set border 11 lc rgb "#555555"
  set label 1 "The right axis is the left one over 60: where the hit points stand above the damage line,\nthe level holds more than a minute of the cannon's steady fire." at graph 0.99, graph 0.05 right font ",10" tc rgb "#555555"
  plot "summary.csv" using 1:(column("hit_points_of_clears") == 1 ? column("hit_points") : NaN) with linespoints pt 7 ps 0.8 lw 2 lc rgb boss title "hit points (cleared runs)", \
       "" using 1:(column("hit_points_of_clears") == 0 ? column("hit_points") : NaN) with points pt 6 ps 1.2 lw 2 lc rgb boss title "never cleared: the hit points met", \
       "" using 1:"damage_per_second" axes x1y2 with linespoints pt 5 ps 0.6 lw 2 lc rgb level title "damage per second (right)"
  unset logscale y
  unset logscale y2
  unset label 1
  set yrange [*:*]
  set format y "%g"
  unset y2tics
  unset y2label
  set ytics mirror
  set border 3
}
)gp";

}  // namespace

// `maxTries` should be the limit the paths were played with, since the tries picture is scaled by
// it: with 200 the axis ends at 400, the dashed line lies at 200 and the "gave up" labels stand at
// 250.
bool BalancePlots::WriteScript(const std::filesystem::path& dir, int32_t maxTries, std::string& error) {
  std::string text = kScript;
  const std::string mark = "@MAX_TRIES@";
  // The mark has to stay in kScript: without it find returns npos and replace throws
  // std::out_of_range. Only its first occurrence is filled in, and the script reads the number
  // from its own variable after that.
  text.replace(text.find(mark), mark.size(), std::to_string(maxTries));
  std::ofstream out(dir / "plots.gp", std::ios::binary);
  out << text;
  // Flushing before the test brings out a failed write, such as on a full disk, that would
  // otherwise stay hidden in the buffer. A file that could not be opened fails the same test.
  out.flush();
  if (!out) {
    error = "cannot write " + (dir / "plots.gp").string();
    return false;
  }
  return true;
}

// Blocks until gnuplot has ended. The file actions are carried out in the child in the order they
// are added, so this process keeps its own folder and streams.
bool BalancePlots::Draw(const std::filesystem::path& dir, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // This must come first: "plots.log", "plots.gp" and the names inside the script are relative,
  // and resolve against `dir` only after the change of folder.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  // What gnuplot says goes to plots.log; only a failure points to it.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "plots.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Copies standard output once it already points to the log, so both streams share one file and
  // one write position. Before the open, errors would go to the caller's output instead.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The argument list takes pointers to non-const char, so the words are writable arrays rather
  // than literals.
  char program[] = "gnuplot";
  char script[] = "plots.gp";
  char* argv[] = {program, script, nullptr};
  pid_t pid = 0;
  // Looks for gnuplot along PATH. The call returns the error number itself and does not report
  // through errno, which is why `spawned` goes to strerror.
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    error = std::string("cannot run gnuplot (") + std::strerror(spawned) +
            "); it comes with the gnuplot-nox package";
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait while gnuplot is still drawing, so EINTR just waits again. Any
  // other error means the exit status can no longer be had.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      error = "lost track of gnuplot";
      return false;
    }
  // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; an end by a
  // signal counts as a failure too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "gnuplot failed on " + (dir / "plots.gp").string() + "; see " + (dir / "plots.log").string();
    return false;
  }
  // The log has served its purpose after a success. Failing to delete it does not spoil the
  // pictures, so the error code is ignored.
  std::error_code ec;
  std::filesystem::remove(dir / "plots.log", ec);
  return true;
}

}  // namespace kelvorin::bot

/*
 * Turns the autoplayer's report lines into BalanceRun records and boils them down to tables.
 * FromReport reads one line, Add collects the records in the order played, and Summarize groups
 * them by level and then by seed. The two CSV writers and SummaryMarkdown only format what they
 * are given. Means per run weigh every run alike, while tries, upgrades and prices are taken per
 * path first, so a path with many tries does not count for more.
 */
#include "bot/balance_report.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

namespace kelvorin::bot {
namespace {

using platform::app::Json;

// Writes a decimal point whatever the locale, which keeps a comma from splitting a CSV field. The
// value is rounded: 2.346 with two decimals gives "2.35". A number too long for the buffer becomes
// "0".
std::string Fixed(double value, int decimals) {
  char buf[64];
  auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(buf, end) : std::string("0");
}

double Mean(double sum, int32_t count) {
  return count > 0 ? sum / count : 0.0;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// middle two: 1, 2, 3, 10 gives 2.5.
double Median(std::vector<int32_t> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5;
}

}  // namespace

// Mode, level and result are required; without them the line is no level run. The other numbers
// stay 0 when missing or of another type. Try is left at 0 here, as one line cannot tell it, and
// BalanceRunner fills it in.
std::optional<BalanceRun> BalanceRun::FromReport(const Json& line, int32_t seed) {
  if (!line.IsObject()) return std::nullopt;
  const Json* mode = line.Find("mode");
  if (!mode || !mode->IsString() || mode->AsString() != "level") return std::nullopt;
  auto number = [&line](const char* name) -> const Json* {
    const Json* v = line.Find(name);
    return v && v->IsNumber() ? v : nullptr;
  };
  const Json* level = number("level");
  const Json* result = line.Find("result");
  if (!level || !result || !result->IsString()) return std::nullopt;
  BalanceRun run;
  run.Seed = seed;
  run.Level = (int32_t)level->AsInt();
  // Any result other than "clear" counts as a lost run.
  run.Cleared = result->AsString() == "clear";
  const Json* boss = line.Find("boss");
  run.Boss = boss && boss->AsBool();
  if (const Json* v = number("percent")) run.Percent = (int32_t)v->AsInt();
  if (const Json* v = number("seconds")) run.Seconds = v->AsDouble();
  if (const Json* v = number("coins")) run.Coins = (int32_t)v->AsInt();
  if (const Json* v = number("fireSpeed")) run.FireSpeed = (int32_t)v->AsInt();
  if (const Json* v = number("firePower")) run.FirePower = v->AsDouble();
  if (const Json* v = number("speedPrice")) run.SpeedPrice = (int32_t)v->AsInt();
  if (const Json* v = number("powerPrice")) run.PowerPrice = (int32_t)v->AsInt();
  if (const Json* v = number("hitPoints")) run.HitPoints = v->AsInt();
  return run;
}

// The first pass over the runs gathers sums per level and per seed, and the second turns them into
// means and medians. Levels nobody played get no entry.
std::vector<BalanceLevel> BalanceReport::Summarize(int32_t first, int32_t last) const {
  struct Path {
    int32_t Tries = 0;
    bool Cleared = false;
    int64_t Coins = 0;
    // Points into _runs, which does not change during this const method.
    const BalanceRun* First = nullptr;
  };
  struct Gather {
    BalanceLevel Out;
    std::map<int32_t, Path> Paths;  // by seed
    double Coins = 0.0, Seconds = 0.0, ClearedHitPoints = 0.0;
    int64_t MostHitPoints = 0;
  };
  // The ordered map is what returns the levels in ascending order.
  std::map<int32_t, Gather> byLevel;
  for (const BalanceRun& r : _runs) {
    if (r.Level < first || r.Level > last) continue;
    Gather& g = byLevel[r.Level];
    g.Out.Level = r.Level;
    g.Out.Boss = g.Out.Boss || r.Boss;
    ++g.Out.Runs;
    g.Coins += r.Coins;
    g.Seconds += r.Seconds;
    g.MostHitPoints = std::max(g.MostHitPoints, r.HitPoints);
    Path& p = g.Paths[r.Seed];
    // Runs come in the order played, so this is the path's first try, with the upgrades it arrived
    // with and not those bought between tries.
    if (!p.First) p.First = &r;
    p.Coins += r.Coins;
    // Stands before `Cleared` is set, so the clearing run itself counts: lose, lose, clear makes
    // 3. Later runs of a beaten level add coins and runs but no tries.
    if (!p.Cleared) ++p.Tries;
    if (r.Cleared) {
      ++g.Out.Clears;
      g.ClearedHitPoints += (double)r.HitPoints;
      p.Cleared = true;
    }
  }

  std::vector<BalanceLevel> levels;
  for (auto& [level, g] : byLevel) {
    BalanceLevel& out = g.Out;
    out.Seeds = (int32_t)g.Paths.size();
    out.WinRate = Mean(out.Clears, out.Runs);
    out.CoinsPerRun = Mean(g.Coins, out.Runs);
    out.SecondsPerRun = Mean(g.Seconds, out.Runs);
    std::vector<int32_t> tries;
    double coins = 0.0, speed = 0.0, power = 0.0, dps = 0.0, speedPrice = 0.0, powerPrice = 0.0;
    for (const auto& [seed, p] : g.Paths) {
      tries.push_back(p.Tries);
      if (!p.Cleared) ++out.NotCleared;
      coins += (double)p.Coins;
      speed += p.First->FireSpeed;
      power += p.First->FirePower;
      // The product is formed per path and then averaged, which differs from multiplying the
      // means: 2 × 1 and 4 × 3 average to 7, while the mean speed 3 times the mean power 2 gives
      // 6.
      dps += p.First->FireSpeed * p.First->FirePower;
      speedPrice += p.First->SpeedPrice;
      powerPrice += p.First->PowerPrice;
    }
    out.TriesMedian = Median(tries);
    // `tries` has at least one element, because a level enters the map only together with a run
    // and its path.
    out.TriesMin = *std::min_element(tries.begin(), tries.end());
    out.TriesMax = *std::max_element(tries.begin(), tries.end());
    out.CoinsOnLevel = Mean(coins, out.Seeds);
    out.FireSpeed = Mean(speed, out.Seeds);
    out.FirePower = Mean(power, out.Seeds);
    out.DamagePerSecond = Mean(dps, out.Seeds);
    out.SpeedPrice = Mean(speedPrice, out.Seeds);
    out.PowerPrice = Mean(powerPrice, out.Seeds);
    out.HitPointsOfClears = out.Clears > 0;
    // Lost runs are kept out of the mean because they may have met only part of the wave. With no
    // clear, the largest figure met serves as a lower bound, and HitPointsOfClears tells the two
    // cases apart.
    out.HitPoints = out.Clears > 0 ? g.ClearedHitPoints / out.Clears : (double)g.MostHitPoints;
    levels.push_back(out);
  }
  return levels;
}

// Sorts pointers, so _runs keeps its order, on which Summarize depends for first tries. False when
// the file cannot be opened or written.
bool BalanceReport::WriteRunsCsv(const std::filesystem::path& file) const {
  std::vector<const BalanceRun*> runs;
  for (const BalanceRun& r : _runs) runs.push_back(&r);
  // Each path's runs stay in the order they were played.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const BalanceRun* a, const BalanceRun* b) { return a->Seed < b->Seed; });
  std::ofstream out(file, std::ios::binary);
  out << "seed,level,try,boss,result,percent,seconds,coins,fire_speed,fire_power,speed_price,power_price,"
         "hit_points\n";
  for (const BalanceRun* r : runs)
    out << r->Seed << ',' << r->Level << ',' << r->Try << ',' << (r->Boss ? 1 : 0) << ','
        << (r->Cleared ? "clear" : "lose") << ',' << r->Percent << ',' << Fixed(r->Seconds, 2) << ','
        << r->Coins << ',' << r->FireSpeed << ',' << Fixed(r->FirePower, 1) << ',' << r->SpeedPrice << ','
        << r->PowerPrice << ',' << r->HitPoints << '\n';
  out.flush();
  return (bool)out;
}

// The header names and the fields below must stay in the same order, and the plot script looks
// columns up by these names, with the level expected first. WinRate is written as a fraction from
// 0 to 1.
bool BalanceReport::WriteSummaryCsv(const std::vector<BalanceLevel>& levels,
                                    const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "level,boss,seeds,runs,clears,win_rate,tries_median,tries_min,tries_max,not_cleared,coins_per_run,"
         "coins_on_level,seconds_per_run,fire_speed,fire_power,damage_per_second,speed_price,power_price,"
         "hit_points,hit_points_of_clears\n";
  for (const BalanceLevel& l : levels)
    out << l.Level << ',' << (l.Boss ? 1 : 0) << ',' << l.Seeds << ',' << l.Runs << ',' << l.Clears << ','
        << Fixed(l.WinRate, 4) << ',' << Fixed(l.TriesMedian, 1) << ',' << l.TriesMin << ',' << l.TriesMax
        << ',' << l.NotCleared << ',' << Fixed(l.CoinsPerRun, 1) << ',' << Fixed(l.CoinsOnLevel, 1) << ','
        << Fixed(l.SecondsPerRun, 2) << ',' << Fixed(l.FireSpeed, 2) << ',' << Fixed(l.FirePower, 3) << ','
        << Fixed(l.DamagePerSecond, 2) << ',' << Fixed(l.SpeedPrice, 1) << ',' << Fixed(l.PowerPrice, 1)
        << ',' << Fixed(l.HitPoints, 1) << ',' << (l.HitPointsOfClears ? 1 : 0) << '\n';
  out.flush();
  return (bool)out;
}

std::string BalanceReport::SummaryMarkdown(const std::vector<BalanceLevel>& levels) {
  std::string t =
      "| Level | Runs | Win rate | Tries to clear: median (range) | Coins a run | Coins on the level | "
      "Seconds a "
      "run | Fire speed × power = damage/s | Next prices (speed, power) | Hit points |\n"
      "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const BalanceLevel& l : levels) {
    // A whole median loses its decimal: 3 shows as "3 (1–7)", 2.5 as "2.5 (1–7)".
    std::string tries = Fixed(l.TriesMedian, l.TriesMedian == (int64_t)l.TriesMedian ? 0 : 1) + " (" +
                        std::to_string(l.TriesMin) + "–" + std::to_string(l.TriesMax) + ")";
    if (l.NotCleared > 0)
      tries += ", " + std::to_string(l.NotCleared) + " of " + std::to_string(l.Seeds) + " gave up";
    // The "≥" marks hit points that are only a lower bound, from a level that was never cleared.
    t += "| " + std::to_string(l.Level) + (l.Boss ? " boss" : "") + " | " + std::to_string(l.Runs) + " | " +
         Fixed(l.WinRate * 100.0, 0) + " % | " + tries + " | " + Fixed(l.CoinsPerRun, 0) + " | " +
         Fixed(l.CoinsOnLevel, 0) + " | " + Fixed(l.SecondsPerRun, 1) + " | " + Fixed(l.FireSpeed, 1) +
         " × " + Fixed(l.FirePower, 2) + " = " + Fixed(l.DamagePerSecond, 1) + " | " +
         Fixed(l.SpeedPrice, 0) + ", " + Fixed(l.PowerPrice, 0) + " | " + (l.HitPointsOfClears ? "" : "≥ ") +
         Fixed(l.HitPoints, 0) + " |\n";
  }
  return t;
}

}  // namespace kelvorin::bot

/*
 * Sets up a new player's record and repairs one whose values a game could not have produced. The
 * repair walks a table of field ranges and compares each value with a freshly built record, which
 * supplies the start values. The check on the cannon in use comes last, since it relies on the
 * cannon entries and the cannon id having been held already. The lists are widened separately:
 * holding values adds no entries.
 */
#include "record/data_game.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/math/mathf.hpp"
#include "platform/time/local_clock.hpp"

namespace kelvorin::record {

namespace Mathf = platform::core::Mathf;

DataGame::DataGame() : DoneMi(MissionCount, false) {
  CannonStatuses.resize(CannonCount);
  for (int i = 0; i < CannonCount; ++i) CannonStatuses[i].Id = i;
  // A new player owns the first two cannons.
  CannonStatuses[0].IsOpen = true;
  CannonStatuses[1].IsOpen = true;
}

// With power 2.5 and speed 20 the formula gives 3.825, so 3 coins. With power 10 and speed 5 it
// gives 8.325, so 8, and the power itself wins with 10.
int32_t DataGame::CoinDrop() const {
  float p = FirePower;
  float s = (float)FireSpeed;
  int32_t a = Mathf::SaturateToInt((p + s / 10.f + 0.6f) * 0.75f);
  if (p > (float)a) a = Mathf::SaturateToInt(p);
  // A very weak record still drops one coin.
  return a > 1 ? a : 1;
}

void DataGame::ResetDailyReward() {
  NumBossKill = 0;
  NumPlay = 0;
  NumBallShoot = 0;
  NumUpgradeSpeed = 0;
  // Goes by the list's own size, as a loaded record may hold a different number of entries than
  // MissionCount.
  for (size_t i = 0; i < DoneMi.size(); ++i) DoneMi[i] = false;
  DoneMi2 = false;
  DoneMi4 = false;
}

// A record with 3 entries keeps them at 0 to 2 and gains fresh ones at 3 to 9. A list already long
// enough is left alone, extra entries included.
void DataGame::WidenCannonStatuses() {
  if (CannonStatuses.size() >= (size_t)CannonCount) return;
  std::vector<CannonStatus> widened(CannonCount);
  for (int i = 0; i < CannonCount; ++i) widened[i].Id = i;
  for (size_t i = 0; i < CannonStatuses.size(); ++i) widened[i] = CannonStatuses[i];
  CannonStatuses = std::move(widened);
}

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

FieldRange Whole(const char* name, FieldRange::Member field, int64_t min, int64_t max,
                 bool outsideToStart = false) {
  return {name, field, min, max, 0.f, 0.f, outsideToStart};
}
FieldRange Real(const char* name, float DataGame::*field, float min, float max) {
  return {name, field, 0, 0, min, max, false};
}

// The record's numeric fields in their declared order, each with the range a game keeps it in.
const FieldRange kRanges[] = {
    Whole("CurrenCanon", &DataGame::CurrenCanon, 0, DataGame::CannonCount - 1, true),
    Whole("CannonStatuses.NumTry", &CannonStatus::NumTry, 0, kInt32Max),
    Whole("CannonStatuses.Id", &CannonStatus::Id, 0, kInt32Max),  // held at the entry's index
    Whole("Coin", &DataGame::Coin, 0, kInt32Max),
    Real("CoinUpgradeSpeed", &DataGame::CoinUpgradeSpeed, DataGame::StartPrice, DataGame::MaxPrice),
    Real("CoinUpgradePower", &DataGame::CoinUpgradePower, DataGame::StartPrice, DataGame::MaxPrice),
    Whole("LastDay", &DataGame::LastDay, 0, kInt32Max),
    Whole("LastOnlineTime", &DataGame::LastOnlineTime, 0, platform::time::MaxTicks),
    Whole("DailyRewardCycleCount", &DataGame::DailyRewardCycleCount, 0, 6, true),
    Whole("DailyRewardLastTime", &DataGame::DailyRewardLastTime, 0, platform::time::MaxTicks),
    Whole("NumLose", &DataGame::NumLose, 0, kInt32Max),
    Whole("NumBallShoot", &DataGame::NumBallShoot, 0, kInt32Max),
    Whole("NumUpgradeSpeed", &DataGame::NumUpgradeSpeed, 0, kInt32Max),
    Whole("NumBossKill", &DataGame::NumBossKill, 0, kInt32Max),
    Whole("NumPlay", &DataGame::NumPlay, 0, kInt32Max),
    Whole("HighScore", &DataGame::HighScore, 0, kInt32Max),
    Whole("HighPercent", &DataGame::HighPercent, 0, 100),
    Whole("CurrentLevel", &DataGame::CurrentLevel, 0, DataGame::MaxLevelIndex),
    Real("FirePower", &DataGame::FirePower, 0.1f, DataGame::MaxFirePower),
    Whole("FireSpeed", &DataGame::FireSpeed, 1, DataGame::MaxFireSpeed),
};

template <class T>
T Held(T value, const FieldRange& range, T start) {
  if constexpr (std::is_same_v<T, float>) {
    // Every comparison with NaN is false, so without this test NaN would fall through to the last
    // line and become the maximum.
    if (std::isnan(value)) return start;
    if (value >= range.MinReal && value <= range.MaxReal) return value;
    if (range.OutsideToStart) return start;
    return value < range.MinReal ? range.MinReal : range.MaxReal;
  } else {
    // HighPercent 130 becomes 100, the nearest bound, while DailyRewardCycleCount 9 goes back to
    // its start value 0.
    if (value >= range.Min && value <= range.Max) return value;
    if (range.OutsideToStart) return start;
    return (T)(value < range.Min ? range.Min : range.Max);
  }
}

}  // namespace

std::span<const FieldRange> DataGame::Ranges() {
  return kRanges;
}

std::vector<const char*> DataGame::HoldInRange() {
  const DataGame start;
  std::vector<const char*> changed;
  // Comparing with the last name alone is enough to list a field once, because the entries of one
  // cannon field are handled in a row. CurrenCanon is also checked at the end, but if the table
  // already reset it, it is 0 by then and that check changes nothing.
  auto hold = [&changed](auto& field, auto value, const char* name) {
    if (field == value) return;
    field = value;
    if (changed.empty() || std::string_view(changed.back()) != name) changed.push_back(name);
  };
  for (const FieldRange& range : kRanges) {
    // The variant's member pointer selects the field's type at compile time, so one loop serves
    // integers, floats and cannon entries.
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (std::is_same_v<Member, int32_t CannonStatus::*>) {
            const CannonStatus fresh;
            for (size_t i = 0; i < CannonStatuses.size(); ++i) {
              CannonStatus& entry = CannonStatuses[i];
              // NumTry and Id share one pointer type, so they are told apart by value at run time.
              // An Id takes its index instead of a range; the min keeps the cast within 32 bits.
              int32_t held = member == &CannonStatus::Id ? (int32_t)std::min<size_t>(i, (size_t)kInt32Max)
                                                         : Held(entry.*member, range, fresh.*member);
              hold(entry.*member, held, range.Name);
            }
          } else {
            hold(this->*member, Held(this->*member, range, start.*member), range.Name);
          }
        },
        range.Field);
  }
  // The cannon in use is one the player may use, owned or on trial; any other would put an unpaid cannon
  // in play, so the first cannon is used.
  if (!CurrenCanonUsable()) hold(CurrenCanon, 0, "CurrenCanon");
  return changed;
}

bool DataGame::CurrenCanonUsable() const {
  // Tested against the list's real size, which may be below CannonCount; an empty list makes any
  // id unusable.
  if (CurrenCanon < 0 || (size_t)CurrenCanon >= CannonStatuses.size()) return false;
  const CannonStatus& status = CannonStatuses[(size_t)CurrenCanon];
  return status.IsOpen || status.NumTry > 0;
}

}  // namespace kelvorin::record

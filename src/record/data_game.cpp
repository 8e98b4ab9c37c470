#include "record/data_game.hpp"

#include <cmath>

#include "platform/core/mathf.hpp"

namespace kelvorin::record {

namespace Mathf = platform::core::Mathf;

DataGame::DataGame() : DoneMi(MissionCount, false) {
  CannonStatuses.resize(CannonCount);
  for (int i = 0; i < CannonCount; ++i) CannonStatuses[i].Id = i;
  CannonStatuses[0].IsOpen = true;
  CannonStatuses[1].IsOpen = true;
}

int32_t DataGame::CoinDrop() const {
  float p = FirePower;
  float s = (float)FireSpeed;
  int32_t a = Mathf::SaturateToInt((p + s / 10.f + 0.6f) * 0.75f);
  if (p > (float)a) a = Mathf::SaturateToInt(p);
  return a > 1 ? a : 1;
}

void DataGame::ResetDailyReward() {
  NumBossKill = 0;
  NumPlay = 0;
  NumBallShoot = 0;
  NumUpgradeSpeed = 0;
  for (size_t i = 0; i < DoneMi.size(); ++i) DoneMi[i] = false;
  DoneMi2 = false;
  DoneMi4 = false;
}

void DataGame::WidenCannonStatuses() {
  if (CannonStatuses.size() >= (size_t)CannonCount) return;
  std::vector<CannonStatus> widened(CannonCount);
  for (int i = 0; i < CannonCount; ++i) widened[i].Id = i;
  for (size_t i = 0; i < CannonStatuses.size(); ++i) widened[i] = CannonStatuses[i];
  CannonStatuses = std::move(widened);
}

std::vector<const char*> DataGame::HoldInRange() {
  const DataGame start;
  std::vector<const char*> changed;
  auto hold = [&changed](auto& field, auto value, const char* name) {
    if (field == value) return;
    field = value;
    changed.push_back(name);
  };
  hold(Coin, Coin < 0 ? 0 : Coin, "Coin");
  hold(HighScore, HighScore < 0 ? 0 : HighScore, "HighScore");
  hold(HighPercent, Mathf::Clamp(HighPercent, 0, 100), "HighPercent");
  hold(CurrentLevel, Mathf::Clamp(CurrentLevel, 0, MaxLevelIndex), "CurrentLevel");
  hold(FireSpeed, FireSpeed < 1 ? 1 : FireSpeed, "FireSpeed");
  // NaN compares false both ways, so these tests also catch it.
  if (!(FirePower > 0.f)) hold(FirePower, 1.0f, "FirePower");
  if (!(CoinUpgradeSpeed >= start.CoinUpgradeSpeed))
    hold(CoinUpgradeSpeed, start.CoinUpgradeSpeed, "CoinUpgradeSpeed");
  if (!(CoinUpgradePower >= start.CoinUpgradePower))
    hold(CoinUpgradePower, start.CoinUpgradePower, "CoinUpgradePower");
  return changed;
}

}  // namespace kelvorin::record

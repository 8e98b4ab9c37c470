#include "record/data_game.hpp"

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

}  // namespace kelvorin::record

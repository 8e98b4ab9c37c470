#include "gameplay/frame_game.hpp"

#include "gameplay/ball.hpp"
#include "gameplay/coin.hpp"

namespace kelvorin::gameplay {

void FrameGame::OnCreate() { InitFrame(); }
Ball* FrameGame::SpawnBall(int32_t, int32_t, int32_t) { return nullptr; }
void FrameGame::SplitBall(Ball*, platform::core::Vec3) {}
Coin* FrameGame::SpawnCoin(platform::core::Vec3) { return nullptr; }
Ball* FrameGame::SpawnBallBoss(int32_t, int32_t, platform::core::Vec3) { return nullptr; }
void FrameGame::CreateBoss() {}
void FrameGame::EndBoss() {}
void FrameGame::ReSet() {}
void FrameGame::InitFrame() {}
int32_t FrameGame::BallCount() const {
  int32_t n = 0;
  for (const auto& b : Balls)
    if (b) ++n;
  return n;
}

}  // namespace kelvorin::gameplay

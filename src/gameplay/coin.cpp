#include "gameplay/coin.hpp"

#include "gameplay/frame_game.hpp"

namespace kelvorin::gameplay {

void Coin::InitCoin(int32_t value, platform::core::Vec3, float size, FrameGame* frameGame) {
  _coinValue = value;
  _size = size;
  _frameGame = frameGame;
}
void Coin::OnTriggerEnter(platform::core::Component&) {}

}  // namespace kelvorin::gameplay

#include "gameplay/ball.hpp"

#include "gameplay/frame_game.hpp"

namespace kelvorin::gameplay {

void Ball::InitBall(FrameGame* frameGame, int32_t size, int32_t hearth) {
  _frameGame = frameGame;
  SetSize(size);
  OrigilHearth = hearth < 1 ? 1 : hearth;
  SetHearth((float)OrigilHearth);
}
void Ball::InitBall(FrameGame* frameGame, platform::core::Vec2, bool, float, int32_t size, int32_t hearth) {
  InitBall(frameGame, size, hearth);
}
void Ball::StartRig() {}
void Ball::SetSize(int32_t size) { Size = size; }
void Ball::SetHearth(float hearth) { Hearth = hearth; }
void Ball::Bleed(float power) { SetHearth(Hearth - power); }
void Ball::DestroyBall() {}
void Ball::Pause() { _paused = true; }
void Ball::Resume() { _paused = false; }
bool Ball::OnFrameGame() const { return true; }
float Ball::WorldRadius() const { return 0.f; }
int Ball::ColorIndex(float) { return 0; }
void Ball::OnUpdate() {}
void Ball::OnCollisionEnter(const platform::core::Collision&) {}

}  // namespace kelvorin::gameplay

#pragma once

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::combat {

/// One puff of a rocket's smoke trail, in play (a sprite) or in the shop's preview (an interface image).
/// Over its life it shrinks from the scale it was given to nothing and turns half a turn about the view
/// axis, while its colour goes from the rocket's first colour to its middle colour and then to white; at
/// the end it goes back to the pool. It animates itself in its per-frame step (scaled game time, out-quad
/// like the game's default tween), so a trail of puffs allocates nothing once the pool is warm.
class SmokePuff : public platform::core::Component {
 public:
  /// Starts the puff from its current scale: `life` seconds, from `color1` through `color2` to white.
  void Play(float life, platform::core::Color color1, platform::core::Color color2);

  /// Seconds since Play, and the puff's life.
  float Elapsed() const { return _elapsed; }
  float Life() const { return _life; }

  void OnUpdate() override;

 private:
  void Apply();
  void SetColor(platform::core::Color color);

  float _life = 0.f;
  float _elapsed = 0.f;
  float _startScale = 1.f;
  platform::core::Color _color1;
  platform::core::Color _color2;
  bool _playing = false;
};

}  // namespace kelvorin::combat

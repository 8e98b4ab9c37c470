/*
 * Floats a coin value upward while it swings from side to side and changes colour at each turn.
 * Copies may be reused, so a start restores the colour state and scale that the last run left; the
 * end of the rise hands the node to VemoPool, which ends the run.
 */
#include "presentation/text_coin.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/floating_text_area.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::presentation {

using platform::core::Color;
using platform::random::Random;
namespace tween = platform::tween;

void TextCoin::StartEffect(int32_t value, platform::core::Vec3 position, float size, float scale) {
  platform::core::Node* node = GetNode();
  auto* text = WorldText.Get();
  // Without the saved base a reused copy would compound: two starts at scale 2 would give 4 times
  // the template.
  if (!_started) {
    _started = true;
    _baseScale = node->LocalScale();
  }
  _red = false;
  if (text) {
    text->Text = "$" + std::to_string(value);
    text->Color = Color::White();
  }
  node->SetLocalScale(_baseScale * scale);
  // Kept on the screen and below the in-play panel's top strip all the way up.
  float rise = 8.f * size;
  position = FloatingTextArea::Fit(position, text ? text->WorldSize() : platform::core::Vec2{}, size, rise);
  // Starts at the right end of the sweep: x 3 with size 0.5 swings between 3.5 and 2.5.
  node->SetPosition({position.x + size, position.y, position.z});
  // Loops without end; it stops when the pool kills the node's tweens.
  _sweep = tween::MoveX(node, position.x - size, Random::Range(0.4f, 0.6f))
               .SetLoops(-1, tween::LoopType::Yoyo)
               .OnStepComplete([this] {
                 _red = !_red;
                 if (auto* text = WorldText.Get()) text->Color = _red ? Color(1.f, 0.f, 0.f) : Color::White();
               });
  tween::MoveY(node, position.y + rise, Random::Range(1.5f, 2.f)).OnComplete([node] {
    VemoPool::Despawn(node);
  });
}

}  // namespace kelvorin::presentation

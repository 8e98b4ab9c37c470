/*
 * Shows a number near a point and floats it upward on a tween, then destroys its own node when the
 * tween completes. Each copy therefore serves one start.
 */
#include "presentation/text_blood.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"
#include "presentation/floating_text_area.hpp"

namespace kelvorin::presentation {

using platform::random::Random;

void TextBlood::StartEffect(int32_t value, platform::core::Vec3 position, float scale) {
  platform::core::Node* node = GetNode();
  auto* text = WorldText.Get();
  if (text) text->Text = std::to_string(value);
  // Multiplies the scale the node has now, with no stored base.
  node->SetLocalScale(node->LocalScale() * scale);
  const float x = position.x + Random::Range(-0.2f, 0.2f);
  // Kept on the screen and below the in-play panel's top strip all the way up.
  float rise = 1.8f;
  // The text is set first because its size goes into the fit.
  position = FloatingTextArea::Fit({x, position.y, position.z},
                                   text ? text->WorldSize() : platform::core::Vec2{}, 0.f, rise);
  node->SetPosition(position);
  platform::tween::MoveY(node, position.y + rise, Random::Range(0.4f, 0.6f)).OnComplete([node] {
    platform::core::Destroy(node);
  });
}

}  // namespace kelvorin::presentation

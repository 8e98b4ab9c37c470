#include "presentation/text_blood.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"

namespace kelvorin::presentation {

using platform::random::Random;

void TextBlood::StartEffect(int32_t value, platform::core::Vec3 position, float scale) {
  platform::core::Node* node = GetNode();
  if (auto* text = WorldText.Get()) text->Text = std::to_string(value);
  node->SetPosition({position.x + Random::Range(-0.2f, 0.2f), position.y, position.z});
  node->SetLocalScale(node->LocalScale() * scale);
  platform::tween::MoveY(node, position.y + 1.8f, Random::Range(0.4f, 0.6f)).OnComplete([node] {
    platform::core::Destroy(node);
  });
}

}  // namespace kelvorin::presentation

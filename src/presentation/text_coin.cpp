#include "presentation/text_coin.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/random/random.hpp"
#include "platform/tween/shortcuts.hpp"

namespace kelvorin::presentation {

using platform::core::Color;
using platform::random::Random;
namespace tween = platform::tween;

void TextCoin::StartEffect(int32_t value, platform::core::Vec3 position, float size, float scale) {
  platform::core::Node* node = GetNode();
  if (auto* text = WorldText.Get()) text->Text = "$" + std::to_string(value);
  node->SetPosition({position.x + size, position.y, position.z});
  _sweep = tween::MoveX(node, position.x - size, Random::Range(0.4f, 0.6f))
               .SetLoops(-1, tween::LoopType::Yoyo)
               .OnStepComplete([this] {
                 _red = !_red;
                 if (auto* text = WorldText.Get()) text->Color = _red ? Color(1.f, 0.f, 0.f) : Color::White();
               });
  node->SetLocalScale(node->LocalScale() * scale);
  tween::MoveY(node, position.y + 8.f * size, Random::Range(1.5f, 2.f)).OnComplete([node] {
    platform::core::Destroy(node);
  });
}

}  // namespace kelvorin::presentation

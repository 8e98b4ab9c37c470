#include "presentation/snow_background.hpp"

#include "platform/core/node.hpp"
#include "platform/tween/shortcuts.hpp"
#include "platform/ui/image.hpp"
#include "presentation/vemo_pool.hpp"

namespace kelvorin::presentation {

namespace tween = platform::tween;
using platform::core::Color;
using platform::core::Handle;
using platform::core::Node;
using platform::core::Rect;

platform::random::Generator& SnowBackground::Flakes() {
  static platform::random::Generator generator(0x534E4F57u);
  return generator;
}

void SnowBackground::OnStart() {
  VemoPool::Preload(ImageSnow, GetNode(), FlakeCount);
  StartRoutine(Begin());
}

platform::routine::Routine SnowBackground::Begin() {
  // The rectangle has its final size once this frame has been laid out.
  co_await platform::routine::EndOfFrame();
  Rect area = Area();
  for (int32_t i = 0; i < FlakeCount; ++i) CreateSnow(area.y + Flakes().Range(0.f, area.height));
}

Rect SnowBackground::Area() const {
  platform::ui::RectTransform* rect = LayoutRect.Get();
  return rect ? rect->GetRect() : Rect{};
}

void SnowBackground::CreateSnow(float posY) {
  Node* flake = VemoPool::Spawn(ImageSnow, GetNode());
  if (!flake) return;
  platform::random::Generator& random = Flakes();
  Rect area = Area();
  flake->SetLocalPosition({area.x + random.Range(0.f, area.width), posY, 0.f});
  float k = random.Range(0.2f, 1.f);
  flake->SetLocalScale({k, k, 1.f});
  if (auto* image = flake->GetComponent<platform::ui::Image>())
    image->Color = Color(1.f, 1.f, 1.f, random.Range(0.5f, 1.f));
  int speed = random.Range(100, 150);
  ++_falling;
  Handle<SnowBackground> self(this);
  tween::LocalMoveY(flake, area.y, (posY - area.y) / (float)speed).OnComplete([self, flake] {
    SnowBackground* snow = self.Get();
    if (!snow) return;
    --snow->_falling;
    ++snow->_landed;
    VemoPool::Despawn(flake);
    Rect top = snow->Area();
    snow->CreateSnow(top.y + top.height);
  });
}

}  // namespace kelvorin::presentation

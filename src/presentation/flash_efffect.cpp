#include "presentation/flash_efffect.hpp"

#include "platform/tween/shortcuts.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::presentation {

namespace tween = platform::tween;
using platform::core::Handle;

void FlashEfffect::OnStart() {
  StartFlashEffect(Flash.Get());
}

void FlashEfffect::StartFlashEffect(platform::ui::Image* image) {
  platform::ui::Image* across = Image.Get();
  if (!image || !across) return;
  auto* rect = across->GetComponent<platform::ui::RectTransform>();
  float width = rect ? rect->Size().x : 0.f;
  platform::core::Node* shine = image->GetNode();
  shine->SetLocalPosition({width, 0.f, 0.f});
  Handle<FlashEfffect> self(this);
  Handle<platform::ui::Image> next(image);
  tween::LocalMoveX(shine, -width, time)
      .SetEase(tween::Ease::Linear)
      .SetDelay(timeDelay)
      .OnComplete([self, next] {
        FlashEfffect* flash = self.Get();
        if (!flash) return;
        ++flash->_sweeps;
        flash->StartFlashEffect(next.Get());
      });
}

}  // namespace kelvorin::presentation

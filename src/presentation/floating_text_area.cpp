/*
 * Clamps a text's start position and its rise against the main camera's world rectangle.
 */
#include "presentation/floating_text_area.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"

namespace kelvorin::presentation {

using platform::core::Vec2;
using platform::core::Vec3;

float FloatingTextArea::TopInset = 0.f;

Vec3 FloatingTextArea::Fit(Vec3 position, Vec2 size, float sweep, float& rise) {
  const platform::render::Camera* camera = platform::render::Camera::Main();
  if (!camera) return position;
  const platform::core::Rect bounds = camera->WorldBounds();
  // For bounds from -5 to 5, a text 2 wide sweeping 1 needs 2 each side, so x is held within -3 to
  // 3.
  const float halfWidth = size.x * 0.5f + std::max(sweep, 0.f);
  const float left = bounds.x + halfWidth;
  const float right = bounds.x + bounds.width - halfWidth;
  // A text wider than the screen stays centred on it.
  position.x = left <= right ? std::clamp(position.x, left, right) : bounds.x + bounds.width * 0.5f;
  const float top = bounds.y + bounds.height - TopInset / camera->PixelsPerUnit() - size.y * 0.5f;
  position.y = std::min(position.y, top);
  // Lowering y first keeps the upper limit at or above 0, which std::clamp requires.
  rise = std::clamp(rise, 0.f, top - position.y);
  return position;
}

}  // namespace kelvorin::presentation

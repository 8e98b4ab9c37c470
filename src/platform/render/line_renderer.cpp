/*
 * Draws one segment per call: the endpoints go from node space to world space when needed, then
 * through the camera to design coordinates, with the width scaled alike.
 */
#include "platform/render/line_renderer.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"

namespace kelvorin::platform::render {

void LineRenderer::Draw(const Camera& camera) {
  if (Width <= 0.f || Color.a <= 0.f) return;
  core::Vec3 a = Start, b = End;
  if (!UseWorldSpace) {
    a = GetNode()->TransformPoint(a);
    b = GetNode()->TransformPoint(b);
  }
  Renderer::Instance().DrawLine(camera.WorldToDesign(a), camera.WorldToDesign(b),
                                Width * camera.PixelsPerUnit(), Color);
}

}  // namespace kelvorin::platform::render

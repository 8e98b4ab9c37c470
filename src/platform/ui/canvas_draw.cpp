/*
 * Draws the collected items in order, switching the renderer's clip only where it differs from the
 * previous item's.
 */
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_pass.hpp"
#include "platform/ui/graphic.hpp"

namespace kelvorin::platform::ui {

void DrawCanvases() {
  static std::vector<CanvasItem> items;
  CollectCanvasItems(items);
  render::Renderer& renderer = render::Renderer::Instance();
  bool clipped = false;
  core::Rect clip;
  for (const CanvasItem& item : items) {
    // Item clips are already intersected, so the old one is popped before the new one is pushed
    // and at most one from this loop is active.
    if (item.HasClip != clipped || (clipped && !(item.Clip == clip))) {
      if (clipped) renderer.PopClipRect();
      clipped = item.HasClip;
      clip = item.Clip;
      if (clipped) renderer.PushClipRect(clip);
    }
    if (item.Alpha <= 0.f) continue;
    item.Graphic->Draw(renderer, *item.Canvas, item.Alpha);
  }
  // Keeps the last clip from leaking into later drawing.
  if (clipped) renderer.PopClipRect();
}

void InstallCanvasPass() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  render::Renderer::Instance().AddPass(render::Renderer::CanvasPass, [] { DrawCanvases(); });
}

}  // namespace kelvorin::platform::ui

#include "platform/ui/canvas_pass.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::platform::ui {
namespace {

struct WalkState {
  float alpha = 1.f;
  bool blocks = true;
  bool hasClip = false;
  core::Rect clip;
};

core::Rect Intersect(core::Rect a, core::Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

void Walk(core::Node* node, const Canvas* root, const Canvas* layer, WalkState state,
          std::vector<CanvasItem>& out) {
  if (!node->ActiveInHierarchy()) return;
  if (Canvas* own = node->GetComponent<Canvas>();
      own && own != layer && own->Enabled() && own->OverrideSorting)
    return;  // drawn as a layer of its own
  RectTransform* rect = nullptr;
  CanvasGroup* group = nullptr;
  bool masked = false;
  for (size_t i = 0; i < node->ComponentCount(); ++i) {
    core::Component* c = node->ComponentAt(i);
    if (auto* r = dynamic_cast<RectTransform*>(c))
      rect = r;
    else if (auto* g = dynamic_cast<CanvasGroup*>(c))
      group = g->Enabled() ? g : group;
    else if (auto* m = dynamic_cast<RectMask*>(c))
      masked = masked || m->Enabled();
  }
  if (rect) rect->Sync();
  if (group) {
    if (group->IgnoreParentGroups) state = WalkState{1.f, true, state.hasClip, state.clip};
    state.alpha *= group->Alpha;
    state.blocks = state.blocks && group->BlocksRaycasts;
  }
  if (masked && rect) {
    std::optional<core::Rect> box = rect->ScreenRect();
    if (box) {
      state.clip = state.hasClip ? Intersect(state.clip, *box) : *box;
      state.hasClip = true;
    }
  }
  for (size_t i = 0; i < node->ComponentCount(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(node->ComponentAt(i)); g && g->IsActiveAndEnabled())
      out.push_back({g, root, state.alpha, state.blocks, state.hasClip, state.clip});
  for (size_t i = 0; i < node->ChildCount(); ++i) Walk(node->Child(i), root, layer, state, out);
}

}  // namespace

void CollectCanvasItems(std::vector<CanvasItem>& out) {
  out.clear();
  for (const Canvas* layer : Canvas::Layers()) {
    core::Node* node = layer->GetNode();
    WalkState state;
    if (core::Node* parent = node->Parent()) {
      GroupState above = EffectiveGroupState(*parent);
      state.alpha = above.Alpha;
      state.blocks = above.BlocksRaycasts;
    }
    Walk(node, layer->RootCanvas(), layer, state, out);
  }
}

}  // namespace kelvorin::platform::ui

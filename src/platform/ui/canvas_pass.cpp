/*
 * Flattens the canvas layers into one list of graphics in draw order, used both for drawing and
 * for pointer hits. Each layer is walked depth first, parents before children, with alpha, raycast
 * blocking and clip passed down by value so that siblings do not affect each other. Layout is
 * synchronised during the same walk, before a node's mask or children need it.
 */
#include "platform/ui/canvas_pass.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvas_kind.hpp"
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
  // Rectangles that do not overlap give a zero size rather than a negative one.
  return {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

/// `parentRect` is the rectangle on `node`'s parent when this pass has just brought it up to date.
void Walk(core::Node* node, const Canvas* root, const Canvas* layer, WalkState state,
          const RectTransform* parentRect, std::vector<CanvasItem>& out) {
  if (!node->ActiveInHierarchy()) return;
  // The components' kinds tell them apart (no type tests: this runs over every screen's nodes each frame).
  const Canvas* own = nullptr;
  RectTransform* rect = nullptr;
  CanvasGroup* group = nullptr;
  bool masked = false;
  bool graphics = false;
  for (size_t i = 0; i < node->ComponentCount(); ++i) {
    core::Component* c = node->ComponentAt(i);
    const uint32_t kind = c->KindBits();
    if (kind & CanvasKind::Canvas) {
      if (!own) own = static_cast<const Canvas*>(c);
    } else if (kind & CanvasKind::Rect) {
      rect = static_cast<RectTransform*>(c);
    } else if (kind & CanvasKind::Group) {
      group = c->Enabled() ? static_cast<CanvasGroup*>(c) : group;
    } else if (kind & CanvasKind::Mask) {
      masked = masked || c->Enabled();
    } else if (kind & CanvasKind::Graphic) {
      graphics = true;
    }
  }
  // The layer being walked must not stop at itself, hence the comparison. A disabled canvas is
  // absent from Layers, so its subtree stays part of this walk.
  if (own && own != layer && own->Enabled() && own->OverrideSorting) return;  // drawn as a layer of its own
  if (rect) rect->SyncBelow(parentRect);
  if (group) {
    // Drops the inherited alpha and blocking but keeps the clip, since masks still apply to such a
    // group.
    if (group->IgnoreParentGroups) state = WalkState{1.f, true, state.hasClip, state.clip};
    state.alpha *= group->Alpha;
    state.blocks = state.blocks && group->BlocksRaycasts;
  }
  if (masked && rect) {
    std::optional<core::Rect> box = rect->ScreenRect();
    if (box) {
      // Nested masks can only narrow the area. This happens before the node's own graphics are
      // added, so they are clipped too.
      state.clip = state.hasClip ? Intersect(state.clip, *box) : *box;
      state.hasClip = true;
    }
  }
  for (size_t i = 0; graphics && i < node->ComponentCount(); ++i)
    if (core::Component* c = node->ComponentAt(i);
        (c->KindBits() & CanvasKind::Graphic) && c->IsActiveAndEnabled())
      out.push_back({static_cast<Graphic*>(c), root, state.alpha, state.blocks, state.hasClip, state.clip});
  for (size_t i = 0; i < node->ChildCount(); ++i) Walk(node->Child(i), root, layer, state, rect, out);
}

}  // namespace

void CollectCanvasItems(std::vector<CanvasItem>& out) {
  out.clear();
  for (const Canvas* layer : Canvas::Layers()) {
    core::Node* node = layer->GetNode();
    WalkState state;
    if (core::Node* parent = node->Parent()) {
      // Starts at the parent because Walk applies the layer node's own group; starting at the node
      // would multiply its alpha twice. No clip is carried over, so a nested layer begins
      // unclipped by the masks above it.
      GroupState above = EffectiveGroupState(*parent);
      state.alpha = above.Alpha;
      state.blocks = above.BlocksRaycasts;
    }
    Walk(node, layer->RootCanvas(), layer, state, nullptr, out);
  }
}

}  // namespace kelvorin::platform::ui

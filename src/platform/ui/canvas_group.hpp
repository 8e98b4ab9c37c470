#pragma once

#include "platform/core/component.hpp"
#include "platform/ui/canvas_kind.hpp"

namespace kelvorin::platform::ui {

/// Opacity and interactivity for a whole subtree. Alpha multiplies into every graphic below; nested
/// groups multiply unless a group ignores its parents. A group that is not interactable makes the
/// selectables below it ignore the pointer; one that does not block raycasts lets the pointer pass
/// through its graphics to whatever lies below. A disabled group has no effect.
class CanvasGroup final : public core::Component {
 public:
  uint32_t KindBits() const override { return CanvasKind::Group; }
  float Alpha = 1.f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;
};

/// What the groups above a node (itself included) add up to.
struct GroupState {
  float Alpha = 1.f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
};

/// Walks up from `node` through the enabled groups until one that ignores its parents.
GroupState EffectiveGroupState(const core::Node& node);

}  // namespace kelvorin::platform::ui

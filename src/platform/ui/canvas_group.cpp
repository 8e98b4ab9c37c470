/*
 * Combines a node's enabled groups upwards: alphas multiply, and one false flag wins.
 */
#include "platform/ui/canvas_group.hpp"

#include "platform/core/node.hpp"

namespace kelvorin::platform::ui {

GroupState EffectiveGroupState(const core::Node& node) {
  GroupState state;
  for (const core::Node* n = &node; n; n = n->Parent()) {
    CanvasGroup* group = n->GetComponent<CanvasGroup>();
    if (!group || !group->Enabled()) continue;
    state.Alpha *= group->Alpha;
    state.Interactable = state.Interactable && group->Interactable;
    state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts;
    // Comes after the group's own values: alpha 0.5 under 0.5 yields 0.5 here, not 0.25.
    if (group->IgnoreParentGroups) break;
  }
  return state;
}

}  // namespace kelvorin::platform::ui

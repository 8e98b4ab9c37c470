/*
 * Builds the pause overlay: a stretched root node carrying the PauseScreen component, and beneath
 * it a dialog frame whose root and resume button are stored in that component's fields.
 */
#include "content/pause_content.hpp"

#include "content/dialog_style.hpp"
#include "platform/ui/rect_transform.hpp"

namespace kelvorin::content {

namespace style = dialog_style;
namespace pui = platform::ui;

gameplay::PauseScreen* BuildPauseScreen(platform::core::Node* canvas) {
  pui::RectTransform* root = pui::CreateRect("PauseScreen", canvas);
  root->Stretch();
  auto* pause = root->GetNode()->AddComponent<gameplay::PauseScreen>();

  style::DialogFrame frame = style::BuildDialogFrame(root->GetNode(), "PanelPause", "PAUSED", {560.f, 420.f});
  platform::core::Node* body = frame.Body->GetNode();
  style::BuildText(body, "TextHint", "Esc or P to go on", 34, {0.f, 70.f}, {480.f, 60.f}, style::TextLight,
                   pui::TextAnchor::MiddleCenter, 3.f);
  pui::Button* resume = style::BuildButton(body, "ButtonResume", "RESUME", {0.f, -60.f}, {320.f, 110.f},
                                           style::ButtonColor::Green, 46);
  resume->IsDefault = true;
  // PanelPause is the frame's root, not the PauseScreen node itself, so hiding the panel leaves
  // the node that carries the component active.
  pause->PanelPause = frame.Root;
  pause->ButtonResume = resume;
  // Built active, so that its parts are created with it; the pause screen hides it at its start.
  return pause;
}

}  // namespace kelvorin::content

/*
 * Turns the safe area into anchor fractions, and does so again in any update where Screen's
 * version differs from the one last applied. At 720×1280 with a top inset of 80, the anchors
 * become (0, 0) and (1, 0.9375).
 */
#include "platform/ui/safe_area.hpp"

#include "platform/ui/rect_transform.hpp"
#include "platform/ui/screen.hpp"

namespace kelvorin::platform::ui {

void SafeArea::Apply() {
  RectTransform* rect = GetNode()->GetComponent<RectTransform>();
  if (!rect) return;
  core::Rect area = Screen::SafeArea();
  float w = (float)Screen::Width();
  float h = (float)Screen::Height();
  rect->SetAnchors({area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h});
  rect->SetOffsetMin({0.f, 0.f});
  rect->SetOffsetMax({0.f, 0.f});
  _appliedVersion = Screen::Version();
}

void SafeArea::OnEnable() {
  Apply();
}

void SafeArea::OnUpdate() {
  if (_appliedVersion != Screen::Version()) Apply();
}

}  // namespace kelvorin::platform::ui

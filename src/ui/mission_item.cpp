/*
 * Draws a mission row as finished or in progress, depending on whether the value reaches
 * NeedValue. SetValue stores that result in the fader's alpha and Ready reads it back, so Ready
 * reflects the last SetValue.
 */
#include "ui/mission_item.hpp"

#include <charconv>

#include "platform/math/math.hpp"

namespace kelvorin::ui {

namespace core = platform::core;
namespace pui = platform::ui;

namespace {

void SetActive(core::Node* node, bool active) {
  if (node) node->SetActive(active);
}

/// "value/target" without a heap allocation.
void SetProgressText(pui::Text* text, int32_t value, int32_t target) {
  if (!text) return;
  // An int32_t needs at most 11 characters, as in -2147483648, so two of them and the slash take
  // 23 of the 32 bytes.
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + 12, value).ptr;
  *end++ = '/';
  end = std::to_chars(end, buffer + sizeof buffer, target).ptr;
  text->SetText(std::string_view(buffer, (size_t)(end - buffer)));
}

}  // namespace

pui::CanvasGroup* MissionItem::Fader() const {
  pui::Button* button = ButtonCollect.Get();
  return button ? button->GetNode()->GetComponent<pui::CanvasGroup>() : nullptr;
}

bool MissionItem::Ready() const {
  const pui::CanvasGroup* fader = Fader();
  return fader && fader->Alpha >= AlphaReady;
}

void MissionItem::SetValue(int32_t value, bool isDone) {
  SetActive(GoDone.Get(), false);
  pui::Button* button = ButtonCollect.Get();
  // `isDone` affects the button alone; the bar and the finished mark follow `value`.
  if (button) button->GetNode()->SetActive(!isDone);
  pui::CanvasGroup* fader = Fader();
  pui::Image* image = button ? button->GetNode()->GetComponent<pui::Image>() : nullptr;
  pui::Slider* slider = Slider.Get();

  // Reaching the target is enough: 500 of 500 is finished, while 499 draws a bar at 0.998.
  if (value >= NeedValue) {
    SetActive(slider ? slider->GetNode() : nullptr, false);
    SetActive(Complete.Get(), true);
    if (fader) fader->Alpha = AlphaReady;
    if (image) image->Color = core::Color::White();
    return;
  }
  if (slider) {
    slider->GetNode()->SetActive(true);
    // A target of 0 or less is met by any count that is not negative; a negative count shows an empty bar.
    slider->SetValue(NeedValue > 0 ? (float)value / (float)NeedValue : 0.f);
  }
  SetActive(Complete.Get(), false);
  SetProgressText(TextValue.Get(), value, NeedValue);
  if (fader) fader->Alpha = AlphaDimmed;
  if (image) image->Color = core::Color::Black();
}

}  // namespace kelvorin::ui

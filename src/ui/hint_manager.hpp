#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/routine/routine.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace kelvorin::ui {

/// The self-hiding hint banner ("NO COINS", "no ads"). It pops up from below, grows, and goes away on
/// its own: 0.6 s after a text of fewer than 16 characters, 1.0 s after a longer one (scaled game time).
class HintManager : public platform::core::Component {
 public:
  static platform::core::Handle<HintManager> Ins;

  /// The hint; its first child is the panel (with its background image), whose first child has the text.
  platform::core::Handle<platform::core::Node> HintWindow;

  /// The text shown when a caller has none to give: no rewarded video was ready or it failed.
  static constexpr const char* NoAdsText = "no ads";

  /// Shows `str` (a null or empty text shows "no ads"). `tra` is not used.
  void ShowHint(const char* str, platform::core::Node* tra = nullptr);
  void ShowHint(std::string_view str, platform::core::Node* tra = nullptr);
  void ShowHint(const std::string& str, platform::core::Node* tra = nullptr) {
    ShowHint(std::string_view(str), tra);
  }
  void HideHint();

  /// The text of the hint while it is shown, else nullptr.
  const std::string* ShownText() const;

  /// Seconds the hint stays before HideHint for a message of this many characters.
  static float DisplayTime(size_t characters) { return characters < 16 ? 0.6f : 1.0f; }
  /// Characters as the player counts them (UTF-16 units, so each emoji counts twice).
  static size_t CountCharacters(std::string_view utf8);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::core::Node* Panel() const;
  platform::ui::Image* PanelImage() const;
  platform::ui::Text* PanelText() const;
  void KillPanelTweens();
  platform::routine::Routine HideAfter(float seconds);

  platform::tween::Tween _fade;
  platform::tween::Tween _move;
  platform::tween::Tween _scale;
};

}  // namespace kelvorin::ui

#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// A notice with one button: a feature that is not open yet, or the game under maintenance (then the
/// button also quits, from then on).
class FeatureNotOpen : public Popup {
 public:
  platform::core::Handle<platform::ui::Text> TextContent;
  platform::core::Handle<platform::ui::Button> ButtonDone;

  void ShowNotOpen();
  void ShowGameMintain();
  /// Logs "QUIT" and ends the application.
  void Quit();

  void OnStart() override;
};

}  // namespace kelvorin::ui

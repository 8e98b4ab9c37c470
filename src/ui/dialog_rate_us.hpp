#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The one-time rating prompt, offered by the level-clear dialog after the seventh level. Each answer is
/// an analytics event and closes it; five stars also opens the game's store page.
class DialogRateUs : public Popup {
 public:
  platform::core::Handle<platform::ui::Button> Button14Stars;
  platform::core::Handle<platform::ui::Button> ButtonClose;
  platform::core::Handle<platform::ui::Button> Button5Stars;

  /// "rate_14_star", then close.
  void Rate14Stars();
  /// "rate_close", then close.
  void Close();
  /// Close, "rate_5_star", then the store page (GameController::LinkGame).
  void Rate5Stars();

  /// Opens the prompt, ready for one answer.
  void Show() override;
  void OnStart() override;

 private:
  /// Takes the first answer of a showing only: the buttons can still be pressed while the prompt slides
  /// away, and a second tap must neither log a second answer nor open the store page again.
  bool Answer();

  bool _answered = false;
};

}  // namespace kelvorin::ui

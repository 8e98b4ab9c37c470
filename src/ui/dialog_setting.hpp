#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The settings: music, sound effects and vibration, each a switch of the saved record that its button
/// turns over. A cross over an icon shows that its switch is off. The dialog only changes the record; the
/// audio controller reads the switches whenever it starts something.
class DialogSetting : public Popup {
 public:
  platform::core::Handle<platform::ui::Button> ButtonClose;
  platform::core::Handle<platform::ui::Button> ButtonVibrate;
  platform::core::Handle<platform::ui::Button> ButtonMusic;
  platform::core::Handle<platform::ui::Button> ButtonSound;
  platform::core::Handle<platform::ui::Image> ImageXVibrate;
  platform::core::Handle<platform::ui::Image> ImageXMusic;
  platform::core::Handle<platform::ui::Image> ImageXSound;

  /// Opens the dialog and draws the three crosses from the record.
  void Show() override;

  void ToggleVibrate();
  void ToggleMusic();
  void ToggleSound();

  void OnStart() override;

 private:
  static void ShowCross(const platform::core::Handle<platform::ui::Image>& cross, bool switchOn);
};

}  // namespace kelvorin::ui

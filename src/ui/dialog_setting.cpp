#include "ui/dialog_setting.hpp"

#include "record/preference.hpp"

namespace kelvorin::ui {

namespace {

record::DataGame& Data() {
  return record::Preference::Instance().DataGame;
}

}  // namespace

void DialogSetting::OnStart() {
  Popup::OnStart();
  base::BindClick<Popup>(ButtonClose, this, &Popup::Hide);
  base::BindClick(ButtonVibrate, this, &DialogSetting::ToggleVibrate);
  base::BindClick(ButtonMusic, this, &DialogSetting::ToggleMusic);
  base::BindClick(ButtonSound, this, &DialogSetting::ToggleSound);
}

void DialogSetting::Show() {
  Popup::Show();
  const record::DataGame& data = Data();
  ShowCross(ImageXVibrate, data.IsVibrate);
  ShowCross(ImageXMusic, data.IsMusic);
  ShowCross(ImageXSound, data.IsSound);
}

void DialogSetting::ShowCross(const platform::core::Handle<platform::ui::Image>& cross, bool switchOn) {
  if (platform::ui::Image* image = cross.Get()) image->GetNode()->SetActive(!switchOn);
}

// The switches take effect where they are read: sound from the next effect, music from the next time
// music starts. The record keeps them from its next save.
void DialogSetting::ToggleVibrate() {
  record::DataGame& data = Data();
  data.IsVibrate = !data.IsVibrate;
  ShowCross(ImageXVibrate, data.IsVibrate);
}

void DialogSetting::ToggleMusic() {
  record::DataGame& data = Data();
  data.IsMusic = !data.IsMusic;
  ShowCross(ImageXMusic, data.IsMusic);
}

void DialogSetting::ToggleSound() {
  record::DataGame& data = Data();
  data.IsSound = !data.IsSound;
  ShowCross(ImageXSound, data.IsSound);
}

}  // namespace kelvorin::ui

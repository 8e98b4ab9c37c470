/*
 * Freezes a run and lets it go on again, driven by keys and pad buttons polled in OnUpdate or by
 * the Resume button. The _paused flag separates the two states: Pause and Resume return early in
 * the wrong one, so the time scale is saved once per pause and put back once. OnDestroy undoes a
 * pause that is still in force.
 */
#include "gameplay/pause_screen.hpp"

#include "base/game_state.hpp"
#include "gameplay/play_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/time/game_time.hpp"

namespace kelvorin::gameplay {

using platform::input::Input;
using platform::input::PadButton;
using Status = PlayController::Game_Status;

PlayController* PauseScreen::Play() const {
  return base::GameState::PlayController();
}

void PauseScreen::OnCreate() {
  _escape = Input::Scancode("Escape");
  _p = Input::Scancode("P");
}

void PauseScreen::OnStart() {
  if (PanelPause) PanelPause->SetActive(false);
  if (platform::ui::Button* resume = ButtonResume.Get()) {
    platform::core::Handle<PauseScreen> self(this);
    resume->OnClick.AddListener([self] {
      if (self) self->Resume();
    });
  }
}

void PauseScreen::OnUpdate() {
  // Read once for both branches, so one press either pauses or resumes within a frame, not both.
  const bool toggle =
      Input::GetKeyDown(_escape) || Input::GetKeyDown(_p) || Input::GetPadButtonDown(PadButton::Start);
  if (_paused) {
    // East and Back only resume; they do not open the pause.
    if (toggle || Input::GetPadButtonDown(PadButton::East) || Input::GetPadButtonDown(PadButton::Back))
      Resume();
  } else if (toggle) {
    Pause();
  }
}

void PauseScreen::Pause() {
  PlayController* play = Play();
  if (_paused || !play || play->GameStatus != Status::PLAYING) return;
  _paused = true;
  // Stopped game time holds the balls, bullets, coins and timers where they are, spin included.
  play->GameStatus = Status::PAUSE;
  // Saved before it is set to zero. The _paused test above keeps a second call from saving 0 as
  // the scale to return to.
  _timeScaleBefore = platform::time::Time::timeScale();
  platform::time::Time::SetTimeScale(0.f);
  if (platform::app::Application* application = platform::app::Application::Current())
    application->SetGamePaused(true);
  if (PanelPause) PanelPause->SetActive(true);
  platform::log::Info("PauseScreen: the run is paused");
}

void PauseScreen::Resume() {
  if (!_paused) return;
  _paused = false;
  if (PanelPause) PanelPause->SetActive(false);
  platform::time::Time::SetTimeScale(_timeScaleBefore);
  // The status goes back only if it is still PAUSE, so one set in the meantime is kept.
  if (PlayController* play = Play(); play && play->GameStatus == Status::PAUSE)
    play->GameStatus = Status::PLAYING;
  // Delivered at the end of this frame, when the run is PLAYING again.
  if (platform::app::Application* application = platform::app::Application::Current())
    application->SetGamePaused(false);
  platform::log::Info("PauseScreen: the run goes on");
}

void PauseScreen::OnDestroy() {
  // A stage closed while paused leaves neither the time stopped nor the application paused.
  if (!_paused) return;
  _paused = false;
  platform::time::Time::SetTimeScale(_timeScaleBefore);
  if (platform::app::Application* application = platform::app::Application::Current())
    application->SetGamePaused(false);
}

}  // namespace kelvorin::gameplay

#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/button.hpp"

namespace kelvorin::gameplay {

class PlayController;

/// The desktop's pause of a run. Escape or P (or a game controller's Start) while PLAYING pauses the run the
/// way the phone's pause does — the application's pause is delivered, so the root stamps the time and the
/// record is saved, and the sounds pause — and freezes the play: the status becomes PAUSE and game time
/// stops, which holds the balls, bullets, coins and timers where they are. The dimmed "PAUSED" panel shows
/// with its Resume button. The same keys, a controller's B or Back, a click on Resume (or Return, Space, a
/// controller's A: Resume is the panel's default button) resume: status PLAYING, the time scale it had, the
/// application's resume delivered. Losing the window's focus meanwhile stops the frames as always; the run
/// stays paused.
class PauseScreen : public platform::core::Component {
 public:
  // Scene-editor fields.
  /// The dimmed panel, shown only while paused.
  platform::core::Handle<platform::core::Node> PanelPause;
  platform::core::Handle<platform::ui::Button> ButtonResume;

  bool IsPaused() const { return _paused; }
  /// Pauses a PLAYING run; does nothing otherwise.
  void Pause();
  /// Resumes the paused run; does nothing when not paused.
  void Resume();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  PlayController* Play() const;

  bool _paused = false;
  float _timeScaleBefore = 1.f;
  int _escape = 0;
  int _p = 0;
};

}  // namespace kelvorin::gameplay

#pragma once

#include <cstdint>
#include <vector>

#include "base/base_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::ui {

/// Base of every dialog. Show slides the panel in from beyond the left edge (out-back, 0.35 s) while the
/// dimmed backdrop fades in; Hide slides it out to the right (0.25 s), fades the backdrop out and then
/// deactivates the dialog. Times are seconds of scaled game time; the tweens run after the updates.
/// While it slides out its buttons (every control under its node) take no presses, so a second tap, or a tap
/// on another of its buttons, cannot act again on a dialog that has already answered.
/// A dialog hidden before its opening has ended still gets its OnShowComplete, once, at the start of Hide, as
/// if the opening had just ended: a quick press of its close button loses nothing the opening would give.
class Popup : public base::BaseController {
 public:
  /// The visible panel that slides.
  platform::core::Handle<platform::ui::RectTransform> Group;
  /// The full-screen dimmed backdrop behind it.
  platform::core::Handle<platform::ui::Image> BackgroundBlur;

  virtual void Show();
  virtual void Hide();
  /// Runs once per opening: when Show's fade has ended (0.35 s after Show), or at the start of a Hide that
  /// comes earlier (IsHiding() is then already true). Does nothing here.
  virtual void OnShowComplete() {}
  /// Stops the backdrop fade that is running, if any, where it is.
  void StopAllTweens();
  /// From Hide until the slide-out ends or the dialog is shown again.
  bool IsHiding() const { return _hiding; }
  /// From Show until OnShowComplete has run for that opening.
  bool IsOpening() const { return _opening; }

  void OnCreate() override;

  /// The play controller the dialogs act on: the one the screen manager found when the play stage opened
  /// last, else the first active one in the scene (nullptr: none).
  static gameplay::PlayController* Play();
  /// Pays `coin` coins, held within 0 and the largest balance (a payout is never negative), through the
  /// menu's coin fly-in, or straight into the balance when there is no menu.
  static void PayCoins(int64_t coin);

 protected:
  /// Whether showing this dialog asks for the banner advert. The toast and the daily reward do not.
  virtual bool WantsBanner() const { return true; }

  platform::tween::Tween _backgroundBlurTweener;
  /// The backdrop's authored colour, read at creation.
  platform::core::Color _blurColor;
  float _timeOpen = 0.35f;
  float _timeClose = 0.25f;

 private:
  /// Half the dialog's width plus half the panel's: the panel's x just beyond either edge.
  float OffscreenX() const;
  void OnHidden();
  /// Runs OnShowComplete if the opening has not had it yet.
  void FinishOpening();
  /// Switches off every control under the dialog's node (buttons, toggles, sliders), so that neither a
  /// tap, a key nor a scripted press reaches one; their look stays as it is.
  void HoldControls();
  /// Switches on again the controls HoldControls switched off.
  void ReleaseControls();

  /// The panel slide that is running (Show's or Hide's); a new one stops it first so that a Hide's
  /// pending deactivation never closes a dialog that was shown again.
  platform::tween::Tween _groupTweener;
  bool _hiding = false;
  bool _opening = false;
  /// The controls HoldControls switched off.
  std::vector<platform::core::Handle<platform::ui::Selectable>> _heldControls;
  std::vector<platform::ui::Selectable*> _controlsScratch;
};

}  // namespace kelvorin::ui

#pragma once

#include <optional>

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::presentation {

/// How the effects read the fire speed of the play controller's current cannon, which sits above them
/// (EffectController::PlayController). Provided by the play controller's file.
class CanonFireSpeed {
 public:
  /// Bullets per second of `play`'s cannon (nothing while it has none).
  virtual std::optional<float> Of(const gameplay::PlayController& play) const = 0;

 protected:
  ~CanonFireSpeed() = default;
};

}  // namespace kelvorin::presentation

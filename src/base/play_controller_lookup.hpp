#pragma once

#include "platform/core/object.hpp"

namespace kelvorin::gameplay {
class PlayController;
}

namespace kelvorin::base {

/// How the panels find the play controller, which sits above them (GameState::PlayController). Provided by
/// the play controller's file.
class PlayControllerLookup {
 public:
  /// The first active play controller in the scene (empty: none).
  virtual platform::core::Handle<gameplay::PlayController> Find() const = 0;

 protected:
  ~PlayControllerLookup() = default;
};

}  // namespace kelvorin::base

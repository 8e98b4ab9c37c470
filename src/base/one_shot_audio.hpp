#pragma once

#include <string_view>

namespace kelvorin::base {

/// The sounds the panels play (a panel coming in), through the audio controller above them. Provided by
/// the audio controller's file.
class OneShotAudio {
 public:
  /// The sound at `resource` once, through the root's audio controller (nothing without one).
  virtual void PlayOneShot(std::string_view resource) const = 0;

 protected:
  ~OneShotAudio() = default;
};

}  // namespace kelvorin::base

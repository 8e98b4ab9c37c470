#pragma once

#include "base/base_controller.hpp"

namespace kelvorin::base {

/// The controller of one stage, told by the screen manager when its stage opens and closes.
class StageController : public BaseController {
 public:
  /// Its stage has become the current one (the switch sequence's last step).
  virtual void OnStageOpen() {}
  /// Another stage has been requested while this one is current.
  virtual void OnStageClose() {}
};

}  // namespace kelvorin::base

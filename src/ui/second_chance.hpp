#pragma once

#include <string>

#include "platform/core/component.hpp"

namespace kelvorin::ui {

/// A second receiver of the revival video's answers: it puts the time scale back to 1 before handing a
/// completed video to the revival dialog.
class SecondChance : public platform::core::Component {
 public:
  void rewardAdShowComplete(const std::string& Finish);
  void rewardAdShowError(const std::string& Error);
};

}  // namespace kelvorin::ui

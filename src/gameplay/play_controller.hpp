#pragma once

#include "app/stage_controller.hpp"

namespace kelvorin::gameplay {

/// The play stage's controller. For now the stage only opens and closes.
class PlayController : public app::StageController {};

}  // namespace kelvorin::gameplay

#pragma once

#include "ui/popup.hpp"

namespace kelvorin::ui {

/// The daily missions. For now it only opens and closes as every dialog does.
class DialogDailyMission : public Popup {};

}  // namespace kelvorin::ui

#pragma once

#include "platform/app/manual_page.hpp"

namespace kelvorin::content {

/// What the game's manual page says around its flags: how the game plays, its keys and pads, its files.
platform::app::ManualPageText GameManualText();

}  // namespace kelvorin::content

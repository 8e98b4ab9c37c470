#pragma once

#include "gameplay/pause_screen.hpp"
#include "platform/core/node.hpp"

namespace kelvorin::content {

/// The pause of a run on `canvas`, above the in-play panel: the PauseScreen node and, under it, the dimmed
/// "PAUSED" panel PanelPause with its RESUME button (the panel's default button), hidden from its start until
/// a pause.
gameplay::PauseScreen* BuildPauseScreen(platform::core::Node* canvas);

}  // namespace kelvorin::content

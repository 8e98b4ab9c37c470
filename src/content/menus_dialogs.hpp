#pragma once

namespace kelvorin::content {

/// Registers the templates of the revival, game-over, level-clear and offline-earnings dialogs under
/// "Prefabs/Dialogs/<class name>", where the dialog manager looks for them.
void RegisterMenuDialogs();

}  // namespace kelvorin::content

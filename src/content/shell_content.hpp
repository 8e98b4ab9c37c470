#pragma once

#include <string>

#include "platform/core/node.hpp"

/// The application shell's scenes and templates: the loading stage (the root with its shared controllers,
/// the device services, the hint banner and the loading screen), the title stage "Main", the templates of
/// the toast, the notice and the dialogs that are still plain, and a stand-in "Play" stage until the play
/// stage's own builder is registered.
namespace kelvorin::content {

void RegisterShellContent();

/// "Prefabs/Dialogs/<className>".
std::string DialogTemplatePath(const char* className);

}  // namespace kelvorin::content

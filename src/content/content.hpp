#pragma once

/// Everything a scene editor and an art team provide: stages, templates, sprites and sounds.
namespace kelvorin::content {

/// Registers every area's content. Called once at start-up, before the first stage loads.
void RegisterAll();

}  // namespace kelvorin::content

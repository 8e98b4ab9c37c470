#pragma once

/// The play stage: camera, background, play field, cannon place, shield, wave generators, effect spawner,
/// the play controller with its editor fields, and the canvas with the menu and in-play panels.
namespace kelvorin::content {

/// The scene name the screen manager loads for a run.
inline constexpr const char* PlayStage = "Play";

/// Registers the "Play" stage builder (replacing any stand-in registered before).
void RegisterPlayStageContent();

/// Builds the play stage's nodes (what the stage builder runs).
void BuildPlayStage();

}  // namespace kelvorin::content

#pragma once

#include <string>

/// The play field's art and templates: ball and coin pictures and templates, the backgrounds, the ground
/// and walls, and the physics layers of balls and coins.
namespace kelvorin::content {

/// Number of background templates, "Prefabs/Backgrounds/Background0" onwards.
inline constexpr int BackgroundCount = 7;
/// Sorting orders of the field's world drawables.
inline constexpr int BackgroundOrder = -100;
inline constexpr int GroundOrder = -50;
inline constexpr int CoinOrder = 5;
inline constexpr int BallOrder = 10;
/// World y of the ground's top face (the camera's half-height is 5).
inline constexpr float GroundTop = -4.1f;

/// "Prefabs/Backgrounds/Background<index>".
std::string BackgroundTemplatePath(int index);

/// The physics layers "Ball" and "Coin": balls never meet balls, coins never meet balls or coins.
void SetUpFieldLayers();

/// Registers the sprites "Images/Gameplay/Ball/ball_1".."ball_4", "Images/GamePlay/coin1".."coin4", the
/// backgrounds and the ground, and the templates "Prefabs/Components/Ball", "Prefabs/Components/Coin" and
/// the background templates.
void RegisterFieldContent();

/// The ground strip picture (pivot at its top edge, one unit tall).
const char* GroundSpritePath();

}  // namespace kelvorin::content

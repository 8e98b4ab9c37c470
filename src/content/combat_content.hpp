#pragma once

#include <string>
#include <vector>

/// The cannons, bullets, bosses and bombs: their pictures (drawn at start-up), skeletons and templates, and
/// the physics layers that keep bullets, bombs and bosses out of each other's way.
namespace kelvorin::content {

/// Cannon models, ids 0 to 9.
inline constexpr int CanonCount = 10;
/// Bullet pictures: 0–4 the first family, 5–10 the second (cannons 7, 8 and 9 take 5–10).
inline constexpr int BulletSpriteCount = 11;

/// Sorting orders of the combat drawables: bosses under the balls, bullets just under them, the cannon's
/// slots and the bombs above.
inline constexpr int BossOrder = 0;
inline constexpr int BulletOrder = 9;
inline constexpr int BombOrder = 12;
inline constexpr int CanonOrder = 20;

/// "Prefabs/Canon/Canon0" to "Prefabs/Canon/Canon9", in id order: what PlayController.CanonPrefabs holds.
std::vector<std::string> CanonTemplatePaths();
/// "Prefabs/Boss/Boss1" (the moving boss, index 0) and "Prefabs/Boss/Boss2" (the passive one, index 1).
std::vector<std::string> BossTemplatePaths();
/// "Images/Gameplay/Bullet/bullet_0" to "bullet_10": what PlayController.BulletSprites holds.
std::vector<std::string> BulletSpritePaths();
/// The moving boss's bomb.
const char* BombTemplatePath();

/// Names the layers "Bullet", "Canon", "CanonBody", "Bomb" and "Boss" and sets which of them meet.
void SetUpCombatLayers();

/// Registers the cannon, bullet, boss and bomb sprites, skeletons and templates.
void RegisterCombatContent();

}  // namespace kelvorin::content

#pragma once

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"

namespace kelvorin::combat {
class Canon;
}

/// The cannons' add-ons: which model carries rockets or lasers, the shoulder pods that show it, the
/// rocket, smoke and laser templates, and the shop preview's rockets and beams.
namespace kelvorin::content {

enum class CanonAddon { None, Rocket, Laser };

/// Models 2, 3, 6 and 8 carry rockets; 4, 5, 7 and 9 lasers; 0 and 1 nothing.
CanonAddon AddonOf(int model);
/// The arm bones' place on the cannon's body bone (template units): the pods sit higher on the cannons
/// that carry something.
platform::core::Vec2 ArmOffset(int model);
/// The colour of a laser model's beams.
platform::core::Color BeamColor(int model);
/// The arm pod's sprite path of a model (registered by RegisterAddonContent).
const char* PodSpritePath(int model);

/// The cannon skeleton's body bone above its root, template units.
inline constexpr float CanonBodyBoneY = 0.42f;
/// The rocket emitters' place on the cannon, template units from its root, left side (mirrored right).
inline constexpr platform::core::Vec2 RocketEmitter{-0.5f, 0.86f};

inline constexpr const char* RocketTemplatePath = "Prefabs/Bullet/Rocket";
inline constexpr const char* RocketDust1Path = "Prefabs/Effect/RocketDust1";
inline constexpr const char* RocketDust2Path = "Prefabs/Effect/RocketDust2";
inline constexpr const char* RocketUITemplatePath = "Prefabs/UI/RocketUI";
inline constexpr const char* RocketDustUI1Path = "Prefabs/UI/RocketDustUI1";
inline constexpr const char* RocketDustUI2Path = "Prefabs/UI/RocketDustUI2";
inline constexpr const char* RocketSpritePath = "Images/Gameplay/Rocket/rocket";
inline constexpr const char* GlowSpritePath = "Images/Gameplay/Laser/glow";
inline constexpr const char* BeamSpritePath = "Images/Gameplay/Laser/beam";

/// Registers the pods, rocket, smoke and glow sprites and the rocket and smoke templates.
void RegisterAddonContent();
/// Builds the add-on of `model` under the cannon's node (nothing for a model without one) and sets
/// `canon.CanonPlugin`.
void AttachCanonAddon(int model, platform::core::Node* canonNode, combat::Canon& canon);

}  // namespace kelvorin::content

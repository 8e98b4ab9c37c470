#pragma once

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"

/// The pictures of the cannons' add-ons, drawn once at start-up: the shoulder pods that tell a rocket
/// cannon from a laser cannon, the rocket with its smoke, and the laser's glows. Sizes are in pixels of
/// the pixels-per-unit given with each (addon_content.cpp places them).
namespace kelvorin::content::addon_art {

/// Pixels per template unit of the pods (the cannon parts' density).
inline constexpr float PodPpu = 200.f;
/// Pixels per template unit of the rocket, drawn finer than the cannon.
inline constexpr float RocketPpu = 320.f;
/// Pixels per world unit of the smoke puffs (a puff at scale 1 is three quarters of a unit across).
inline constexpr float PuffPpu = 128.f;
/// Pixels per template unit of the laser glows.
inline constexpr float GlowPpu = 256.f;

/// The rocket launcher on a shoulder: a tube with a rocket's nose in it, pivot a quarter up.
platform::render::Image DrawRocketPod(platform::core::Color main, platform::core::Color accent);
/// The laser emitter in a hand: a housing below a glowing lens, pivot at the lens.
platform::render::Image DrawLaserPod(platform::core::Color main, platform::core::Color accent,
                                     platform::core::Color beam);
/// The rocket, nose up, with its fins and a flame at the tail.
platform::render::Image DrawRocket();
/// Smoke puffs, white so that the rocket's colours tint them: 0 a round puff, 1 a cluster.
platform::render::Image DrawSmokePuff(int variant);
/// A round glow, white in the middle fading out: tinted by its renderer.
platform::render::Image DrawGlow();
/// The shop preview's beam: a vertical glowing line, white so it can be tinted.
platform::render::Image DrawBeam();

}  // namespace kelvorin::content::addon_art

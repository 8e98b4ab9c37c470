#pragma once

#include "platform/core/node.hpp"
#include "platform/math/math.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/tween/tween.hpp"

/// Small pieces the effects share: sprite fades and the copying of an effect's particle children.
namespace kelvorin::presentation::effect {

/// Fades the sprite's alpha to `alpha` over `duration` seconds of game time; dies with the sprite.
platform::tween::Tween FadeSprite(platform::render::SpriteRenderer* sprite, float alpha, float duration);

/// A new active node under `parent` with the local pose and the sprite (picture, colour, sorting) of
/// `source`, an effect's inactive particle child. Returns the copy's sprite (nullptr when the source
/// has none, which is a template fault).
platform::render::SpriteRenderer* CopySprite(const platform::core::Node& source,
                                             platform::core::Node* parent);

/// A unit direction at `degrees` (counter-clockwise from +x), in float as the effects compute it.
platform::core::Vec2 Direction(float degrees);

}  // namespace kelvorin::presentation::effect

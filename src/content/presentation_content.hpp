#pragma once

namespace kelvorin::platform::core {
class Node;
}
namespace kelvorin::presentation {
class EffectController;
}

/// The play field's effects: their pictures (rings, sparks, puffs, drops, flashes, blast sheets), their
/// templates under "Prefabs/Effect/...", and the game's sounds and music.
namespace kelvorin::content {

inline constexpr const char* ExploEffectPath = "Prefabs/Effect/ExploEffect";
inline constexpr const char* DustEffectPath = "Prefabs/Effect/DustEffect";
inline constexpr const char* BloodEffectPath = "Prefabs/Effect/Blood";
inline constexpr const char* RocketEffectPath = "Prefabs/Effect/RocketEffect";
inline constexpr const char* BombEffectPath = "Prefabs/Effect/BombEffect";
inline constexpr const char* TextBloodPath = "Prefabs/Effect/TextBlood";
inline constexpr const char* PowerUpEffectPath = "Prefabs/Effect/PowerUp";

/// Sorting orders of the effects: above the balls and coins, numbers on top.
inline constexpr int EffectOrder = 30;
inline constexpr int EffectTextOrder = 40;

/// Registers the effect sprites and templates (the coin text "Prefabs/Effect/TextCoin" among them) and
/// every sound and music path.
void RegisterPresentationContent();

/// The play stage's effect spawner: a node "EffectController" at the world origin under `parent` with
/// its effect templates set. The caller sets its PlayController.
presentation::EffectController* AddEffectController(platform::core::Node* parent);

}  // namespace kelvorin::content

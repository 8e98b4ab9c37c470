#pragma once

/// The pictures of the menu, the in-play panel and the end-of-run dialogs, drawn at start-up in the
/// game's flat arcade look (saturated fills, soft gloss, dark outlines).
namespace kelvorin::content::menus_art {

inline constexpr const char* Coin = "UI/Menu/Coin";
inline constexpr const char* Pill = "UI/Menu/Pill";
inline constexpr const char* Card = "UI/Menu/Card";
inline constexpr const char* Glow = "UI/Menu/Glow";
inline constexpr const char* RoundButton = "UI/Menu/RoundButton";
inline constexpr const char* IconSpeed = "UI/Menu/IconSpeed";
inline constexpr const char* IconPower = "UI/Menu/IconPower";
inline constexpr const char* IconGear = "UI/Menu/IconGear";
inline constexpr const char* IconTrophy = "UI/Menu/IconTrophy";
inline constexpr const char* IconCannon = "UI/Menu/IconCannon";
inline constexpr const char* IconMissions = "UI/Menu/IconMissions";
inline constexpr const char* Dot = "UI/Menu/Dot";
inline constexpr const char* Hand = "UI/Menu/Hand";
inline constexpr const char* Arrow = "UI/Menu/Arrow";
inline constexpr const char* Swoosh = "UI/Menu/Swoosh";
inline constexpr const char* Chevron = "UI/Menu/Chevron";
inline constexpr const char* Lock = "UI/Menu/Lock";
inline constexpr const char* Infinity = "UI/Menu/Infinity";
inline constexpr const char* Flag = "UI/Menu/Flag";
inline constexpr const char* BarBack = "UI/Hud/BarBack";
inline constexpr const char* BarFill = "UI/Hud/BarFill";
inline constexpr const char* LevelCircle = "UI/Hud/LevelCircle";
inline constexpr const char* Crown = "UI/Hud/Crown";
inline constexpr const char* Video = "UI/Dialog/Video";
inline constexpr const char* Firework = "UI/Dialog/Firework";
inline constexpr const char* Timer = "UI/Dialog/Timer";
inline constexpr const char* Star = "UI/Dialog/Star";
inline constexpr const char* Moon = "UI/Dialog/Moon";

/// Registers every picture above; safe to call more than once.
void RegisterMenuSprites();

}  // namespace kelvorin::content::menus_art

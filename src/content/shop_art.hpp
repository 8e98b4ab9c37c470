#pragma once

/// The cannon shop's own pictures, drawn at start-up in the game's flat arcade look. The coin, the lock
/// and the panels come from the menu's and the dialogs' shared pictures.
namespace kelvorin::content::shop_art {

/// The carousel's window: a deep gradient with a soft inner rim (sliced).
inline constexpr const char* Showcase = "UI/Shop/Showcase";
/// A soft light behind the centred cannon.
inline constexpr const char* Spotlight = "UI/Shop/Spotlight";
/// The round stand each cannon rolls on.
inline constexpr const char* Pedestal = "UI/Shop/Pedestal";
/// The next-page and previous-page arrows, gold; their tint dims them at the ends.
inline constexpr const char* Arrow = "UI/Shop/Arrow";
inline constexpr const char* ArrowLeft = "UI/Shop/ArrowLeft";
/// The shop preview's bullet.
inline constexpr const char* PreviewBullet = "UI/Shop/PreviewBullet";

/// Registers every picture above; safe to call more than once.
void RegisterShopSprites();

}  // namespace kelvorin::content::shop_art

#pragma once

#include <array>
#include <cstdint>

/// The cannon shop: its catalogue (names, prices, which cannons are premium, the carousel's order) and the
/// template of its dialog with one page per cannon.
namespace kelvorin::content {

/// One cannon as the shop sells it.
struct ShopEntry {
  int32_t CanonId;
  const char* Name;
  /// Coins; 0 for the cannons a new player owns. Premium cannons have none.
  int32_t Price;
  bool Premium;
};

/// The carousel's pages in order: the cannons for coins from the cheapest, then the premium ones, so that
/// cannon 0 is the first page and cannon 6 the last.
const std::array<ShopEntry, 10>& ShopCatalogue();
/// The entry of cannon `canonId` (the first page when there is none).
const ShopEntry& ShopEntryOf(int32_t canonId);

/// Registers the shop's pictures, its preview bullet and the DialogShopCanon template.
void RegisterShopContent();

}  // namespace kelvorin::content

/*
 * Keeps the layer names in one process-wide array in which a layer's index is its position and an
 * empty string marks an unnamed slot. Searches run upwards from 0, so when two layers share a name
 * the lower index wins. Adding a name combines a lookup, a scan for a free slot and a rename.
 */
#include "platform/physics/layer_mask.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

namespace kelvorin::platform::physics {
namespace {

std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Without this check an empty name would match the first unnamed slot, which is 3 in the
  // built-in set.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[(size_t)i] == name) return i;
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  // The view points into the stored string, so renaming the layer invalidates it.
  return Names()[(size_t)layer];
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
  assert(layer >= 0 && layer < kLayerCount && "LayerMask::SetLayerName: layer index outside 0-31");
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[(size_t)layer] = std::string(name);
}

int LayerMask::NameOrAddLayer(std::string_view name, int preferred) {
  int layer = NameToLayer(name);
  if (layer >= 0) return layer;
  // With the built-in names and preferred 1, slots 1 and 2 are taken and the new name lands on 3.
  for (int l = std::max(preferred, 0); l < kLayerCount; ++l)
    if (LayerToName(l).empty()) {
      SetLayerName(l, name);
      return l;
    }
  return 0;
}

void LayerMask::ResetNames() {
  auto& names = Names();
  for (auto& n : names) n.clear();
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

}  // namespace kelvorin::platform::physics

#pragma once

#include <cstdint>
#include <string_view>

namespace kelvorin::platform::physics {

/// Node::Layer holds one of these 32 indices.
inline constexpr int kLayerCount = 32;

/// Names of the physics layers and masks built from them. Layers 0 "Default", 1 "TransparentFX",
/// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named from the start; content names the others
/// (for example "Ball") before the first stage is built.
class LayerMask {
 public:
  /// The index of the layer with this name, or −1 when no layer has it.
  static int NameToLayer(std::string_view name);
  /// The layer's name, empty for an unnamed layer or an index outside 0–31.
  static std::string_view LayerToName(int layer);
  /// Names a layer; an empty name clears it. An index outside 0–31 is a programmer error.
  static void SetLayerName(int layer, std::string_view name);
  /// The layer with this name; if none has it, names the first unnamed layer from `preferred` on and
  /// returns it. 0 ("Default") when every layer from there on is taken.
  static int NameOrAddLayer(std::string_view name, int preferred);
  /// The mask with one bit per named layer (`1 << layer`); names no layer has add nothing.
  template <class... Names>
  static int32_t GetMask(const Names&... names) {
    return (int32_t)(0u | ... | Bit(NameToLayer(std::string_view(names))));
  }
  /// Back to the built-in names only (tests).
  static void ResetNames();

 private:
  static uint32_t Bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
};

}  // namespace kelvorin::platform::physics

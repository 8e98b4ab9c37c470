/*
 * Gathers compile-time colour constants in a fixed array so that code can pick one by index, as
 * the ball burst does with a random index.
 */
#pragma once

#include <array>

#include "platform/math/math.hpp"

namespace kelvorin::presentation {

/// The game's ten-colour palette: ball colour bands, burst rings and level-clear fireworks.
class GameColor {
 public:
  // The constants must be declared before the array that is initialised from them, and their order
  // there decides which index shows which colour.
  static constexpr platform::core::Color C1 = platform::core::Color::FromBytes(135, 225, 9);
  static constexpr platform::core::Color C2 = platform::core::Color::FromBytes(9, 255, 169);
  static constexpr platform::core::Color C3 = platform::core::Color::FromBytes(9, 254, 255);
  static constexpr platform::core::Color C4 = platform::core::Color::FromBytes(9, 213, 255);
  static constexpr platform::core::Color C5 = platform::core::Color::FromBytes(175, 163, 255);
  static constexpr platform::core::Color C6 = platform::core::Color::FromBytes(9, 89, 255);
  static constexpr platform::core::Color C7 = platform::core::Color::FromBytes(223, 63, 255);
  static constexpr platform::core::Color C8 = platform::core::Color::FromBytes(255, 63, 219);
  static constexpr platform::core::Color C9 = platform::core::Color::FromBytes(255, 63, 129);
  // Index 9 is the last valid one; an eleventh colour would not compile until the array's size is
  // raised as well.
  static constexpr platform::core::Color C10 = platform::core::Color::FromBytes(255, 67, 63);

  /// C1 to C10 at indices 0 to 9.
  static constexpr std::array<platform::core::Color, 10> GAME_COLOR{C1, C2, C3, C4, C5, C6, C7, C8, C9, C10};
};

}  // namespace kelvorin::presentation

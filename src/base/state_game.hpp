#pragma once

#include <cstdint>

namespace kelvorin::base {

/// The game's stages. LOAD is the first stage of the run and is never requested again.
enum class StateGame : int32_t {
  LOAD = 0,
  MAIN = 1,
  PLAY = 2,
};

/// "LOAD", "MAIN" or "PLAY".
inline const char* StateGameName(StateGame state) {
  switch (state) {
    case StateGame::LOAD:
      return "LOAD";
    case StateGame::MAIN:
      return "MAIN";
    case StateGame::PLAY:
      return "PLAY";
  }
  return "LOAD";
}

}  // namespace kelvorin::base

#pragma once

#include <cstdint>

namespace kelvorin::platform::ui {

/// What Component::KindBits of the interface's classes returns, for the canvas pass.
namespace CanvasKind {
constexpr uint32_t Rect = 1u << 0;
constexpr uint32_t Group = 1u << 1;
constexpr uint32_t Mask = 1u << 2;
constexpr uint32_t Graphic = 1u << 3;
constexpr uint32_t Canvas = 1u << 4;
}  // namespace CanvasKind

}  // namespace kelvorin::platform::ui

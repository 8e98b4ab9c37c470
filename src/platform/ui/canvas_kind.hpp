#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace kelvorin::platform::ui {

/// What Component::KindBits of the interface's classes returns, for the canvas pass.
namespace CanvasKind {
constexpr uint32_t Rect = 1u << 0;
constexpr uint32_t Group = 1u << 1;
constexpr uint32_t Mask = 1u << 2;
constexpr uint32_t Graphic = 1u << 3;
constexpr uint32_t Canvas = 1u << 4;
}  // namespace CanvasKind

/// The first component on `node` whose kind has `bit`, as T (the class that reports that bit): the same
/// as node.GetComponent<T>(), without type tests, for lookups the canvas pass makes for every rectangle.
template <class T>
T* FirstOfKind(const core::Node& node, uint32_t bit) {
  for (size_t i = 0; i < node.ComponentCount(); ++i)
    if (core::Component* c = node.ComponentAt(i); c->KindBits() & bit) return static_cast<T*>(c);
  return nullptr;
}

}  // namespace kelvorin::platform::ui

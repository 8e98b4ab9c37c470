#pragma once

#include <string>

#include "platform/render/image.hpp"

/// The game's icon: a numbered ball about to split over the cannon, on a night-blue tile. One design, drawn
/// as pixels (the window's icon, the installed PNGs) and written as SVG (the scalable installed icon).
namespace kelvorin::content {

/// The icon drawn at `size` × `size` pixels.
platform::render::Image DrawIcon(int size);
/// The same design as an SVG document.
std::string IconSvg();

}  // namespace kelvorin::content

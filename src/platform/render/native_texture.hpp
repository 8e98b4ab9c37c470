#pragma once

#include "platform/render/image.hpp"

struct SDL_Texture;

/// The renderer side of textures: made in the renderer's pixel format, filtered as the renderer draws best.
namespace kelvorin::platform::render::native {

/// A static texture of the image in the current renderer; nullptr when nothing renders.
SDL_Texture* CreateTexture(const Image& image);
/// Uploads the image again into a texture made from an image of the same size.
void UpdateTexture(SDL_Texture* texture, const Image& image);
/// Destroys a texture of the current renderer generation.
void DestroyTexture(SDL_Texture* texture, uint32_t generation);

}  // namespace kelvorin::platform::render::native

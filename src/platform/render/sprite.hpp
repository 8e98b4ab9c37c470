#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"

struct SDL_Texture;

namespace kelvorin::platform::render {

class SoftImage;

/// An integer rectangle in texture pixels, origin top-left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

/// Pixels on the GPU (or in the software renderer), made from a CPU image that it keeps: the texture is
/// created on first draw and again after the renderer is reopened. Owned by the sprite registry (or by
/// whoever made it); never copied.
class Texture {
 public:
  explicit Texture(Image image);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  /// The CPU image. While the software compositor draws, the texture keeps only its compositor copy
  /// (premultiplied) and makes the image again from it when asked (ReleasePixels drops it again).
  const Image& Pixels() const;
  /// Drops the CPU image while the compositor copy stands for it (software drawing only).
  void ReleasePixels() const;
  /// Every pixel fully opaque: drawn without blending.
  bool Opaque() const { return _opaque; }
  /// A process-unique number (cache keys).
  uint32_t Serial() const { return _serial; }
  /// Replaces the pixels; the renderer's copy is refreshed on the next draw.
  void SetPixels(Image image);
  /// The GPU renderer's texture, created on demand; nullptr when nothing renders or the software
  /// compositor draws.
  SDL_Texture* Native() const;
  /// The pixels as the software compositor draws them, prepared on demand.
  const SoftImage* Soft() const;

 private:
  mutable Image _image;
  int _width = 0;
  int _height = 0;
  mutable bool _imageDropped = false;
  uint32_t _serial;
  bool _opaque = false;
  mutable SDL_Texture* _native = nullptr;
  mutable uint32_t _nativeGeneration = 0;
  mutable bool _dirty = true;
  mutable std::unique_ptr<SoftImage> _soft;
};

/// Nine-slice borders in texture pixels.
struct SpriteBorder {
  float left = 0.f;
  float bottom = 0.f;
  float right = 0.f;
  float top = 0.f;
  bool IsZero() const { return left == 0.f && bottom == 0.f && right == 0.f && top == 0.f; }
};

/// How a generated sprite is cut and placed.
struct SpriteOptions {
  /// Normalised in the sprite, origin at its bottom-left corner as the engine's sprites have it.
  core::Vec2 Pivot{0.5f, 0.5f};
  /// Texture pixels per world unit.
  float PixelsPerUnit = 100.f;
  /// Nine-slice borders (interface images drawn sliced).
  SpriteBorder Border;
};

/// A region of a texture with a pivot and a scale: what sprite renderers and interface images show.
class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect region, SpriteOptions options);

  const std::string& Name() const { return _name; }
  Texture* GetTexture() const { return _texture.get(); }
  /// The region in texture pixels, origin top-left.
  PixelRect Region() const { return _region; }
  /// Size in texture pixels.
  int Width() const { return _region.width; }
  int Height() const { return _region.height; }
  /// Normalised, origin bottom-left.
  core::Vec2 Pivot() const { return _options.Pivot; }
  float PixelsPerUnit() const { return _options.PixelsPerUnit; }
  const SpriteBorder& Border() const { return _options.Border; }
  /// Size in world units at scale 1: pixels / pixels per unit.
  core::Vec2 WorldSize() const;

 private:
  std::string _name;
  std::shared_ptr<Texture> _texture;
  PixelRect _region;
  SpriteOptions _options;
};

/// Draws a sprite's pixels. Runs once, on the first Get of its path.
using SpriteGenerator = std::function<Image()>;

/// Sprites by resource path ("Sprites/Ball"), drawn by generators the content layer registers. The first
/// Get runs the generator, makes the texture and keeps both until the process ends (or the path is
/// registered again). Main thread only.
class Sprites {
 public:
  /// Registering a path again replaces its generator and drops the sprite made from the old one.
  static void Register(std::string path, SpriteGenerator generator, SpriteOptions options = {});
  /// Registers an already drawn image.
  static void Add(std::string path, Image image, SpriteOptions options = {});
  /// A sheet: one generated image cut into named regions, each a sprite at "path/name".
  struct Region {
    std::string Name;
    PixelRect Rect;
    SpriteOptions Options;
  };
  static void RegisterSheet(const std::string& path, SpriteGenerator generator,
                            const std::vector<Region>& regions);
  static bool Has(std::string_view path);
  /// The sprite, made on first use; nullptr (logged once per path) for a path never registered or a
  /// generator that drew an empty image. The pointer stays valid until the path is registered again.
  static const Sprite* Get(std::string_view path);
  /// A plain white 4×4 sprite (100 pixels per unit), for coloured quads.
  static const Sprite* White();
  /// Forgets every path (tests).
  static void Clear();
};

}  // namespace kelvorin::platform::render

/*
 * Turns registered images or generators into sprites on first request and keeps each texture's
 * pixels in the form the active renderer needs. The registry maps a path to an entry; Sprites::Get
 * fills that entry with a sprite or marks it failed, and later calls return the stored result.
 * Regions of one sheet share a single texture. A texture starts from a CPU image and derives a
 * native texture or a compositor copy from it on demand; in software mode the CPU image is then
 * dropped and rebuilt from the compositor copy if asked for.
 */
#include "platform/render/sprite.hpp"

#include <map>

#include "platform/log/log.hpp"
#include "platform/render/art_cache.hpp"
#include "platform/render/native_texture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/soft_canvas.hpp"

namespace kelvorin::platform::render {

namespace {
uint32_t g_textureSerial = 0;
}

// The size is read from _image, not from the moved-from parameter; this works because _image is
// declared before _width and _height, so it is initialised first.
Texture::Texture(Image image)
    : _image(std::move(image)), _width(_image.Width()), _height(_image.Height()), _serial(++g_textureSerial) {
  _opaque = _image.IsOpaque();
}

// Const, but may refill the mutable image. _imageDropped is set only while _soft exists, and
// SetPixels resets both, so there is a copy to rebuild from. The returned reference is to the
// member itself: a later ReleasePixels or SetPixels changes what it shows.
const Image& Texture::Pixels() const {
  if (_imageDropped && _soft) {
    _image = _soft->ToImage();
    _imageDropped = false;
  }
  return _image;
}

void Texture::ReleasePixels() const {
  // Without a compositor copy the pixels could not be rebuilt, and outside software mode the
  // native texture is still made from the CPU image. _width and _height are kept separately, so
  // they survive the drop.
  if (!_soft || _imageDropped || !Renderer::Instance().IsSoftware()) return;
  _image = Image();
  _imageDropped = true;
}

Texture::~Texture() {
  if (_native) native::DestroyTexture(_native, _nativeGeneration);
}

void Texture::SetPixels(Image image) {
  // The old size and opacity must be compared before the members are overwritten. Replacing an
  // opaque 64×64 image by a translucent 64×64 one still counts as a change and discards the native
  // texture; with equal size and opacity it is kept and refreshed through _dirty.
  bool sameSize = image.Width() == _width && image.Height() == _height;
  bool wasOpaque = _opaque;
  _image = std::move(image);
  _imageDropped = false;
  _width = _image.Width();
  _height = _image.Height();
  _opaque = _image.IsOpaque();
  sameSize = sameSize && wasOpaque == _opaque;  // the texture's format follows its opacity
  _serial = ++g_textureSerial;                  // transformed copies made from the old pixels no longer match
  // Pointers handed out earlier by Soft() end here.
  _soft.reset();
  if (!sameSize && _native) {
    native::DestroyTexture(_native, _nativeGeneration);
    _native = nullptr;
  }
  _dirty = true;
}

SDL_Texture* Texture::Native() const {
  Renderer& r = Renderer::Instance();
  if (!r.IsOpen() || _width == 0 || _height == 0) return nullptr;
  const Image& pixels = Pixels();
  // This must come before the _dirty branch, which would otherwise update a texture of a closed
  // renderer. The pointer is just forgotten, not destroyed a second time.
  if (_native && _nativeGeneration != r.Generation()) _native = nullptr;  // died with its renderer
  if (!_native) {
    _native = native::CreateTexture(pixels);
    _nativeGeneration = r.Generation();
    _dirty = false;
  } else if (_dirty) {
    native::UpdateTexture(_native, pixels);
    _dirty = false;
  }
  return _native;
}

// The result belongs to the texture and lasts until SetPixels or destruction.
const SoftImage* Texture::Soft() const {
  if (_width == 0 || _height == 0) return nullptr;
  if (!_soft) {
    _soft = std::make_unique<SoftImage>(Pixels());
    ReleasePixels();  // the compositor copy is all the software compositor needs
  }
  return _soft.get();
}

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect region, SpriteOptions options)
    : _name(std::move(name)), _texture(std::move(texture)), _region(region), _options(options) {}

core::Vec2 Sprite::WorldSize() const {
  // A zero or negative scale falls back to 100, which avoids dividing by zero: 50 pixels then
  // measure 0.5 units.
  float ppu = _options.PixelsPerUnit > 0.f ? _options.PixelsPerUnit : 100.f;
  return {(float)_region.width / ppu, (float)_region.height / ppu};
}

namespace {

// Shared by the entries of its regions, so the first region requested makes the texture, or
// records the failure, for them all.
struct Sheet {
  SpriteGenerator generator;
  std::shared_ptr<Texture> texture;
  bool failed = false;
};

// With neither sprite nor failed set, the path has not been tried yet. A failure sticks until the
// path is registered again.
struct Entry {
  SpriteGenerator generator;
  SpriteOptions options;
  std::shared_ptr<Sheet> sheet;  // set for regions of a sheet
  PixelRect region;
  std::unique_ptr<Sprite> sprite;
  bool failed = false;
};

// A function-local static is built on first use, so registering during static initialisation
// works. std::less<> allows lookup by string_view without building a string.
std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> registry;
  return registry;
}

}  // namespace

void Sprites::Register(std::string path, SpriteGenerator generator, SpriteOptions options) {
  Entry& e = Registry()[std::move(path)];
  // Resetting the entry destroys its old sprite and clears an earlier failure, so pointers from
  // Get for this path must no longer be used.
  e = Entry{};
  e.generator = std::move(generator);
  e.options = options;
}

void Sprites::Add(std::string path, Image image, SpriteOptions options) {
  // The path is copied as the key because it is moved into the sprite's name below.
  Entry& e = Registry()[path];
  e = Entry{};
  e.options = options;
  if (image.Empty()) {
    e.failed = true;
    return;
  }
  PixelRect region{0, 0, image.Width(), image.Height()};
  e.sprite =
      std::make_unique<Sprite>(std::move(path), std::make_shared<Texture>(std::move(image)), region, options);
}

// "Balls" with a region "Red" gives the entry "Balls/Red"; the sheet's own path gets no entry.
void Sprites::RegisterSheet(const std::string& path, SpriteGenerator generator,
                            const std::vector<Region>& regions) {
  auto sheet = std::make_shared<Sheet>();
  sheet->generator = std::move(generator);
  for (const Region& r : regions) {
    Entry& e = Registry()[path + "/" + r.Name];
    e = Entry{};
    e.sheet = sheet;
    e.region = r.Rect;
    e.options = r.Options;
  }
}

bool Sprites::Has(std::string_view path) {
  return Registry().find(path) != Registry().end();
}

const Sprite* Sprites::Get(std::string_view path) {
  auto& reg = Registry();
  auto it = reg.find(path);
  if (it == reg.end()) {
    log::Once(log::Level::Error, std::string("sprite-missing:").append(path),
              std::string("Sprite not found: ").append(path));
    return nullptr;
  }
  Entry& e = it->second;
  if (e.sprite) return e.sprite.get();
  if (e.failed) return nullptr;
  if (e.sheet) {
    Sheet& s = *e.sheet;
    if (!s.texture && !s.failed) {
      Image img = art_cache::Get(path, s.generator);
      if (img.Empty())
        s.failed = true;
      else
        s.texture = std::make_shared<Texture>(std::move(img));
    }
    PixelRect r = e.region;
    // s.failed is tested first because s.texture is null in that case. On a sheet 128 wide, x = 96
    // with width 32 ends at 128 and passes; width 33 is refused.
    if (s.failed || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
        r.x + r.width > s.texture->Width() || r.y + r.height > s.texture->Height()) {
      e.failed = true;
      log::Once(log::Level::Error, std::string("sprite-bad:").append(path),
                std::string("Sprite region is empty or outside its sheet: ").append(path));
      return nullptr;
    }
    e.sprite = std::make_unique<Sprite>(it->first, s.texture, r, e.options);
    return e.sprite.get();
  }
  Image img = art_cache::Get(path, e.generator);
  if (img.Empty()) {
    e.failed = true;
    log::Once(log::Level::Error, std::string("sprite-bad:").append(path),
              std::string("Sprite generator drew nothing: ").append(path));
    return nullptr;
  }
  // Taken before the image is moved into the texture.
  PixelRect region{0, 0, img.Width(), img.Height()};
  e.sprite =
      std::make_unique<Sprite>(it->first, std::make_shared<Texture>(std::move(img)), region, e.options);
  return e.sprite.get();
}

const Sprite* Sprites::White() {
  // Lives outside the registry, so Clear leaves it valid.
  static const Sprite white("White", std::make_shared<Texture>(Image(4, 4, core::Color::White())),
                            PixelRect{0, 0, 4, 4}, SpriteOptions{});
  return &white;
}

void Sprites::Clear() {
  Registry().clear();
}

}  // namespace kelvorin::platform::render

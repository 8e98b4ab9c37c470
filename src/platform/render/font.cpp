#include "platform/render/font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/core/mathf.hpp"
#include "platform/log/log.hpp"
#include "platform/render/glyph_atlas.hpp"

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;

namespace {

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    log::AlertOnce("ttf-init", std::string("Fonts unavailable: ") + TTF_GetError());
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (!f) return false;
  SDL_RWclose(f);
  return true;
}

std::string FindFile(const std::vector<std::string>& folders, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    for (const std::string& folder : folders) {
      std::string candidate = folder + "/" + name;
      if (FileExists(candidate)) return candidate;
    }
  return {};
}

const std::string& FallbackFile() {
  static const std::string file = [] {
    std::vector<std::string> folders = Fonts::SearchFolders();
    for (const char* extra : {"/usr/share/fonts/truetype/droid", "/usr/share/fonts/opentype/noto",
                              "/usr/share/fonts/truetype/wqy", "/usr/share/fonts/truetype/arphic"})
      folders.emplace_back(extra);
    return FindFile(folders, {"DroidSansFallbackFull.ttf", "DroidSansFallback.ttf", "NotoSansCJK-Regular.ttc",
                              "NotoSansCJK-Bold.ttc", "wqy-microhei.ttc", "wqy-zenhei.ttc", "uming.ttc"});
  }();
  return file;
}

struct FontRegistry {
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
  std::string firstPath;
  bool defaultsDone = false;
};

FontRegistry& Registry() {
  static FontRegistry registry;
  return registry;
}

void EnsureDefaults() {
  FontRegistry& reg = Registry();
  if (reg.defaultsDone) return;
  reg.defaultsDone = true;
  // Registered in this order so the first found one is a usable default.
  Fonts::Register("Fonts/SansBold", {"DejaVuSans-Bold.ttf"});
  Fonts::Register("Fonts/Sans", {"DejaVuSans.ttf"});
  Fonts::Register("Fonts/MonoBold", {"DejaVuSansMono-Bold.ttf"});
  Fonts::Register("Fonts/Mono", {"DejaVuSansMono.ttf"});
}

Image SurfaceToImage(SDL_Surface* s) {
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return {};
  Image img(conv->w, conv->h);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    const uint8_t* row = (const uint8_t*)conv->pixels + (size_t)y * (size_t)conv->pitch;
    for (int x = 0; x < conv->w; ++x)
      img.Set(x, y, {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return img;
}

}  // namespace

char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return (uint8_t)s[k]; };
  uint8_t c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

int AtlasPixelSize(float wanted) {
  int s = Mathf::RoundToInt(wanted);
  if (s < 1) return 1;
  if (s <= 32) return s;
  if (s <= 64) return (s + 1) / 2 * 2;
  return std::min((s + 2) / 4 * 4, 256);
}

// --- GlyphAtlas ---

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize, int outline)
    : _pixelSize(pixelSize), _outline(outline) {
  if (!EnsureTtf()) return;
  _font = TTF_OpenFont(font.File().c_str(), pixelSize);
  if (!_font) {
    log::Once(log::Level::Error, "font-open:" + font.File(),
              "Cannot open font " + font.File() + ": " + TTF_GetError());
    return;
  }
  _plain = outline > 0 ? TTF_OpenFont(font.File().c_str(), pixelSize) : _font;
  if (outline > 0) TTF_SetFontOutline(_font, outline);
  if (!FallbackFile().empty()) {
    _fallback = TTF_OpenFont(FallbackFile().c_str(), pixelSize);
    if (_fallback) {
      _plainFallback = outline > 0 ? TTF_OpenFont(FallbackFile().c_str(), pixelSize) : _fallback;
      if (outline > 0) TTF_SetFontOutline(_fallback, outline);
      _fallbackAscent = TTF_FontAscent(_plainFallback);
    }
  }
  _lineSkip = TTF_FontLineSkip(_plain);
  _ascent = TTF_FontAscent(_plain);
  for (char32_t c = 32; c < 127; ++c) _ascii[c] = Rasterise(c);
}

GlyphAtlas::~GlyphAtlas() {
  if (!TTF_WasInit()) return;
  if (_plain && _plain != _font) TTF_CloseFont(_plain);
  if (_font) TTF_CloseFont(_font);
  if (_plainFallback && _plainFallback != _fallback) TTF_CloseFont(_plainFallback);
  if (_fallback) TTF_CloseFont(_fallback);
}

const Glyph& GlyphAtlas::Find(char32_t cp) {
  if (cp < 128) return _ascii[cp];
  auto it = _other.find(cp);
  if (it != _other.end()) return it->second;
  return _other.emplace(cp, Rasterise(cp)).first->second;
}

Glyph GlyphAtlas::Rasterise(char32_t cp) {
  Glyph g;
  if (!_font) return g;
  TTF_Font* face = _font;
  TTF_Font* plain = _plain;
  int baselineShift = 0;
  if (!TTF_GlyphIsProvided32(_plain, (Uint32)cp)) {
    if (!_fallback || !TTF_GlyphIsProvided32(_plainFallback, (Uint32)cp)) return g;
    face = _fallback;
    plain = _plainFallback;
    baselineShift = _ascent - _fallbackAscent;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(plain, (Uint32)cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
  g.present = true;
  g.advance = advance;
  SDL_Surface* s = TTF_RenderGlyph32_Blended(face, (Uint32)cp, SDL_Color{255, 255, 255, 255});
  if (!s) return g;
  Image cell = SurfaceToImage(s);
  SDL_FreeSurface(s);
  // Trim the cell to its ink; where the cell's origin sits relative to the pen follows SDL_ttf's layout
  // of a single glyph: the pen is at max(0, -minx) + outline, the line top `outline` rows down.
  int x0 = cell.Width(), y0 = cell.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x)
      if (cell.At(x, y).a) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return g;  // blank: only an advance
  Image ink(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) ink.Set(x - x0, y - y0, cell.At(x, y));
  g.offsetX = x0 - (std::max(0, -minx) + _outline);
  g.offsetY = y0 - _outline + baselineShift;
  if (Place(ink, g)) g.visible = true;
  return g;
}

bool GlyphAtlas::Place(const Image& ink, Glyph& g) {
  const int pad = 1;
  if (ink.Width() + pad > PageSize || ink.Height() + pad > PageSize) return false;
  if (_pages.empty() || _shelfX + ink.Width() + pad > PageSize) {
    _shelfX = 0;
    _shelfY += _shelfHeight;
    _shelfHeight = 0;
  }
  if (_pages.empty() || _shelfY + ink.Height() + pad > PageSize) {
    _pageImages.emplace_back(PageSize, PageSize);
    _pages.push_back(nullptr);
    _pageDirty.push_back(true);
    _shelfX = _shelfY = _shelfHeight = 0;
  }
  Image& page = _pageImages.back();
  for (int y = 0; y < ink.Height(); ++y)
    for (int x = 0; x < ink.Width(); ++x) page.Set(_shelfX + x, _shelfY + y, ink.At(x, y));
  g.page = (int)_pages.size() - 1;
  g.rect = {_shelfX, _shelfY, ink.Width(), ink.Height()};
  _shelfX += ink.Width() + pad;
  _shelfHeight = std::max(_shelfHeight, ink.Height() + pad);
  _pageDirty.back() = true;
  return true;
}

Texture* GlyphAtlas::Page(int index) {
  size_t i = (size_t)index;
  if (_pageDirty[i]) {
    // The texture takes a copy of the page; pages change only when new glyphs appear.
    if (_pages[i])
      _pages[i]->SetPixels(_pageImages[i]);
    else
      _pages[i] = std::make_unique<Texture>(_pageImages[i]);
    _pageDirty[i] = false;
  }
  return _pages[i].get();
}

int LineAdvance(GlyphAtlas& atlas, std::string_view line) {
  int w = 0;
  for (size_t i = 0; i < line.size();) w += atlas.Find(NextCodePoint(line, i)).advance;
  return w;
}

// --- Font ---

Font::Font(std::string path, std::string file) : _path(std::move(path)), _file(std::move(file)) {}
Font::~Font() = default;

bool Font::HasGlyph(char32_t cp) const {
  GlyphAtlas* a = Atlas(16);
  return a && a->Find(cp).present;
}

GlyphAtlas* Font::Atlas(int pixelSize, int outline) const {
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 64);
  for (auto& a : _atlases)
    if (a->PixelSize() == pixelSize && a->Outline() == outline) return a->Valid() ? a.get() : nullptr;
  _atlases.push_back(std::make_unique<GlyphAtlas>(*this, pixelSize, outline));
  return _atlases.back()->Valid() ? _atlases.back().get() : nullptr;
}

// --- Fonts ---

std::vector<std::string> Fonts::SearchFolders() {
  std::vector<std::string> folders;
  if (const char* dir = std::getenv("KELVORIN_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
  for (const char* f : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                        "/usr/share/fonts/truetype", "/usr/local/share/fonts", "/usr/share/fonts"})
    folders.emplace_back(f);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    folders.push_back(std::string(xdg) + "/fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(std::string(home) + "/.local/share/fonts");
    folders.push_back(std::string(home) + "/.fonts");
  }
  return folders;
}

bool Fonts::Register(std::string path, const std::vector<std::string>& fileNames) {
  FontRegistry& reg = Registry();
  std::string file = FindFile(SearchFolders(), fileNames);
  if (file.empty()) {
    std::string names;
    for (const std::string& n : fileNames) names += (names.empty() ? "" : ", ") + n;
    log::AlertOnce("font-missing:" + path, "Font " + path + " not found (" + names +
                                               "); install fonts-dejavu-core or set KELVORIN_FONT_DIR");
    return false;
  }
  if (reg.firstPath.empty()) reg.firstPath = path;
  reg.fonts[path] = std::make_unique<Font>(path, file);
  return true;
}

const Font* Fonts::Get(std::string_view path) {
  EnsureDefaults();
  auto& fonts = Registry().fonts;
  auto it = fonts.find(path);
  if (it == fonts.end()) {
    log::Once(log::Level::Error, std::string("font-get:").append(path),
              std::string("Font not found: ").append(path));
    return nullptr;
  }
  return it->second.get();
}

const Font* Fonts::Default() {
  EnsureDefaults();
  FontRegistry& reg = Registry();
  static const Font* cached = nullptr;
  if (cached) return cached;
  auto it = reg.fonts.find(std::string_view("Fonts/SansBold"));
  if (it == reg.fonts.end() && !reg.firstPath.empty()) it = reg.fonts.find(reg.firstPath);
  if (it == reg.fonts.end()) {
    log::AlertOnce("font-default", "No font found: texts are not drawn");
    return nullptr;
  }
  cached = it->second.get();
  return cached;
}

core::Vec2 Fonts::Measure(std::string_view utf8, const TextStyle& style) {
  const Font* font = style.Font ? style.Font : Default();
  if (!font || style.Size <= 0.f) return {};
  int size = AtlasPixelSize(style.Size);
  GlyphAtlas* atlas = font->Atlas(size);
  if (!atlas) return {};
  float ratio = style.Size / (float)size;
  int widest = 0, lines = 0;
  ForEachLine(utf8, [&](std::string_view line) {
    widest = std::max(widest, LineAdvance(*atlas, line));
    ++lines;
  });
  return {(float)widest * ratio, (float)lines * (float)atlas->LineSkip() * style.LineSpacing * ratio};
}

float Fonts::LineHeight(const Font* font, float size) {
  if (!font) font = Default();
  if (!font || size <= 0.f) return 0.f;
  int px = AtlasPixelSize(size);
  GlyphAtlas* atlas = font->Atlas(px);
  return atlas ? (float)atlas->LineSkip() * size / (float)px : 0.f;
}

// --- Drawing text into images ---

void Image::DrawText(std::string_view utf8, core::Vec2 position, const Font* font, float pixelSize,
                     core::Color color, TextAlign align, float outline, core::Color outlineColor) {
  if (!font) font = Fonts::Default();
  if (!font || pixelSize <= 0.f) return;
  int size = std::max(1, Mathf::RoundToInt(pixelSize));
  GlyphAtlas* atlas = font->Atlas(size);
  if (!atlas) return;
  int outlinePx = Mathf::RoundToInt(outline);
  GlyphAtlas* outlined = outlinePx > 0 ? font->Atlas(size, outlinePx) : nullptr;
  float y = position.y;
  ForEachLine(utf8, [&](std::string_view line) {
    float width = (float)LineAdvance(*atlas, line);
    float x0 = align == TextAlign::Left     ? position.x
               : align == TextAlign::Center ? position.x - width * 0.5f
                                            : position.x - width;
    int ix = Mathf::RoundToInt(x0), iy = Mathf::RoundToInt(y);
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
      GlyphAtlas* a = pass == 0 ? outlined : atlas;
      core::Color tint = pass == 0 ? outlineColor : color;
      int pen = ix;
      for (size_t i = 0; i < line.size();) {
        char32_t cp = NextCodePoint(line, i);
        const Glyph& g = a->Find(cp);
        if (g.visible) {
          const Image& page = a->PageImage(g.page);
          for (int gy = 0; gy < g.rect.height; ++gy)
            for (int gx = 0; gx < g.rect.width; ++gx) {
              Rgba8 p = page.At(g.rect.x + gx, g.rect.y + gy);
              if (p.a) Blend(pen + g.offsetX + gx, iy + g.offsetY + gy, tint, (float)p.a / 255.f);
            }
        }
        pen += atlas->Find(cp).advance;
      }
    }
    y += (float)atlas->LineSkip();
  });
}

}  // namespace kelvorin::platform::render

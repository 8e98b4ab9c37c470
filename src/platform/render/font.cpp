/*
 * Turns font files on disk into glyph atlases, and uses them to measure text and blend it into
 * images. A registry shared by the whole process maps resource paths to fonts, and the first
 * lookup fills it with the default faces. Each font keeps one face per pixel size, and the face
 * supplies an atlas per outline width. Measuring and drawing both split the text into lines,
 * decode UTF-8 and sum advances from the plain atlas. When no font or atlas is available, they
 * return zero or draw nothing.
 */
#include "platform/render/font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/glyph_atlas.hpp"
#include "platform/render/glyph_face.hpp"

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;

namespace {

bool FileExists(const std::string& path) {
  SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb");
  if (!f) return false;
  SDL_RWclose(f);
  return true;
}

// Names are the outer loop, so an earlier name wins wherever it lies: with names {A, B}, A in the
// last folder is chosen over B in the first. Empty when nothing is found.
std::string FindFile(const std::vector<std::string>& folders, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    for (const std::string& folder : folders) {
      std::string candidate = folder + "/" + name;
      if (FileExists(candidate)) return candidate;
    }
  return {};
}

// The transparent std::less<> lets a string_view be looked up without building a string.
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
  // Set even if nothing is found below, so the folders are searched for the defaults only once.
  reg.defaultsDone = true;
  // Registered in this order so the first found one is a usable default.
  Fonts::Register("Fonts/SansBold", {"DejaVuSans-Bold.ttf"});
  Fonts::Register("Fonts/Sans", {"DejaVuSans.ttf"});
  Fonts::Register("Fonts/MonoBold", {"DejaVuSansMono-Bold.ttf"});
  Fonts::Register("Fonts/Mono", {"DejaVuSansMono.ttf"});
}

}  // namespace

// Needs i < s.size(). The lead byte gives the number of continuation bytes and the mask for its
// own payload: E2 82 AC has two extras, so 0x2 becomes 0x82, then 0x20AC.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return (uint8_t)s[k]; };
  uint8_t c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes on it: E2 82 41 gives U+FFFD, then
    // 'A'.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

// --- Font ---

Font::Font(std::string path, std::string file) : _path(std::move(path)), _file(std::move(file)) {}
Font::~Font() = default;

// Any size would answer this; asking at 16 creates that atlas if it does not exist yet.
bool Font::HasGlyph(char32_t cp) const {
  GlyphAtlas* a = Atlas(16);
  return a && a->Find(cp).present;
}

GlyphAtlas* Font::Atlas(int pixelSize, int outline) const {
  pixelSize = std::clamp(pixelSize, 1, 512);
  outline = std::clamp(outline, 0, 64);
  GlyphFace* face = nullptr;
  for (auto& f : _faces)
    if (f->PixelSize() == pixelSize) face = f.get();
  if (!face) {
    // A face that fails to open is kept too, so later calls find it invalid without opening the
    // file again. The returned atlas belongs to the face, not to the caller.
    _faces.push_back(std::make_unique<GlyphFace>(_file, pixelSize));
    face = _faces.back().get();
  }
  return face->Valid() ? face->Atlas(outline) : nullptr;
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

bool Fonts::Register(const std::string& path, const std::vector<std::string>& fileNames) {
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
  // Only a success is remembered: after a failed call, a font registered later can still become
  // the default.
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
  // An outline that rounds to 0 gets no atlas, and the loop below then starts at the fill pass.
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
          const GlyphPage& page = a->Page(g.page);
          for (int gy = 0; gy < g.rect.height; ++gy)
            for (int gx = 0; gx < g.rect.width; ++gx) {
              uint8_t cover = page.Row(g.rect.y + gy)[g.rect.x + gx];
              if (cover) Blend(pen + g.offsetX + gx, iy + g.offsetY + gy, tint, (float)cover / 255.f);
            }
        }
        // Both passes advance by the plain atlas, which keeps each outline under its own glyph and
        // matches the width used for alignment.
        pen += atlas->Find(cp).advance;
      }
    }
    y += (float)atlas->LineSkip();
  });
}

}  // namespace kelvorin::platform::render

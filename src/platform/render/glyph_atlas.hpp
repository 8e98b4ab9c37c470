#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite.hpp"

typedef struct _TTF_Font TTF_Font;

namespace kelvorin::platform::render {

class Font;

/// A rasterised glyph in an atlas page. Offsets place its pixels relative to the pen position on the line's
/// top edge, in atlas pixels.
struct Glyph {
  int page = 0;
  PixelRect rect;
  int offsetX = 0;
  int offsetY = 0;
  int advance = 0;
  /// False for code points no face has (they take no space) and blank glyphs (only an advance).
  bool visible = false;
  bool present = false;
};

/// One face at one pixel size (and outline width), rasterised on demand into pages of 512×512 pixels.
/// Printable ASCII is rasterised when the atlas is made; other code points when first laid out.
class GlyphAtlas {
 public:
  GlyphAtlas(const Font& font, int pixelSize, int outline);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool Valid() const { return _font != nullptr; }
  int PixelSize() const { return _pixelSize; }
  int Outline() const { return _outline; }
  /// Distance between baselines, in atlas pixels.
  int LineSkip() const { return _lineSkip; }
  int Ascent() const { return _ascent; }
  /// The glyph (rasterised on first use); a glyph with present false when no face has it.
  const Glyph& Find(char32_t codePoint);
  /// The page's texture, refreshed when glyphs were added since the last call.
  Texture* Page(int index);
  const Image& PageImage(int index) const { return _pageImages[(size_t)index]; }
  int PageCount() const { return (int)_pages.size(); }

  static constexpr int PageSize = 512;

 private:
  Glyph Rasterise(char32_t codePoint);
  bool Place(const Image& cell, Glyph& glyph);

  TTF_Font* _font = nullptr;
  TTF_Font* _fallback = nullptr;
  TTF_Font* _plain = nullptr;  // metrics of the outlined atlas come from the face without outline
  TTF_Font* _plainFallback = nullptr;
  int _pixelSize = 0;
  int _outline = 0;
  int _lineSkip = 0;
  int _ascent = 0;
  int _fallbackAscent = 0;
  std::vector<std::unique_ptr<Texture>> _pages;
  std::vector<Image> _pageImages;
  std::vector<bool> _pageDirty;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  std::array<Glyph, 128> _ascii{};
  std::unordered_map<char32_t, Glyph> _other;
};

/// Rounds a wanted pixel size to the size an atlas is made at: whole pixels up to 32, even sizes up to
/// 64, multiples of four above (at most 256), so scaled texts share a few atlases.
int AtlasPixelSize(float wanted);

}  // namespace kelvorin::platform::render

namespace kelvorin::platform::render {

/// Sum of advances of one line (no '\n' inside), in atlas pixels.
int LineAdvance(GlyphAtlas& atlas, std::string_view line);
/// Calls `f(line)` for each '\n'-separated line of `utf8`.
template <class F>
void ForEachLine(std::string_view utf8, F&& f) {
  size_t start = 0;
  while (true) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) {
      f(utf8.substr(start));
      return;
    }
    f(utf8.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace kelvorin::platform::render

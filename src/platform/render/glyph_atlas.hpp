#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sprite.hpp"

typedef struct _TTF_Font TTF_Font;

namespace kelvorin::platform::render {

class Font;
class GlyphFace;

/// A rasterised glyph in a glyph page. Offsets place its pixels relative to the pen position on the line's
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

/// A square page of glyph coverage, one byte a pixel (glyphs are drawn white, tinted when drawn).
struct GlyphPage {
  int Size = 0;
  std::vector<uint8_t> Coverage;
  const uint8_t* Row(int y) const { return Coverage.data() + (size_t)y * (size_t)Size; }
};

/// The glyphs of one face at one pixel size with one outline width (0: none). Glyphs are rasterised when
/// first laid out, into the pages of their face at that size, which its plain and outlined glyphs share.
/// Pages of all faces together stay within a budget (GlyphBudgetBytes): past it, the glyphs of the size used
/// least recently are dropped and rasterised again when next needed, so a Glyph reference is valid until
/// the next Find of another size. The atlas objects themselves live as long as their font.
class GlyphAtlas {
 public:
  GlyphAtlas(GlyphFace& face, int outline);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool Valid() const;
  int PixelSize() const;
  int Outline() const { return _outline; }
  /// Distance between baselines, in atlas pixels.
  int LineSkip() const;
  int Ascent() const;
  /// The glyph (rasterised on first use); a glyph with present false when no face has it.
  const Glyph& Find(char32_t codePoint);
  const GlyphPage& Page(int index) const;
  /// The page as a texture for a GPU renderer (white, the coverage as alpha), refreshed when glyphs were
  /// added since the last call. Made only when asked for.
  Texture* PageTexture(int index);
  int PageCount() const;

  /// Bytes of glyph pages, all fonts and sizes together, beyond which the least recently used size is
  /// dropped.
  static constexpr size_t GlyphBudgetBytes = 6u << 20;
  /// Bytes of glyph pages held now.
  static size_t PageBytes();

 private:
  friend class GlyphFace;
  void Forget();

  GlyphFace& _face;
  int _outline = 0;
  std::array<Glyph, 128> _ascii{};
  std::array<bool, 128> _asciiDone{};
  std::unordered_map<char32_t, Glyph> _other;
};

/// Rounds a wanted pixel size to the size an atlas is made at: whole pixels up to 32, even sizes up to
/// 64, multiples of four above (at most 256), so scaled texts share a few atlases.
int AtlasPixelSize(float wanted);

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

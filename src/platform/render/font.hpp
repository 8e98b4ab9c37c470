#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/image.hpp"

namespace kelvorin::platform::render {

class GlyphAtlas;
class GlyphFace;

/// A TrueType face found on disk at run time. Sizes are pixels of em height at the size the text is drawn;
/// glyphs are rasterised once per (face, pixel size, outline) into an atlas and drawn from there.
class Font {
 public:
  Font(std::string path, std::string file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The resource path it was registered under ("Fonts/SansBold").
  const std::string& Path() const { return _path; }
  /// The file it was loaded from.
  const std::string& File() const { return _file; }
  /// Whether the face (or the fallback face) has a glyph for the code point.
  bool HasGlyph(char32_t codePoint) const;
  /// The atlas of this face at an integer pixel size with an outline of `outline` pixels (0: none).
  /// Made on first use; nullptr when the font cannot be opened.
  GlyphAtlas* Atlas(int pixelSize, int outline = 0) const;

 private:
  std::string _path;
  std::string _file;
  mutable std::vector<std::unique_ptr<GlyphFace>> _faces;
};

/// How a text is laid out and drawn. Sizes in design pixels (or image pixels when drawn into an image).
struct TextStyle {
  /// Null: the default font.
  const render::Font* Font = nullptr;
  /// Em size.
  float Size = 32.f;
  core::Color Color = core::Color::White();
  TextAlign Align = TextAlign::Left;
  VerticalAlign VAlign = VerticalAlign::Top;
  /// Outline width in the same pixels as Size (0: none), drawn behind the glyphs.
  float OutlineWidth = 0.f;
  core::Color OutlineColor = core::Color::Black();
  /// Multiplies the font's line height between lines.
  float LineSpacing = 1.f;
};

/// Fonts by resource path. The engine registers "Fonts/Sans", "Fonts/SansBold" (the default), "Fonts/Mono"
/// and "Fonts/MonoBold" from fonts-dejavu-core; code points a face lacks come from a CJK fallback face when
/// one is installed and are skipped otherwise. Main thread only.
class Fonts {
 public:
  /// Registers the first of `fileNames` found in the font folders under `path`. Returns false (and logs)
  /// when none is found.
  static bool Register(const std::string& path, const std::vector<std::string>& fileNames);
  /// nullptr (logged once per path) for an unregistered path.
  static const Font* Get(std::string_view path);
  /// "Fonts/SansBold", or the first font registered; nullptr (logged once) when no font was found.
  static const Font* Default();
  /// The folders searched, in order: $KELVORIN_FONT_DIR, then the usual system and user font folders.
  static std::vector<std::string> SearchFolders();

  /// Width of the widest line and height of all lines, in the style's pixels.
  static core::Vec2 Measure(std::string_view utf8, const TextStyle& style);
  /// Distance between baselines of consecutive lines at LineSpacing 1.
  static float LineHeight(const Font* font, float size);
};

/// Decodes the next UTF-8 code point at `index` and advances it. Malformed bytes yield U+FFFD.
char32_t NextCodePoint(std::string_view utf8, size_t& index);

}  // namespace kelvorin::platform::render

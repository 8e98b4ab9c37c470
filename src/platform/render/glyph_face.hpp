#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/glyph_atlas.hpp"

namespace kelvorin::platform::render {

/// One face file at one pixel size: the open faces (the font's own and, once a code point needs it, the
/// fallback face), their metrics, and the glyph pages that the size's atlases (one per outline width) share.
/// Faces and pages are dropped when the glyph budget needs their room, and made again on demand.
class GlyphFace {
 public:
  GlyphFace(std::string file, int pixelSize);
  ~GlyphFace();
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  bool Valid() const { return _valid; }
  int PixelSize() const { return _pixelSize; }
  int LineSkip() const { return _lineSkip; }
  int Ascent() const { return _ascent; }
  /// The atlas of this size with that outline, made on first use. Marks the size as used now.
  GlyphAtlas* Atlas(int outline);

  Glyph Rasterise(char32_t codePoint, int outline);
  const GlyphPage& Page(int index) const { return *_pages[(size_t)index]; }
  int PageCount() const { return (int)_pages.size(); }
  Texture* PageTexture(int index);

  /// Bytes of glyph pages of every face.
  static size_t TotalPageBytes();

 private:
  bool Open();
  void Close();
  void Drop();
  bool Place(const std::vector<uint8_t>& ink, int width, int height, Glyph& glyph);
  int PageSize() const;

  std::string _file;
  int _pixelSize = 0;
  bool _valid = false;
  TTF_Font* _font = nullptr;
  TTF_Font* _fallback = nullptr;
  bool _fallbackTried = false;
  int _lineSkip = 0;
  int _ascent = 0;
  int _fallbackAscent = 0;
  std::vector<std::unique_ptr<GlyphPage>> _pages;
  std::vector<std::unique_ptr<Texture>> _textures;
  std::vector<bool> _textureDirty;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  std::vector<std::unique_ptr<GlyphAtlas>> _atlases;
  uint64_t _lastUse = 0;
};

}  // namespace kelvorin::platform::render

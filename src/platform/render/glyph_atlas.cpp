/*
 * Turns code points into cropped coverage bitmaps packed into square pages, and reports where each
 * glyph lies and how far it moves the pen. A lookup in an atlas that misses goes to its face,
 * which renders the glyph with SDL_ttf, trims it and places it on the last page; textures are
 * built from that coverage only on request. All faces share one registry with a byte total and a
 * use clock. A face that needs a new page may evict others through it, which empties the tables of
 * their atlases, so the next lookup there rasterises again.
 */
#include "platform/render/glyph_atlas.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/font.hpp"
#include "platform/render/glyph_face.hpp"

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;

namespace {

// pageBytes equals the Coverage bytes of the pages of all listed faces: Place adds to it and Drop
// subtracts. The clock only grows, so a smaller stamp on a face means it was asked for longer ago.
struct FaceRegistry {
  std::vector<GlyphFace*> faces;
  size_t pageBytes = 0;
  uint64_t clock = 0;
};

FaceRegistry& Faces() {
  // Never destroyed: fonts (and their faces) may be destroyed after it at exit.
  static FaceRegistry* registry = new FaceRegistry();
  return *registry;
}

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    log::Once(log::Level::Error, "ttf-init", std::string("Fonts unavailable: ") + TTF_GetError());
    return false;
  }
  return true;
}

// The search runs once and its result, even an empty one, is kept. Names are the outer loop, so a
// preferred name in the last folder beats a later name in the first.
const std::string& FallbackFile() {
  static const std::string file = [] {
    std::vector<std::string> folders = Fonts::SearchFolders();
    for (const char* extra : {"/usr/share/fonts/truetype/droid", "/usr/share/fonts/opentype/noto",
                              "/usr/share/fonts/truetype/wqy", "/usr/share/fonts/truetype/arphic"})
      folders.emplace_back(extra);
    for (const char* name : {"DroidSansFallbackFull.ttf", "DroidSansFallback.ttf", "NotoSansCJK-Regular.ttc",
                             "NotoSansCJK-Bold.ttc", "wqy-microhei.ttc", "wqy-zenhei.ttc", "uming.ttc"})
      for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + name;
        if (SDL_RWops* f = SDL_RWFromFile(candidate.c_str(), "rb")) {
          SDL_RWclose(f);
          return candidate;
        }
      }
    return std::string();
  }();
  return file;
}

// The face renders with this outline from now on (SDL_ttf keeps it per face).
void UseOutline(TTF_Font* face, int outline) {
  // SDL_ttf clears its cached glyphs when an outline is set, so the setter is called only on a
  // real change.
  if (TTF_GetFontOutline(face) != outline) TTF_SetFontOutline(face, outline);
}

}  // namespace

// --- GlyphFace ---

GlyphFace::GlyphFace(std::string file, int pixelSize) : _file(std::move(file)), _pixelSize(pixelSize) {
  Faces().faces.push_back(this);
  // Set once here and kept when eviction closes the face, so Valid() tells whether the file could
  // be opened at construction, not whether it is open now.
  _valid = Open();
}

GlyphFace::~GlyphFace() {
  // Drop needs the pages and atlases still alive, to take their bytes off the shared total before
  // the face leaves the registry.
  Drop();
  Close();
  auto& faces = Faces().faces;
  faces.erase(std::remove(faces.begin(), faces.end(), this), faces.end());
}

bool GlyphFace::Open() {
  if (_font) return true;
  if (!EnsureTtf()) return false;
  _font = TTF_OpenFont(_file.c_str(), _pixelSize);
  if (!_font) {
    log::Once(log::Level::Error, "font-open:" + _file, "Cannot open font " + _file + ": " + TTF_GetError());
    return false;
  }
  _lineSkip = TTF_FontLineSkip(_font);
  _ascent = TTF_FontAscent(_font);
  return true;
}

void GlyphFace::Close() {
  // After SDL_ttf has shut down, its FreeType library is gone and fonts can no longer be closed,
  // so the handles are just forgotten.
  if (TTF_WasInit()) {
    if (_font) TTF_CloseFont(_font);
    if (_fallback) TTF_CloseFont(_fallback);
  }
  _font = _fallback = nullptr;
  _fallbackTried = false;
}

// Pages, textures and dirty flags are parallel vectors and must be cleared together. The atlases
// forget their glyphs too, since those hold indices into the cleared pages.
void GlyphFace::Drop() {
  size_t bytes = 0;
  for (auto& p : _pages) bytes += p->Coverage.size();
  Faces().pageBytes -= std::min(Faces().pageBytes, bytes);
  _pages.clear();
  _textures.clear();
  _textureDirty.clear();
  _shelfX = _shelfY = _shelfHeight = 0;
  for (auto& a : _atlases) a->Forget();
}

size_t GlyphFace::TotalPageBytes() {
  return Faces().pageBytes;
}

GlyphAtlas* GlyphFace::Atlas(int outline) {
  // This is the only place that stamps a use; Find through a pointer kept by the caller does not
  // make the size more recent.
  _lastUse = ++Faces().clock;
  for (auto& a : _atlases)
    if (a->Outline() == outline) return a.get();
  _atlases.push_back(std::make_unique<GlyphAtlas>(*this, outline));
  return _atlases.back().get();
}

// Doubles from 64 until six pixel sizes fit, with 1024 as the cap: size 20 needs 120 and gets 128,
// size 48 needs 288 and gets 512.
int GlyphFace::PageSize() const {
  // About six glyphs a row (the digits of a number in both outlines fit one page): small sizes get small
  // pages, so the many sizes a pulsing number passes through fit the budget together.
  int size = 64;
  while (size < _pixelSize * 6 && size < 1024) size *= 2;
  return size;
}

// Has three outcomes: present false when no face yields the glyph, present but not visible when
// there is only an advance, and both true once its ink is on a page. Reopens the face if eviction
// closed it.
Glyph GlyphFace::Rasterise(char32_t cp, int outline) {
  Glyph g;
  if (!_valid || !Open()) return g;
  TTF_Font* face = _font;
  int baselineShift = 0;
  // Metrics are read with outline zero, so plain and outlined versions of a glyph advance equally
  // and stay aligned.
  UseOutline(_font, 0);
  if (!TTF_GlyphIsProvided32(_font, (Uint32)cp)) {
    if (!_fallbackTried) {
      // Set before the attempt, so a failed search or open is not repeated for each missing code
      // point; Close resets it.
      _fallbackTried = true;
      if (!FallbackFile().empty() && (_fallback = TTF_OpenFont(FallbackFile().c_str(), _pixelSize)))
        _fallbackAscent = TTF_FontAscent(_fallback);
    }
    if (!_fallback) return g;
    UseOutline(_fallback, 0);
    if (!TTF_GlyphIsProvided32(_fallback, (Uint32)cp)) return g;
    face = _fallback;
    // Puts both faces on one baseline: with ascents 20 and 18, fallback glyphs move down 2 rows.
    baselineShift = _ascent - _fallbackAscent;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face, (Uint32)cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
  g.present = true;
  g.advance = advance;
  UseOutline(face, outline);
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, (Uint32)cp, SDL_Color{255, 255, 255, 255});
  UseOutline(face, 0);
  if (!rendered) return g;
  // The fixed format guarantees that alpha is the top byte of each 32-bit pixel, which the lambda
  // below relies on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!s) return g;
  // Trim the cell to its ink; where the cell's origin sits relative to the pen follows SDL_ttf's layout
  // of a single glyph: the pen is at max(0, -minx) + outline, the line top `outline` rows down.
  auto alpha = [s](int x, int y) {
    return (uint8_t)(((const uint32_t*)((const uint8_t*)s->pixels + (size_t)y * (size_t)s->pitch))[x] >> 24);
  };
  SDL_LockSurface(s);
  // The box starts inverted, so the first inked pixel sets all four sides and x1 stays -1 when
  // there is none.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alpha(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  std::vector<uint8_t> ink;
  if (x1 >= 0) {
    ink.resize((size_t)(x1 - x0 + 1) * (size_t)(y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        ink[(size_t)(y - y0) * (size_t)(x1 - x0 + 1) + (size_t)(x - x0)] = alpha(x, y);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  if (x1 < 0) return g;  // blank: only an advance
  // With minx -2, outline 1 and ink from column 0, the pen is at column 3 and offsetX is -3.
  g.offsetX = x0 - (std::max(0, -minx) + outline);
  g.offsetY = y0 - outline + baselineShift;
  if (Place(ink, x1 - x0 + 1, y1 - y0 + 1, g)) g.visible = true;
  return g;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph, with one spare column and
// row after each. Only the last page is filled. Returns false for a glyph too large for even an
// empty page.
bool GlyphFace::Place(const std::vector<uint8_t>& ink, int width, int height, Glyph& g) {
  const int pad = 1;
  const int pageSize = PageSize();
  if (width + pad > pageSize || height + pad > pageSize) return false;
  if (_pages.empty() || _shelfX + width + pad > pageSize) {
    _shelfX = 0;
    _shelfY += _shelfHeight;
    _shelfHeight = 0;
  }
  if (_pages.empty() || _shelfY + height + pad > pageSize) {
    // A new page: make room within the budget by dropping the sizes used least recently.
    FaceRegistry& reg = Faces();
    size_t bytes = (size_t)pageSize * (size_t)pageSize;
    // Each round empties one other face, so the loop ends. Faces without pages are passed over
    // because dropping them frees nothing, and this face is spared because its glyphs are in use;
    // if no other holds pages, the budget is exceeded.
    while (reg.pageBytes + bytes > GlyphAtlas::GlyphBudgetBytes) {
      GlyphFace* oldest = nullptr;
      for (GlyphFace* f : reg.faces)
        if (f != this && !f->_pages.empty() && (!oldest || f->_lastUse < oldest->_lastUse)) oldest = f;
      if (!oldest) break;
      oldest->Drop();
      oldest->Close();
    }
    auto page = std::make_unique<GlyphPage>();
    page->Size = pageSize;
    page->Coverage.assign(bytes, 0);
    _pages.push_back(std::move(page));
    _textures.push_back(nullptr);
    _textureDirty.push_back(true);
    reg.pageBytes += bytes;
    _shelfX = _shelfY = _shelfHeight = 0;
  }
  GlyphPage& page = *_pages.back();
  for (int y = 0; y < height; ++y)
    std::copy_n(ink.data() + (size_t)y * (size_t)width, width,
                page.Coverage.data() + (size_t)(_shelfY + y) * (size_t)pageSize + (size_t)_shelfX);
  g.page = (int)_pages.size() - 1;
  g.rect = {_shelfX, _shelfY, width, height};
  _shelfX += width + pad;
  _shelfHeight = std::max(_shelfHeight, height + pad);
  _textureDirty.back() = true;
  return true;
}

// Rebuilds the whole page when it is dirty but updates an existing Texture in place, so the
// pointer stays the same until the face is dropped.
Texture* GlyphFace::PageTexture(int index) {
  size_t i = (size_t)index;
  if (!_textureDirty[i] && _textures[i]) return _textures[i].get();
  const GlyphPage& page = *_pages[i];
  Image img(page.Size, page.Size, core::Color::Clear());
  std::span<Rgba8> px = img.Pixels();
  for (size_t k = 0; k < page.Coverage.size(); ++k)
    if (uint8_t a = page.Coverage[k]) px[k] = {255, 255, 255, a};
  if (_textures[i])
    _textures[i]->SetPixels(std::move(img));
  else
    _textures[i] = std::make_unique<Texture>(std::move(img));
  _textureDirty[i] = false;
  return _textures[i].get();
}

// --- GlyphAtlas ---

GlyphAtlas::GlyphAtlas(GlyphFace& face, int outline) : _face(face), _outline(outline) {}

bool GlyphAtlas::Valid() const {
  return _face.Valid();
}
int GlyphAtlas::PixelSize() const {
  return _face.PixelSize();
}
int GlyphAtlas::LineSkip() const {
  return _face.LineSkip();
}
int GlyphAtlas::Ascent() const {
  return _face.Ascent();
}
const GlyphPage& GlyphAtlas::Page(int index) const {
  return _face.Page(index);
}
Texture* GlyphAtlas::PageTexture(int index) {
  return _face.PageTexture(index);
}
int GlyphAtlas::PageCount() const {
  return _face.PageCount();
}
size_t GlyphAtlas::PageBytes() {
  return GlyphFace::TotalPageBytes();
}

void GlyphAtlas::Forget() {
  // The old entries stay in _ascii, but with their flags cleared Find overwrites them before
  // returning them.
  _asciiDone.fill(false);
  _other.clear();
}

const Glyph& GlyphAtlas::Find(char32_t cp) {
  if (cp < 128) {
    if (!_asciiDone[cp]) {
      // The glyphs of numbers come together: a count or a price that changes later (coins, damage, a
      // timer) then draws without rasterising anything.
      constexpr std::string_view kNumberGlyphs = "0123456789$+-.,:%";
      if (kNumberGlyphs.find((char)cp) != std::string_view::npos) {
        for (char c : kNumberGlyphs) {
          const auto code = (unsigned char)c;
          if (_asciiDone[code]) continue;
          _ascii[code] = _face.Rasterise(code, _outline);
          _asciiDone[code] = true;
        }
      } else {
        _ascii[cp] = _face.Rasterise(cp, _outline);
        _asciiDone[cp] = true;
      }
    }
    return _ascii[cp];
  }
  auto it = _other.find(cp);
  if (it != _other.end()) return it->second;
  // Rasterise may drop other faces but not its own, so this table is not cleared while being
  // filled. Code points no face has are stored too and not tried again until Forget.
  return _other.emplace(cp, _face.Rasterise(cp, _outline)).first->second;
}

// Between 33 and 64 odd sizes go up, so 33 gives 34; above that the nearest multiple of four is
// taken, so 65 gives 64 and 66 gives 68.
int AtlasPixelSize(float wanted) {
  int s = Mathf::RoundToInt(wanted);
  if (s < 1) return 1;
  if (s <= 32) return s;
  if (s <= 64) return (s + 1) / 2 * 2;
  return std::min((s + 2) / 4 * 4, 256);
}

// Measuring rasterises glyphs not seen before. Code points no face has add nothing, and no kerning
// is applied.
int LineAdvance(GlyphAtlas& atlas, std::string_view line) {
  int w = 0;
  for (size_t i = 0; i < line.size();) w += atlas.Find(NextCodePoint(line, i)).advance;
  return w;
}

}  // namespace kelvorin::platform::render

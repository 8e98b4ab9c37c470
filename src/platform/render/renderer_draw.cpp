#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log/log.hpp"
#include "platform/math/mathf.hpp"
#include "platform/render/glyph_atlas.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/renderer_impl.hpp"

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;
using core::Color;
using core::Rect;
using core::Vec2;

namespace {

bool ClipEmpty(const Renderer::Impl& m) {
  return m.clips.empty() || m.clips.back().w <= 0 || m.clips.back().h <= 0;
}

inline Uint8 Byte(float v) {
  return (Uint8)Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f);
}

void SetMods(SDL_Texture* t, Color c, bool opaqueSource) {
  Uint8 a = Byte(c.a);
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, a);
  SDL_SetTextureBlendMode(t, opaqueSource && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

int AngleBucket(float angle) {
  float step = 360.f / (float)Renderer::Impl::AngleBuckets;
  int b = Mathf::RoundToInt(Mathf::Repeat(angle, 360.f) / step);
  return b % Renderer::Impl::AngleBuckets;
}

bool Intersects(const SDL_Rect& clip, float x0, float y0, float x1, float y1) {
  return x1 > (float)clip.x && y1 > (float)clip.y && x0 < (float)(clip.x + clip.w) &&
         y0 < (float)(clip.y + clip.h);
}

bool RecentMiss(const Renderer::Impl& m, size_t hash) {
  for (size_t i = 0; i < m.missesPrevCount; ++i)
    if (m.missesPrev[i] == hash) return true;
  return false;
}

void NoteMiss(Renderer::Impl& m, size_t hash) {
  if (m.missesNowCount < m.missesNow.size()) m.missesNow[m.missesNowCount++] = hash;
}

// Frames in a row (this one included) that a resampled picture has been drawn with this copy key.
uint32_t NoteStreak(Renderer::Impl& m, size_t hash) {
  uint32_t frames = 1;
  for (size_t i = 0; i < m.streaksPrevCount; ++i)
    if (m.streaksPrev[i].hash == hash) {
      frames = m.streaksPrev[i].frames + 1;
      break;
    }
  for (size_t i = 0; i < m.streaksNowCount; ++i)
    if (m.streaksNow[i].hash == hash) return m.streaksNow[i].frames;
  if (m.streaksNowCount < m.streaksNow.size()) m.streaksNow[m.streaksNowCount++] = {hash, frames};
  return frames;
}

// Resamples the source region into a copy of the key's size, each pixel the coverage-weighted mean of up to
// 4×4 bilinear samples (a box filter for downscaling).
Image Transform(const Image& src, const TransformKey& key) {
  int w = key.width, h = key.height;
  Image out(w, h);
  float sw = (float)key.src.width, sh = (float)key.src.height;
  float dw = (float)w, dh = (float)h;
  int k = std::clamp(Mathf::CeilToInt(std::max(sw / dw, sh / dh)), 1, 4);
  float minX = (float)key.src.x + 0.5f, maxX = (float)(key.src.x + key.src.width) - 0.5f;
  float minY = (float)key.src.y + 0.5f, maxY = (float)(key.src.y + key.src.height) - 0.5f;
  float inv = 1.f / (float)(k * k);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0.f, 0.f, 0.f, 0.f};
      for (int sy = 0; sy < k; ++sy)
        for (int sx = 0; sx < k; ++sx) {
          float u = ((float)x + ((float)sx + 0.5f) / (float)k) / dw;
          float v = ((float)y + ((float)sy + 0.5f) / (float)k) / dh;
          Color col = src.Sample(Mathf::Clamp((float)key.src.x + u * sw, minX, maxX),
                                 Mathf::Clamp((float)key.src.y + v * sh, minY, maxY));
          acc[0] += col.r * col.a;
          acc[1] += col.g * col.a;
          acc[2] += col.b * col.a;
          acc[3] += col.a;
        }
      if (acc[3] <= 0.f) continue;
      out.Set(x, y, Rgba8::From({acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3] * inv}));
    }
  return out;
}

TransformEntry* FindOrBuild(Renderer::Impl& m, const Texture& tex, const TransformKey& key, bool build) {
  auto it = m.cache.find(key);
  if (it != m.cache.end()) {
    it->second.lastFrame = m.frame;
    return &it->second;
  }
  if (!build) return nullptr;
  size_t bytes = (size_t)key.width * (size_t)key.height * 4u;
  if (m.cache.size() >= Renderer::Impl::CacheMaxEntries ||
      m.cacheBytes + bytes > Renderer::Impl::CacheBudgetBytes) {
    // Drop everything not drawn in this frame or the last.
    for (auto e = m.cache.begin(); e != m.cache.end();) {
      if (e->second.lastFrame + 1 < m.frame) {
        m.cacheBytes -= e->second.image->Bytes();
        e = m.cache.erase(e);
      } else {
        ++e;
      }
    }
    if (m.cache.size() >= Renderer::Impl::CacheMaxEntries ||
        m.cacheBytes + bytes > Renderer::Impl::CacheBudgetBytes)
      return nullptr;
  }
  TransformEntry e;
  e.image = std::make_unique<SoftImage>(Transform(tex.Pixels(), key));
  tex.ReleasePixels();
  e.lastFrame = m.frame;
  m.cacheBytes += e.image->Bytes();
  return &m.cache.emplace(key, std::move(e)).first->second;
}

}  // namespace

namespace {

// The frame's pending clear, when the first draw is an opaque picture drawn upright but short of the whole
// frame (a backdrop a little narrower than the screen): the clear colour goes only around what the picture
// is about to cover, instead of everywhere before the picture is copied over most of it. Returns false,
// clearing nothing, where that does not apply.
bool ClearAroundOpaque(Renderer::Impl& m, Color clearColor, const Texture& texture, PixelRect src, float x,
                       float y, float w, float h, bool upright, Color color) {
  // Only where the frame's clear is the whole target in one colour: no bars around the viewport to paint.
  const SDL_Rect& vp = m.viewportPx;
  if (!m.software || !upright || m.clips.size() != 1 || !texture.Opaque() || Byte(color.a) != 255 ||
      vp.x != 0 || vp.y != 0 || vp.w != m.outputWidth || vp.h != m.outputHeight)
    return false;
  // The pixels every path below writes for an opaque picture drawn upright: a copy of the drawn size at the
  // rounded corner, or the scaled blit between rounded edges.
  const int x0 = Mathf::RoundToInt(x), y0 = Mathf::RoundToInt(y);
  const int iw = Mathf::RoundToInt(w), ih = Mathf::RoundToInt(h);
  const bool unscaled = iw == src.width && ih == src.height;
  const int x1 = unscaled ? x0 + iw : std::min(x0 + iw, Mathf::RoundToInt(x + w));
  const int y1 = unscaled ? y0 + ih : std::min(y0 + ih, Mathf::RoundToInt(y + h));
  const int cx0 = std::max(x0, vp.x), cy0 = std::max(y0, vp.y);
  const int cx1 = std::min(x1, vp.x + vp.w), cy1 = std::min(y1, vp.y + vp.h);
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  m.pendingClear = false;
  if (!m.captureActive) m.barsDirty = false;
  const Color clear = clearColor.WithAlpha(1.f);
  m.canvas.FillRect({vp.x, vp.y, vp.w, cy0 - vp.y}, clear);
  m.canvas.FillRect({vp.x, cy1, vp.w, vp.y + vp.h - cy1}, clear);
  m.canvas.FillRect({vp.x, cy0, cx0 - vp.x, cy1 - cy0}, clear);
  m.canvas.FillRect({cx1, cy0, vp.x + vp.w - cx1, cy1 - cy0}, clear);
  return true;
}

}  // namespace

void Renderer::DrawPart(Texture& texture, PixelRect src, float x, float y, float w, float h, float angle,
                        Vec2 pivot, Color color, Flip flip) {
  Impl& m = *_impl;
  if (src.width <= 0 || src.height <= 0 || ClipEmpty(m)) return;
  if (w < 0.f) {
    x += w;
    w = -w;
    pivot.x = 1.f - pivot.x;
    flip = (Flip)((uint8_t)flip ^ (uint8_t)Flip::X);
  }
  if (h < 0.f) {
    y += h;
    h = -h;
    pivot.y = 1.f - pivot.y;
    flip = (Flip)((uint8_t)flip ^ (uint8_t)Flip::Y);
  }
  if (w < 0.5f || h < 0.5f) return;
  float pvx = x + pivot.x * w, pvy = y + pivot.y * h;
  int bucket = AngleBucket(angle);
  // Cull against the clip with the circle the rectangle sweeps about its pivot.
  float ex = std::max(pivot.x, 1.f - pivot.x) * w, ey = std::max(pivot.y, 1.f - pivot.y) * h;
  float reach = std::sqrt(ex * ex + ey * ey);
  if (!Intersects(m.clips.back(), pvx - reach, pvy - reach, pvx + reach, pvy + reach)) return;

  bool unrotated = bucket == 0;
  if (m.pendingClear) {
    const SDL_Rect& vp = m.viewportPx;
    bool covers = m.clips.size() == 1 && unrotated && texture.Opaque() && Byte(color.a) == 255 &&
                  x <= (float)vp.x + 0.5f && y <= (float)vp.y + 0.5f &&
                  x + w >= (float)(vp.x + vp.w) - 0.5f && y + h >= (float)(vp.y + vp.h) - 0.5f &&
                  !(m.barsDirty && _mode == RenderMode::Window);
    if (covers)
      m.pendingClear = false;
    else if (!ClearAroundOpaque(m, ClearColor, texture, src, x, y, w, h, unrotated && flip == Flip::None,
                                color))
      FlushClear();
  }
  _stats.DrawCalls += 1;

  if (!_software) {
    SDL_Texture* native = texture.Native();
    if (!native) return;
    SetMods(native, color, texture.Opaque());
    SDL_Rect s{src.x, src.y, src.width, src.height};
    SDL_FRect d{x, y, w, h};
    SDL_FPoint centre{pivot.x * w, pivot.y * h};
    int f = ((uint8_t)flip & (uint8_t)Flip::X ? SDL_FLIP_HORIZONTAL : 0) |
            ((uint8_t)flip & (uint8_t)Flip::Y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(_renderer, native, &s, &d, (double)-angle, &centre, (SDL_RendererFlip)f);
    return;
  }

  const SoftImage* soft = texture.Soft();
  if (!soft) return;
  Tint tint = Tint::From(color);
  int iw = Mathf::RoundToInt(w), ih = Mathf::RoundToInt(h);
  // A small picture with a clear border drawn larger than it is (a puff, each of a size drawn at random) is
  // resampled straight into the frame, on whole pixels as a copy would be, instead of from a copy of every
  // size it is drawn at. A large one (a backdrop) keeps its copy, cheaper to draw than resampling every
  // frame, and so does a part of a picture or one inked to its edges (a panel's slices).
  const bool resampled = unrotated && flip == Flip::None && iw > src.width && ih > src.height &&
                         w * h <= Renderer::Impl::DirectResampleMaxArea && soft->ClearBorder() &&
                         src.x == 0 && src.y == 0 && src.width == soft->Width() &&
                         src.height == soft->Height();
  if (resampled) {
    // Held at one size long enough (not an effect that comes and goes): from a copy, which draws faster.
    TransformKey key{texture.Serial(), src, iw, ih};
    if (NoteStreak(m, TransformKeyHash{}(key)) >= Renderer::Impl::SteadyResampleFrames)
      if (TransformEntry* e = FindOrBuild(m, texture, key, true)) {
        _stats.CacheHits += 1;
        m.canvas.Blit(*e->image, {0, 0, e->image->Width(), e->image->Height()}, Mathf::RoundToInt(x),
                      Mathf::RoundToInt(y), tint);
        return;
      }
    x = (float)Mathf::RoundToInt(x);
    y = (float)Mathf::RoundToInt(y);
    w = (float)iw;
    h = (float)ih;
    pvx = x + pivot.x * w;
    pvy = y + pivot.y * h;
  }
  if (unrotated && flip == Flip::None && !resampled) {
    if (iw == src.width && ih == src.height) {
      m.canvas.Blit(*soft, src, Mathf::RoundToInt(x), Mathf::RoundToInt(y), tint);
      return;
    }
    // Scaled: from a filtered copy of the drawn size once that size has been drawn on two frames in a row;
    // a size that changes every frame (a scale tween) is drawn unfiltered.
    TransformKey key{texture.Serial(), src, std::max(iw, 1), std::max(ih, 1)};
    size_t hash = TransformKeyHash{}(key);
    if (TransformEntry* e = FindOrBuild(m, texture, key, m.captureActive || RecentMiss(m, hash))) {
      _stats.CacheHits += 1;
      m.canvas.Blit(*e->image, {0, 0, e->image->Width(), e->image->Height()}, Mathf::RoundToInt(x),
                    Mathf::RoundToInt(y), tint);
      return;
    }
    _stats.CacheMisses += 1;
    NoteMiss(m, hash);
    m.canvas.BlitScaled(*soft, src, x, y, w, h, tint);
    return;
  }
  // Turned or mirrored: sampled straight into the frame. A sprite drawn smaller than its pixels is sampled
  // from a filtered copy at most 6% larger than drawn, from a short series of sizes (each 0.94 of the last),
  // so a sprite that turns and pulses at once (a hit ball) reuses a few copies and stays smooth and sharp.
  const SoftImage* image = soft;
  PixelRect region = src;
  float shrink = std::max(w / (float)src.width, h / (float)src.height);
  if (shrink < 1.f) {
    int level = std::max(
        0, Mathf::SaturateToInt(std::floor(std::log(shrink) / std::log(Renderer::Impl::RotationLevelStep))));
    double size = std::pow((double)Renderer::Impl::RotationLevelStep, (double)level);
    TransformKey key{texture.Serial(), src,
                     std::max(1, Mathf::SaturateToInt(std::ceil((double)src.width * size - 1e-6))),
                     std::max(1, Mathf::SaturateToInt(std::ceil((double)src.height * size - 1e-6)))};
    if (TransformEntry* e = FindOrBuild(m, texture, key, true)) {
      _stats.CacheHits += 1;
      image = e->image.get();
      region = {0, 0, image->Width(), image->Height()};
    } else {
      _stats.CacheMisses += 1;
    }
  }
  double theta = unrotated ? 0.0 : (double)angle * 3.14159265358979323846 / 180.0;
  double c = unrotated ? 1.0 : std::cos(theta), sn = unrotated ? 0.0 : std::sin(theta);
  // A target point d from the pivot shows the rectangle's point R⁻¹·d from the pivot (counter-clockwise on
  // screen with y down), which is then scaled into the region and mirrored.
  double kx = (double)region.width / (double)w, ky = (double)region.height / (double)h;
  double sx = ((uint8_t)flip & (uint8_t)Flip::X) ? -kx : kx,
         sy = ((uint8_t)flip & (uint8_t)Flip::Y) ? -ky : ky;
  double px = (double)pvx, py = (double)pvy;
  SoftCanvas::AffineMap map;
  map.dxX = sx * c;
  map.dyX = -sx * sn;
  map.originX =
      (double)region.x + (sx < 0.0 ? (double)region.width : 0.0) + sx * (-px * c + py * sn + px - (double)x);
  map.dxY = sy * sn;
  map.dyY = sy * c;
  map.originY =
      (double)region.y + (sy < 0.0 ? (double)region.height : 0.0) + sy * (-px * sn - py * c + py - (double)y);
  // The turned rectangle's bounding box.
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  for (int corner = 0; corner < 4; ++corner) {
    double qx = (double)x + ((corner & 1) ? (double)w : 0.0) - px;
    double qy = (double)y + ((corner & 2) ? (double)h : 0.0) - py;
    double tx = px + qx * c + qy * sn, ty = py - qx * sn + qy * c;
    minX = std::min(minX, tx);
    maxX = std::max(maxX, tx);
    minY = std::min(minY, ty);
    maxY = std::max(maxY, ty);
  }
  // Far beyond any canvas, so a sprite flung far away (or scaled beyond reason) converts without overflow.
  auto edge = [](double v) { return Mathf::SaturateToInt(std::clamp(v, -16777216.0, 16777216.0)); };
  IntRect bounds{edge(std::floor(minX)) - 1, edge(std::floor(minY)) - 1, 0, 0};
  bounds.w = edge(std::ceil(maxX)) + 1 - bounds.x;
  bounds.h = edge(std::ceil(maxY)) + 1 - bounds.y;
  m.canvas.BlitAffine(*image, region, map, bounds, tint);
}

void Renderer::DrawSprite(const Sprite* sprite, Rect dest, float angle, Vec2 pivot, Color color, Flip flip) {
  if (_mode == RenderMode::None || !sprite || color.a <= 0.f) return;
  const Impl& m = *_impl;
  DrawPart(*sprite->GetTexture(), sprite->Region(), m.offsetX + dest.x * m.scale,
           m.offsetY + dest.y * m.scale, dest.width * m.scale, dest.height * m.scale, angle, pivot, color,
           flip);
}

void Renderer::DrawSpriteFilled(const Sprite* sprite, Rect dest, const FillDesc& fill, Color color) {
  if (_mode == RenderMode::None || !sprite || color.a <= 0.f) return;
  float amount = Mathf::Clamp01(fill.Amount);
  if (amount <= 0.f) return;
  if (amount >= 1.f) {
    DrawSprite(sprite, dest, 0.f, {0.5f, 0.5f}, color);
    return;
  }
  if (fill.Method != FillMethod::Radial360) {
    Rect part = dest;
    if (fill.Method == FillMethod::Horizontal) {
      part.width = dest.width * amount;
      if (fill.Origin == 1) part.x = dest.x + dest.width - part.width;
    } else {
      part.height = dest.height * amount;
      if (fill.Origin != 1) part.y = dest.y + dest.height - part.height;  // from the bottom
    }
    PushClipRect(part);
    DrawSprite(sprite, dest, 0.f, {0.5f, 0.5f}, color);
    PopClipRect();
    return;
  }
  Impl& m = *_impl;
  Texture& tex = *sprite->GetTexture();
  if (ClipEmpty(m)) return;
  if (m.pendingClear) FlushClear();
  float start = fill.Origin == 1 ? 0.f : fill.Origin == 2 ? 90.f : fill.Origin == 3 ? 180.f : -90.f;
  float dir = fill.Clockwise ? -1.f : 1.f;
  float sweep = amount * 360.f;
  if (_software) {
    // The sprite at its drawn size (from the cache), masked pixel by pixel.
    float x = m.offsetX + dest.x * m.scale, y = m.offsetY + dest.y * m.scale;
    TransformKey key{tex.Serial(), sprite->Region(), std::max(1, Mathf::RoundToInt(dest.width * m.scale)),
                     std::max(1, Mathf::RoundToInt(dest.height * m.scale))};
    TransformEntry* e = FindOrBuild(m, tex, key, true);
    if (!e) return;
    Vec2 centre{x + dest.width * m.scale * 0.5f, y + dest.height * m.scale * 0.5f};
    m.canvas.BlitRadial(*e->image, Mathf::RoundToInt(x), Mathf::RoundToInt(y), Tint::From(color), centre,
                        start, dir * sweep);
    _stats.DrawCalls += 1;
    return;
  }
  SDL_Texture* native = tex.Native();
  if (!native) return;
  // A fan from the centre along the rectangle's edge, angles counter-clockwise from +x with y up.
  float hx = dest.width * 0.5f, hy = dest.height * 0.5f;
  Vec2 c{dest.x + hx, dest.y + hy};
  float corners[4] = {Mathf::Atan2(hy, hx) * Mathf::Rad2Deg, Mathf::Atan2(hy, -hx) * Mathf::Rad2Deg,
                      Mathf::Atan2(-hy, -hx) * Mathf::Rad2Deg, Mathf::Atan2(-hy, hx) * Mathf::Rad2Deg};
  float steps[8];
  int n = 0;
  steps[n++] = 0.f;
  for (float corner : corners) {
    float along = Mathf::Repeat((corner - start) * dir, 360.f);  // distance along the sweep
    if (along > 0.f && along < sweep) steps[n++] = along;
  }
  for (int i = 2; i < n; ++i)  // at most four corners: an insertion sort
    for (int j = i; j > 1 && steps[j] < steps[j - 1]; --j) std::swap(steps[j], steps[j - 1]);
  steps[n++] = sweep;
  PixelRect src = sprite->Region();
  float tw = (float)tex.Width(), th = (float)tex.Height();
  SDL_Color vc{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  auto vertex = [&](Vec2 p) {
    float u = (p.x - dest.x) / dest.width, v = (p.y - dest.y) / dest.height;
    SDL_Vertex vx;
    vx.position = {m.offsetX + p.x * m.scale, m.offsetY + p.y * m.scale};
    vx.color = vc;
    vx.tex_coord = {((float)src.x + u * (float)src.width) / tw, ((float)src.y + v * (float)src.height) / th};
    return vx;
  };
  m.vertices.clear();
  m.vertices.push_back(vertex(c));
  for (int i = 0; i < n; ++i) {
    float a = (start + dir * steps[i]) * Mathf::Deg2Rad;
    float dx = Mathf::Cos(a), dy = Mathf::Sin(a);
    float t = std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f,
                       std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f);
    m.vertices.push_back(vertex({c.x + dx * t, c.y - dy * t}));
  }
  int indices[24];
  int ni = 0;
  for (int i = 1; i + 1 < (int)m.vertices.size(); ++i) {
    indices[ni++] = 0;
    indices[ni++] = i;
    indices[ni++] = i + 1;
  }
  SDL_SetTextureColorMod(native, 255, 255, 255);
  SDL_SetTextureAlphaMod(native, 255);
  SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);  // the vertices carry the colour
  SDL_RenderGeometry(_renderer, native, m.vertices.data(), (int)m.vertices.size(), indices, ni);
  _stats.DrawCalls += 1;
}

void Renderer::DrawSpriteSliced(const Sprite* sprite, Rect dest, Color color, float borderScale) {
  if (_mode == RenderMode::None || !sprite || color.a <= 0.f) return;
  const SpriteBorder& b = sprite->Border();
  if (b.IsZero()) {
    DrawSprite(sprite, dest, 0.f, {0.5f, 0.5f}, color);
    return;
  }
  const Impl& m = *_impl;
  PixelRect r = sprite->Region();
  // Source columns and rows (texture pixels, top-left origin) and their drawn sizes (design pixels).
  int sl = Mathf::RoundToInt(b.left), sr = Mathf::RoundToInt(b.right);
  int st = Mathf::RoundToInt(b.top), sb = Mathf::RoundToInt(b.bottom);
  float dl = b.left * borderScale, dr = b.right * borderScale, dt = b.top * borderScale,
        db = b.bottom * borderScale;
  if (dl + dr > dest.width && dl + dr > 0.f) {
    float k = dest.width / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > dest.height && dt + db > 0.f) {
    float k = dest.height / (dt + db);
    dt *= k;
    db *= k;
  }
  int sx[4] = {r.x, r.x + sl, r.x + r.width - sr, r.x + r.width};
  int sy[4] = {r.y, r.y + st, r.y + r.height - sb, r.y + r.height};
  float dx[4] = {dest.x, dest.x + dl, dest.x + dest.width - dr, dest.x + dest.width};
  float dy[4] = {dest.y, dest.y + dt, dest.y + dest.height - db, dest.y + dest.height};
  // The nine parts' edges on whole screen pixels, each edge shared by the parts on both sides of it: at a
  // fractional size or place (a pressed button, scaled to 0.95) rounding each part's corner and size
  // apart could leave a one-pixel seam between two rows or columns.
  float px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = std::round(m.offsetX + dx[i] * m.scale);
    py[i] = std::round(m.offsetY + dy[i] * m.scale);
  }
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      PixelRect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      float w = px[col + 1] - px[col], h = py[row + 1] - py[row];
      if (s.width <= 0 || s.height <= 0 || w <= 0.f || h <= 0.f) continue;
      DrawPart(*sprite->GetTexture(), s, px[col], py[row], w, h, 0.f, {0.5f, 0.5f}, color, Flip::None);
    }
}

void Renderer::DrawRect(Rect dest, Color color) {
  if (_mode == RenderMode::None || color.a <= 0.f) return;
  Impl& m = *_impl;
  float x = m.offsetX + dest.x * m.scale, y = m.offsetY + dest.y * m.scale;
  SDL_Rect d{Mathf::RoundToInt(x), Mathf::RoundToInt(y), 0, 0};
  d.w = Mathf::RoundToInt(x + dest.width * m.scale) - d.x;
  d.h = Mathf::RoundToInt(y + dest.height * m.scale) - d.y;
  if (d.w <= 0 || d.h <= 0 || ClipEmpty(m)) return;
  Uint8 a = Byte(color.a);
  if (m.pendingClear) {
    const SDL_Rect& vp = m.viewportPx;
    bool covers = m.clips.size() == 1 && a == 255 && d.x <= vp.x && d.y <= vp.y && d.x + d.w >= vp.x + vp.w &&
                  d.y + d.h >= vp.y + vp.h && !(m.barsDirty && _mode == RenderMode::Window);
    if (covers)
      m.pendingClear = false;
    else
      FlushClear();
  }
  _stats.DrawCalls += 1;
  if (_software) {
    m.canvas.FillRect({d.x, d.y, d.w, d.h}, color);
    return;
  }
  SDL_SetRenderDrawBlendMode(_renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), a);
  SDL_RenderFillRect(_renderer, &d);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, float width, Color color) {
  if (_mode == RenderMode::None || color.a <= 0.f || width <= 0.f) return;
  Impl& m = *_impl;
  if (ClipEmpty(m)) return;
  if (m.pendingClear) FlushClear();
  Vec2 p{m.offsetX + a.x * m.scale, m.offsetY + a.y * m.scale};
  Vec2 q{m.offsetX + b.x * m.scale, m.offsetY + b.y * m.scale};
  Vec2 d = q - p;
  float len = d.Magnitude();
  if (len <= 1e-4f) return;
  Vec2 n = Vec2{-d.y / len, d.x / len} * (width * m.scale * 0.5f);
  Vec2 quad[4] = {p + n, q + n, q - n, p - n};
  Uint8 alpha = Byte(color.a);
  SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), alpha};
  _stats.DrawCalls += 1;
  if (!_software) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{quad[i].x, quad[i].y}, c, {0.f, 0.f}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, idx, 6);
    return;
  }
  // Software: the quad as one span per pixel row.
  float ymin = quad[0].y, ymax = quad[0].y;
  for (const Vec2& v : quad) {
    ymin = std::min(ymin, v.y);
    ymax = std::max(ymax, v.y);
  }
  const SDL_Rect& clip = m.clips.back();
  int y0 = std::max(Mathf::FloorToInt(ymin), clip.y), y1 = std::min(Mathf::CeilToInt(ymax), clip.y + clip.h);
  for (int y = y0; y < y1; ++y) {
    float yc = (float)y + 0.5f, xl = 1e30f, xr = -1e30f;
    for (int i = 0; i < 4; ++i) {
      Vec2 e0 = quad[i], e1 = quad[(i + 1) % 4];
      if ((e0.y <= yc) == (e1.y <= yc)) continue;
      float x = e0.x + (yc - e0.y) * (e1.x - e0.x) / (e1.y - e0.y);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    int il = Mathf::RoundToInt(xl), ir = Mathf::RoundToInt(xr);
    if (xr < xl || ir <= il) continue;
    m.canvas.FillRect({il, y, ir - il, 1}, color);
  }
}

void Renderer::DrawText(std::string_view utf8, Rect box, const TextStyle& style, float scale) {
  if (_mode == RenderMode::None || utf8.empty() || style.Color.a <= 0.f) return;
  const Font* font = style.Font ? style.Font : Fonts::Default();
  if (!font) return;
  Impl& m = *_impl;
  if (ClipEmpty(m)) return;
  float px = style.Size * scale * m.scale;
  if (px < 1.f) return;
  int size = AtlasPixelSize(px);
  // Within 5% of an atlas size the glyphs are drawn at that size, unscaled: crisper and much cheaper.
  if (std::fabs((float)size - px) <= px * 0.05f) px = (float)size;
  GlyphAtlas* atlas = font->Atlas(size);
  if (!atlas) return;
  float ratio = px / (float)size;
  int outlinePx =
      style.OutlineWidth > 0.f ? Mathf::RoundToInt(style.OutlineWidth * scale * m.scale / ratio) : 0;
  GlyphAtlas* outlined = outlinePx > 0 && style.OutlineColor.a > 0.f ? font->Atlas(size, outlinePx) : nullptr;
  if (m.pendingClear) FlushClear();

  int lines = 0;
  ForEachLine(utf8, [&](std::string_view) { ++lines; });
  float step = (float)atlas->LineSkip() * style.LineSpacing * ratio;
  float total = step * (float)lines;
  float bx = m.offsetX + box.x * m.scale, by = m.offsetY + box.y * m.scale;
  float bw = box.width * m.scale, bh = box.height * m.scale;
  float y = style.VAlign == VerticalAlign::Top      ? by
            : style.VAlign == VerticalAlign::Middle ? by + (bh - total) * 0.5f
                                                    : by + bh - total;
  const SDL_Rect& clip = m.clips.back();
  Color outlineColor = style.OutlineColor.WithAlpha(style.OutlineColor.a * style.Color.a);
  bool exact = ratio == 1.f;
  ForEachLine(utf8, [&](std::string_view line) {
    if (y + step < (float)clip.y || y > (float)(clip.y + clip.h)) {
      y += step;
      return;
    }
    float width = (float)LineAdvance(*atlas, line) * ratio;
    float x0 = style.Align == TextAlign::Left     ? bx
               : style.Align == TextAlign::Center ? bx + (bw - width) * 0.5f
                                                  : bx + bw - width;
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
      GlyphAtlas* a = pass == 0 ? outlined : atlas;
      Color tint = pass == 0 ? outlineColor : style.Color;
      int lastPage = -1;
      SDL_Texture* page = nullptr;
      const GlyphPage* softPage = nullptr;
      Tint softTint = Tint::From(tint);
      float pen = x0;
      for (size_t i = 0; i < line.size();) {
        char32_t cp = NextCodePoint(line, i);
        const Glyph& g = a->Find(cp);
        if (g.visible) {
          if (g.page != lastPage) {
            lastPage = g.page;
            if (_software) {
              softPage = &a->Page(g.page);
            } else {
              page = a->PageTexture(g.page)->Native();
              if (page) SetMods(page, tint, false);
            }
          }
          float gx = pen + (float)g.offsetX * ratio, gy = y + (float)g.offsetY * ratio;
          if (softPage) {
            if (exact)
              m.canvas.BlitCoverage(softPage->Coverage.data(), softPage->Size, g.rect, Mathf::RoundToInt(gx),
                                    Mathf::RoundToInt(gy), softTint);
            else
              m.canvas.BlitCoverageScaled(softPage->Coverage.data(), softPage->Size, g.rect, gx, gy,
                                          (float)g.rect.width * ratio, (float)g.rect.height * ratio,
                                          softTint);
            _stats.DrawCalls += 1;
          } else if (page) {
            if (exact) {
              SDL_Rect s{g.rect.x, g.rect.y, g.rect.width, g.rect.height};
              SDL_Rect d{Mathf::RoundToInt(gx), Mathf::RoundToInt(gy), g.rect.width, g.rect.height};
              SDL_RenderCopy(_renderer, page, &s, &d);
            } else {
              SDL_Rect s{g.rect.x, g.rect.y, g.rect.width, g.rect.height};
              SDL_FRect d{gx, gy, (float)g.rect.width * ratio, (float)g.rect.height * ratio};
              SDL_RenderCopyF(_renderer, page, &s, &d);
            }
            _stats.DrawCalls += 1;
          }
        }
        pen += (float)atlas->Find(cp).advance * ratio;
      }
    }
    y += step;
  });
}

void Renderer::PushClipRect(Rect rect) {
  if (_mode == RenderMode::None) return;
  Impl& m = *_impl;
  assert(!m.clips.empty() && "clip rectangles are pushed inside a draw pass");
  if (m.clips.empty()) return;
  const SDL_Rect& top = m.clips.back();
  int x0 = std::max(Mathf::RoundToInt(m.offsetX + rect.x * m.scale), top.x);
  int y0 = std::max(Mathf::RoundToInt(m.offsetY + rect.y * m.scale), top.y);
  int x1 = std::min(Mathf::RoundToInt(m.offsetX + (rect.x + rect.width) * m.scale), top.x + top.w);
  int y1 = std::min(Mathf::RoundToInt(m.offsetY + (rect.y + rect.height) * m.scale), top.y + top.h);
  m.clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  m.ApplyClip(_renderer);
}

void Renderer::PopClipRect() {
  if (_mode == RenderMode::None) return;
  Impl& m = *_impl;
  assert(m.clips.size() > 1 && "PopClipRect without a matching PushClipRect");
  if (m.clips.size() <= 1) return;
  m.clips.pop_back();
  m.ApplyClip(_renderer);
}

}  // namespace kelvorin::platform::render

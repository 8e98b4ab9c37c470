#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/render/soft_canvas.hpp"

/// Pixel arithmetic of the software compositor on premultiplied 0xAARRGGBB pixels. Every vector path
/// computes exactly these, so a frame is the same whichever path drew it.
namespace kelvorin::platform::render::soft {

/// Whether the vector paths may be used at all (SoftCanvas::SetVectorPaths); off, every blit takes its plain
/// per-pixel path.
bool VectorPaths();
/// Whether the eight-pixel paths may be used: allowed, and the processor has AVX2.
bool Avx2Paths();
/// Whether the sixteen-pixel paths may be used: allowed, and the processor has AVX-512 (F, BW and VL).
bool Avx512Paths();

/// v / 255 rounded, for v up to 255 · 255.
inline uint32_t Div255(uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

inline uint32_t Modulate(uint32_t p, Tint t) {
  uint32_t a = Div255((p >> 24) * t.a), r = Div255(((p >> 16) & 255) * t.r);
  uint32_t g = Div255(((p >> 8) & 255) * t.g), b = Div255((p & 255) * t.b);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

/// Premultiplied source over destination.
inline uint32_t Over(uint32_t s, uint32_t d) {
  uint32_t inv = 255 - (s >> 24);
  if (inv == 0) return s;
  uint32_t a = (s >> 24) + Div255((d >> 24) * inv);
  uint32_t r = ((s >> 16) & 255) + Div255(((d >> 16) & 255) * inv);
  uint32_t g = ((s >> 8) & 255) + Div255(((d >> 8) & 255) * inv);
  uint32_t b = (s & 255) + Div255((d & 255) * inv);
  return (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

/// a + (b − a) · f / 128 per channel (the quotient floored), f in 0–127.
inline uint32_t Lerp7(uint32_t a, uint32_t b, int f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = (int)((a >> shift) & 255), cb = (int)((b >> shift) & 255);
    out |= (uint32_t)(ca + (((cb - ca) * f) >> 7)) << shift;
  }
  return out;
}

/// The bilinear sample between four neighbours (top left, top right, bottom left, bottom right) at the
/// fractions fx, fy in 128ths.
inline uint32_t Bilinear7(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, int fx, int fy) {
  return Lerp7(Lerp7(p00, p10, fx), Lerp7(p01, p11, fx), fy);
}

}  // namespace kelvorin::platform::render::soft

/*
 * Draws solid rectangles, images and 8-bit coverage masks in software into a 32-bit pixel buffer
 * that the caller supplies. Pixels are premultiplied, with alpha in the top byte, then red, green
 * and blue. SetTarget comes first, because it stores the buffer and resets the clip; later calls
 * cut their rectangle to that clip and work row by row. SoftImage converts an Image once into this
 * format and records where each row has visible pixels, so that Blit can skip the rest. The
 * unscaled row loops pick AVX-512, AVX2, SSE2 or single-pixel code at run time, while the scaled
 * and radial drawings go pixel by pixel.
 */
#include "platform/render/soft_canvas.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/math/mathf.hpp"
#include "platform/render/soft_pixels.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Set for x86 whatever instruction set the build targets: the functions below enable AVX2 or
// AVX-512 one by one through their target attribute. They may run only after soft::Avx2Paths() or
// soft::Avx512Paths() has said yes, since another processor would fault on them.
#define KELVORIN_CANVAS_AVX2 1
#endif

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;
using soft::Div255;
using soft::Modulate;
using soft::Over;

namespace {

// Clamps before multiplying by alpha, so no colour channel can exceed the alpha channel, which the
// blending relies on. White at alpha 0.5 gives 127.5 per channel, rounded to 128, so the pixel is
// 0x80808080.
inline uint32_t Pack(core::Color c) {
  float a = Mathf::Clamp01(c.a);
  auto ch = [&](float v) { return (uint32_t)Mathf::RoundToInt(Mathf::Clamp01(v) * a * 255.f); };
  return ((uint32_t)Mathf::RoundToInt(a * 255.f) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

#if defined(__SSE2__)
// x ≈ x * f / 255 for 16-bit lanes holding products of bytes.
inline __m128i Div255x8(__m128i v) {
  // Divides by 255 with rounding and without a division: add 128, add the result's own high byte,
  // keep the high byte. For 255 * 255 = 65025 the steps are 65153, plus 254 is 65407, and shifted
  // down 255. That largest case still fits in 16 unsigned bits, so inputs must not exceed a
  // product of two bytes.
  v = _mm_add_epi16(v, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Takes two pixels widened to 16 bits, lanes b, g, r, a, and copies lane 3 of each over its four
// lanes, so that one multiplication can scale a whole pixel by its alpha.
inline __m128i AlphaSpread(__m128i px16) {
  px16 = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
}

// Widens the bytes to 16 bits, multiplies and narrows again. The low half of the product is enough
// because a byte times a tint channel of at most 255 stays below 65536.
inline __m128i Modulate4(__m128i s, __m128i tint16) {
  __m128i zero = _mm_setzero_si128();
  __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
  __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
  return _mm_packus_epi16(lo, hi);
}

// Computes s + d * (255 - alpha of s) / 255 per channel. For premultiplied input the sum cannot
// pass 255; the saturating add stops a colour larger than its alpha from wrapping round to a dark
// value. An all-zero source pixel gives d back exactly, since d * 255 / 255 is d.
inline __m128i Over4(__m128i s, __m128i d) {
  __m128i zero = _mm_setzero_si128();
  __m128i ones = _mm_set1_epi16(255);
  __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
  __m128i ilo = _mm_sub_epi16(ones, AlphaSpread(slo)), ihi = _mm_sub_epi16(ones, AlphaSpread(shi));
  __m128i dlo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ilo));
  __m128i dhi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ihi));
  return _mm_adds_epu8(s, _mm_packus_epi16(dlo, dhi));
}
#endif

#if defined(KELVORIN_CANVAS_AVX2)
// Eight pixels at a time, with the same arithmetic as Modulate, Covered and Over.
struct Avx2Consts {
  // tint16 repeats the tint as b, g, r, a, the order of a pixel's bytes in little-endian memory.
  // ones holds 255 in every 16-bit lane, the value that alpha is subtracted from.
  __m256i zero, tint16, alphaMask, ones;
};

__attribute__((target("avx2"))) inline Avx2Consts MakeConsts(Tint t) {
  return {_mm256_setzero_si256(),
          _mm256_setr_epi16((short)t.b, (short)t.g, (short)t.r, (short)t.a, (short)t.b, (short)t.g,
                            (short)t.r, (short)t.a, (short)t.b, (short)t.g, (short)t.r, (short)t.a,
                            (short)t.b, (short)t.g, (short)t.r, (short)t.a),
          _mm256_set1_epi32((int)0xFF000000u), _mm256_set1_epi16(255)};
}

__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i v) {
  v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// The unpack instructions work inside each 128-bit half, which would scramble the pixel order on
// their own, but the pack works inside the same halves and puts it back. Replacing only one of
// them by a full-width variant would mix up pixels.
__attribute__((target("avx2"))) inline __m256i Modulate8(__m256i s, const Avx2Consts& k) {
  __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, k.zero), k.tint16));
  __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, k.zero), k.tint16));
  return _mm256_packus_epi16(lo, hi);
}

// Stores eight premultiplied pixels over `dst`: skipped when all are transparent, copied when all are
// opaque, else blended, transparent ones leaving the target as it is.
__attribute__((target("avx2"))) inline void Put8(uint32_t* dst, __m256i s, const Avx2Consts& k) {
  __m256i a = _mm256_and_si256(s, k.alphaMask);
  // Alpha alone decides here, before the target is read, so empty stretches cost no access to dst.
  if (_mm256_testz_si256(a, a)) return;
  __m256i* out = (__m256i*)dst;
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, k.alphaMask)) == -1) {
    _mm256_storeu_si256(out, s);
    return;
  }
  __m256i d = _mm256_loadu_si256(out);
  __m256i sLo = _mm256_unpacklo_epi8(s, k.zero), sHi = _mm256_unpackhi_epi8(s, k.zero);
  __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
  __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
  __m256i dLo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, k.zero), _mm256_sub_epi16(k.ones, aLo)));
  __m256i dHi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, k.zero), _mm256_sub_epi16(k.ones, aHi)));
  __m256i blended = _mm256_adds_epu8(s, _mm256_packus_epi16(dLo, dHi));
  // In a mixed group the pixels of zero alpha take the old target value through this mask, even if
  // their colour bytes are not zero.
  __m256i keep = _mm256_cmpeq_epi32(a, k.zero);
  _mm256_storeu_si256(out, _mm256_blendv_epi8(blended, d, keep));
}

// BlendRow's groups of eight; returns the pixels done.
__attribute__((target("avx2"))) int BlendRowAvx2(uint32_t* dst, const uint32_t* src, int n, Tint t) {
  // Only whole groups are done, so nothing past the end of the row is read or written. Of 23
  // pixels this handles 16 and returns 16; BlendRow then does 4 with SSE2 and the last 3 singly.
  const Avx2Consts k = MakeConsts(t);
  const bool identity = t.Identity();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256((const __m256i*)(src + i));
    Put8(dst + i, identity ? s : Modulate8(s, k), k);
  }
  return i;
}

// FillRow's groups of eight, for a translucent colour; returns the pixels done.
__attribute__((target("avx2"))) int FillRowAvx2(uint32_t* dst, int n, uint32_t s) {
  // The tint is only a filler: Put8 uses the zero, alpha mask and 255 constants and never reads
  // tint16. The colour in s must already be premultiplied.
  const Avx2Consts k = MakeConsts(Tint{});
  const __m256i sv = _mm256_set1_epi32((int)s);
  int i = 0;
  for (; i + 8 <= n; i += 8) Put8(dst + i, sv, k);
  return i;
}

// BlitCoverage's groups of eight: each coverage byte spread over a pixel's four channels is a white pixel
// of that alpha, which the tint modulates. Returns the pixels done.
__attribute__((target("avx2"))) int CoverageRowAvx2(uint32_t* dst, const uint8_t* row, int n, Tint t) {
  const Avx2Consts k = MakeConsts(t);
  // Byte i of the eight to the four bytes of pixel i (the low half of each lane holds pixels 0–3 and 4–7).
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
                                          5, 6, 6, 6, 6, 7, 7, 7, 7);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t eight;
    // Copied through memcpy because the row can start at any byte address. Eight zero coverages at
    // once, common around glyphs, are skipped before any pixel work.
    std::memcpy(&eight, row + i, 8);
    if (eight == 0) continue;
    // The byte shuffle can only pick from its own 128-bit half, so all eight bytes are first
    // repeated in both halves; that is what lets the upper half use indices 4 to 7.
    __m256i c = _mm256_shuffle_epi8(_mm256_set1_epi64x((long long)eight), spread);
    Put8(dst + i, Modulate8(c, k), k);
  }
  return i;
}

// Sixteen pixels at a time (AVX-512), masked at a row's end, with the same arithmetic again.
// GCC 12's AVX-512 headers start some results from an undefined vector, which it then reports as used
// uninitialised; every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#define KELVORIN_CANVAS_AVX512 "avx512f,avx512bw,avx512vl,avx2"

struct Avx512Consts {
  __m512i zero, tint16, alphaMask, ones;
};

__attribute__((target(KELVORIN_CANVAS_AVX512))) inline Avx512Consts MakeConsts512(Tint t) {
  return {_mm512_setzero_si512(),
          _mm512_broadcast_i32x4(_mm_setr_epi16((short)t.b, (short)t.g, (short)t.r, (short)t.a, (short)t.b,
                                                (short)t.g, (short)t.r, (short)t.a)),
          _mm512_set1_epi32((int)0xFF000000u), _mm512_set1_epi16(255)};
}

__attribute__((target(KELVORIN_CANVAS_AVX512))) inline __m512i Div255x32(__m512i v) {
  v = _mm512_add_epi16(v, _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(v, _mm512_srli_epi16(v, 8)), 8);
}

__attribute__((target(KELVORIN_CANVAS_AVX512))) inline __m512i Modulate16(__m512i s, const Avx512Consts& k) {
  __m512i lo = Div255x32(_mm512_mullo_epi16(_mm512_unpacklo_epi8(s, k.zero), k.tint16));
  __m512i hi = Div255x32(_mm512_mullo_epi16(_mm512_unpackhi_epi8(s, k.zero), k.tint16));
  return _mm512_packus_epi16(lo, hi);
}

// Put8 for the pixels of `live`: transparent ones skipped, the others blended (an opaque one comes out as
// itself).
__attribute__((target(KELVORIN_CANVAS_AVX512))) inline void Put16(uint32_t* dst, __m512i s, __mmask16 live,
                                                                  const Avx512Consts& k) {
  __m512i a = _mm512_and_si512(s, k.alphaMask);
  // Lanes outside `live` lie past the end of the row and must not influence either test nor be
  // stored. The opaque test below therefore compares only the live lanes.
  const __mmask16 visible = _mm512_test_epi32_mask(a, a) & live;
  if (visible == 0) return;
  if ((_mm512_cmpeq_epi32_mask(a, k.alphaMask) & live) == live) {
    _mm512_mask_storeu_epi32(dst, live, s);
    return;
  }
  // Loading and storing under the mask leaves memory of the other lanes untouched, so a row may
  // end right at the end of the buffer. Transparent pixels are left out of the final store and so
  // keep their value.
  __m512i d = _mm512_maskz_loadu_epi32(visible, dst);
  __m512i sLo = _mm512_unpacklo_epi8(s, k.zero), sHi = _mm512_unpackhi_epi8(s, k.zero);
  __m512i aLo = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sLo, 0xFF), 0xFF);
  __m512i aHi = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sHi, 0xFF), 0xFF);
  __m512i dLo = Div255x32(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, k.zero), _mm512_sub_epi16(k.ones, aLo)));
  __m512i dHi = Div255x32(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, k.zero), _mm512_sub_epi16(k.ones, aHi)));
  _mm512_mask_storeu_epi32(dst, visible, _mm512_adds_epu8(s, _mm512_packus_epi16(dLo, dHi)));
}

// One bit for each pixel still to do: 5 left gives 0x1F. Full groups are handled apart, because
// shifting by the whole remaining count would be undefined from 32 on. The loops call this only
// with at least one pixel left.
inline __mmask16 Live16(int left) {
  return left >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << left) - 1u);
}

__attribute__((target(KELVORIN_CANVAS_AVX512))) void BlendRowAvx512(uint32_t* dst, const uint32_t* src, int n,
                                                                    Tint t) {
  // Finishes the row including its tail through the mask, unlike the AVX2 version, so it has no
  // count to return and the caller is done afterwards.
  const Avx512Consts k = MakeConsts512(t);
  const bool identity = t.Identity();
  for (int i = 0; i < n; i += 16) {
    const __mmask16 live = Live16(n - i);
    __m512i s = _mm512_maskz_loadu_epi32(live, src + i);
    Put16(dst + i, identity ? s : Modulate16(s, k), live, k);
  }
}

// As in FillRowAvx2, the default tint only serves to build the constants. The unused lanes of the
// last group still hold the colour, and only the mask keeps them from being written.
__attribute__((target(KELVORIN_CANVAS_AVX512))) void FillRowAvx512(uint32_t* dst, int n, uint32_t s) {
  const Avx512Consts k = MakeConsts512(Tint{});
  const __m512i sv = _mm512_set1_epi32((int)s);
  for (int i = 0; i < n; i += 16) Put16(dst + i, sv, Live16(n - i), k);
}

__attribute__((target(KELVORIN_CANVAS_AVX512))) void CoverageRowAvx512(uint32_t* dst, const uint8_t* row,
                                                                       int n, Tint t) {
  const Avx512Consts k = MakeConsts512(t);
  // Byte i of the sixteen to the four bytes of pixel i (each lane of four pixels picks its own bytes).
  const __m512i spread = _mm512_set_epi32(
      0x0F0F0F0F, 0x0E0E0E0E, 0x0D0D0D0D, 0x0C0C0C0C, 0x0B0B0B0B, 0x0A0A0A0A, 0x09090909, 0x08080808,
      0x07070707, 0x06060606, 0x05050505, 0x04040404, 0x03030303, 0x02020202, 0x01010101, 0x00000000);
  // The load is masked too, so the coverage row is not read past its last byte; the lanes beyond
  // it become zero and do not disturb the test for an empty group.
  for (int i = 0; i < n; i += 16) {
    const __mmask16 live = Live16(n - i);
    __m128i sixteen = _mm_maskz_loadu_epi8(live, row + i);
    if (_mm_testz_si128(sixteen, sixteen)) continue;
    __m512i c = _mm512_shuffle_epi8(_mm512_broadcast_i32x4(sixteen), spread);
    Put16(dst + i, Modulate16(c, k), live, k);
  }
}
#pragma GCC diagnostic pop
#endif

// Blends `n` source pixels over `dst`; with an identity tint, runs of opaque pixels are copied and runs of
// transparent ones skipped.
void BlendRow(uint32_t* dst, const uint32_t* src, int n, Tint t) {
  int i = 0;
  bool identity = t.Identity();
#if defined(KELVORIN_CANVAS_AVX2)
  if (soft::Avx512Paths()) {
    BlendRowAvx512(dst, src, n, t);
    return;
  }
  // The paths chain through i: AVX2 does the groups of eight, SSE2 goes on from there with groups
  // of four, and the last loop takes what remains, or the whole row if no vector path is on.
  if (soft::Avx2Paths()) i = BlendRowAvx2(dst, src, n, t);
#endif
#if defined(__SSE2__)
  const bool vectors = soft::VectorPaths();
  // The arguments run from the highest lane to the lowest, so blue lands in lane 0, matching the
  // widened pixels.
  __m128i tint16 = _mm_set_epi16((short)t.a, (short)t.r, (short)t.g, (short)t.b, (short)t.a, (short)t.r,
                                 (short)t.g, (short)t.b);
  const __m128i alphaMask = _mm_set1_epi32((int)0xFF000000u);
  for (; vectors && i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128((const __m128i*)(src + i));
    if (!identity) s = Modulate4(s, tint16);
    __m128i a = _mm_and_si128(s, alphaMask);
    int zero = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
    if (zero == 0xFFFF) continue;
    int full = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask));
    if (full == 0xFFFF) {
      _mm_storeu_si128((__m128i*)(dst + i), s);
      continue;
    }
    // A group that mixes transparent and visible pixels needs no mask here as long as the source
    // is premultiplied: a transparent pixel is then all zero and Over4 returns the target
    // unchanged.
    __m128i d = _mm_loadu_si128((const __m128i*)(dst + i));
    _mm_storeu_si128((__m128i*)(dst + i), Over4(s, d));
  }
#endif
  for (; i < n; ++i) {
    uint32_t s = identity ? src[i] : Modulate(src[i], t);
    if ((s >> 24) == 0) continue;
    dst[i] = (s >> 24) == 255 ? s : Over(s, dst[i]);
  }
}

void FillRow(uint32_t* dst, int n, uint32_t s) {
  // Opaque colours need no read of the target. Below this point the colour is translucent, and
  // FillRect has already turned away a fully transparent one.
  if ((s >> 24) == 255) {
    std::fill_n(dst, n, s);
    return;
  }
  int i = 0;
#if defined(KELVORIN_CANVAS_AVX2)
  if (soft::Avx512Paths()) {
    FillRowAvx512(dst, n, s);
    return;
  }
  if (soft::Avx2Paths()) i = FillRowAvx2(dst, n, s);
#endif
#if defined(__SSE2__)
  const bool vectors = soft::VectorPaths();
  __m128i sv = _mm_set1_epi32((int)s);
  for (; vectors && i + 4 <= n; i += 4) {
    __m128i d = _mm_loadu_si128((const __m128i*)(dst + i));
    _mm_storeu_si128((__m128i*)(dst + i), Over4(sv, d));
  }
#endif
  for (; i < n; ++i) dst[i] = Over(s, dst[i]);
}

}  // namespace

// Premultiplies the tint so that multiplying it channel by channel with a premultiplied pixel
// gives a premultiplied result. White at alpha 0.5 becomes 128 in all four channels and turns an
// opaque white pixel into 0x80808080. The clamp keeps every channel within 0 to 255, which the
// 16-bit products in the vector code depend on.
Tint Tint::From(core::Color c) {
  float a = Mathf::Clamp01(c.a);
  auto f = [](float v) { return (uint16_t)Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f); };
  return {f(c.r * a), f(c.g * a), f(c.b * a), f(a)};
}

SoftImage::SoftImage(const Image& image) : _width(image.Width()), _height(image.Height()) {
  // Each image built here takes the next number, starting at 1; the atomic keeps the numbers
  // distinct when images are built on several threads.
  static std::atomic<uint64_t> serials{0};
  _serial = ++serials;
  _pixels.resize((size_t)_width * (size_t)_height);
  _rowStart.assign((size_t)_height, 0);
  _rowEnd.assign((size_t)_height, 0);
  // An image without pixels does not count as opaque. Otherwise the flag starts true and a single
  // alpha below 255 clears it, which matters because Blit copies opaque images without blending.
  _opaque = _width > 0 && _height > 0;
  const double cx = (double)_width * 0.5, cy = (double)_height * 0.5;
  double farthest = 0.0;
  for (int y = 0; y < _height; ++y) {
    int first = _width, last = -1;
    for (int x = 0; x < _width; ++x) {
      Rgba8 p = image.At(x, y);
      uint32_t a = p.a;
      uint32_t v = (a << 24) | (Div255(p.r * a) << 16) | (Div255(p.g * a) << 8) | Div255(p.b * a);
      _pixels[(size_t)y * (size_t)_width + (size_t)x] = v;
      if (a) {
        first = std::min(first, x);
        last = x;
      }
      if (a != 255) _opaque = false;
    }
    // The range is half open: visible pixels 3 to 7 give 3 and 8. A fully transparent row gets 0
    // and 0, which makes Blit find no columns and skip it. Transparent pixels between the two ends
    // stay inside the range.
    _rowStart[(size_t)y] = last < 0 ? 0 : first;
    _rowEnd[(size_t)y] = last < 0 ? 0 : last + 1;
    const bool edgeRow = y == 0 || y == _height - 1;
    // Any visible pixel in the first or last row or column ends the clear border, however faint it
    // is.
    if (last >= 0 && (edgeRow || first == 0 || last == _width - 1)) _clearBorder = false;
    if (last >= 0) {
      // Along a row the distance from the centre grows outwards on each side: its ends are the farthest.
      const double dy = (double)y + 0.5 - cy;
      for (int x : {first, last}) {
        const double dx = (double)x + 0.5 - cx;
        farthest = std::max(farthest, dx * dx + dy * dy);
      }
    }
  }
  // Distances are compared squared and the root is taken once. They run from the image centre to
  // pixel centres: in a 4 by 4 image with only pixel (3, 0) visible, both offsets are 1.5 and the
  // radius is about 2.12. With nothing visible it is 0.
  _visibleRadius = std::sqrt(farthest);
}

// Divides the colour by alpha again, rounding to nearest: 64 at alpha 128 gives (16320 + 64) / 128
// = 128. Precision lost when premultiplying does not come back; at alpha 1 a channel can only
// return as 0 or 255.
Image SoftImage::ToImage() const {
  Image img(_width, _height);
  std::span<Rgba8> out = img.Pixels();
  for (size_t i = 0; i < _pixels.size(); ++i) {
    uint32_t p = _pixels[i], a = p >> 24;
    // Avoids dividing by zero; the pixel keeps the value the new Image gave it.
    if (a == 0) continue;
    auto un = [a](uint32_t c) { return (uint8_t)std::min(255u, (c * 255u + a / 2u) / a); };
    out[i] = {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), (uint8_t)a};
  }
  return img;
}

// Keeps the pointer without copying the pixels, so the buffer must outlive the drawing. The pitch
// counts pixels, not bytes, and may exceed the width. A null pointer turns each drawing call into
// a no-op. Any earlier clip is lost, so SetClip has to come after this.
void SoftCanvas::SetTarget(uint32_t* pixels, int pitchPixels, int width, int height) {
  _pixels = pixels;
  _pitch = pitchPixels;
  _width = width;
  _height = height;
  _clip = {0, 0, width, height};
}

// Cuts the rectangle to the target, not to the previous clip, so a later call can widen it again.
// On any target at least 20 wide, x = -10 with width 30 becomes x = 0 with width 20. A rectangle
// wholly outside gets size 0, and drawing then finds nothing to do. The row loops index the buffer
// unchecked and rely on this.
void SoftCanvas::SetClip(IntRect c) {
  int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
  int x1 = std::min(c.x + c.w, _width), y1 = std::min(c.y + c.h, _height);
  _clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Ignores the clip and the colour's alpha: the whole target becomes opaque. Pixels between the
// width and the pitch stay as they are.
void SoftCanvas::Clear(core::Color color) {
  if (!_pixels) return;
  uint32_t v = Pack(color.WithAlpha(1.f));
  for (int y = 0; y < _height; ++y) std::fill_n(_pixels + (size_t)y * (size_t)_pitch, _width, v);
}

// Intersects the half-open rectangles first, so FillRow always gets a positive count and a start
// inside the clip.
void SoftCanvas::FillRect(IntRect r, core::Color color) {
  if (!_pixels) return;
  int x0 = std::max(r.x, _clip.x), y0 = std::max(r.y, _clip.y);
  int x1 = std::min(r.x + r.w, _clip.x + _clip.w), y1 = std::min(r.y + r.h, _clip.y + _clip.h);
  if (x1 <= x0 || y1 <= y0) return;
  uint32_t s = Pack(color);
  if ((s >> 24) == 0) return;
  for (int y = y0; y < y1; ++y) FillRow(_pixels + (size_t)y * (size_t)_pitch + (size_t)x0, x1 - x0, s);
}

// Draws at one target pixel per source pixel. The rows of src must lie inside the image, since sy
// is used without a check; the columns are narrowed to the row's visible range.
void SoftCanvas::Blit(const SoftImage& img, PixelRect src, int x, int y, Tint tint) {
  if (!_pixels || tint.a == 0) return;
  bool copy = img.Opaque() && tint.Identity();
  int y0 = std::max(y, _clip.y), y1 = std::min(y + src.height, _clip.y + _clip.h);
  for (int ty = y0; ty < y1; ++ty) {
    int sy = src.y + (ty - y);
    // Visible part of this source row, in target columns.
    int sx0 = std::max(src.x, img.RowStart(sy)), sx1 = std::min(src.x + src.width, img.RowEnd(sy));
    // With src.x = 10, x = 100 and visible columns 14 to 24, sx0 and sx1 are 14 and 25, so the
    // target runs from 104 up to 115. The source pointer below then starts at 10 + (104 - 100) =
    // 14, and clipping on the left moves both starts together.
    int tx0 = std::max(x + (sx0 - src.x), _clip.x), tx1 = std::min(x + (sx1 - src.x), _clip.x + _clip.w);
    if (tx1 <= tx0) continue;
    uint32_t* dst = _pixels + (size_t)ty * (size_t)_pitch + (size_t)tx0;
    const uint32_t* s = img.Row(sy) + (src.x + (tx0 - x));
    if (copy)
      std::memcpy(dst, s, (size_t)(tx1 - tx0) * 4u);
    else
      BlendRow(dst, s, tx1 - tx0, tint);
  }
}

// Nearest-pixel scaling: each target pixel takes the source pixel under its centre. src must be at
// least one pixel wide and high, because the clamps below need an upper bound that is not under
// zero.
void SoftCanvas::BlitScaled(const SoftImage& img, PixelRect src, float x, float y, float w, float h,
                            Tint tint) {
  if (!_pixels || tint.a == 0 || w <= 0.f || h <= 0.f) return;
  const int left = Mathf::RoundToInt(x);
  // Both edges are rounded on their own instead of rounding the width, so two drawings that share
  // an edge meet there without a gap or overlap.
  int x0 = std::max(left, _clip.x), x1 = std::min(Mathf::RoundToInt(x + w), _clip.x + _clip.w);
  int y0 = std::max(Mathf::RoundToInt(y), _clip.y),
      y1 = std::min(Mathf::RoundToInt(y + h), _clip.y + _clip.h);
  if (x1 <= x0 || y1 <= y0) return;
  float kx = (float)src.width / w, ky = (float)src.height / h;
  // Source columns step in 16.16 fixed point from the centre of the drawing's first column, wherever the clip
  // starts, so a clipped drawing shows the very pixels of an unclipped one.
  int64_t step = (int64_t)Mathf::SaturateToInt64((double)kx * 65536.0);
  // For 4 source columns drawn 8 wide at x = 10, step is 32768 and the first column starts at
  // 16384, so targets 10, 11 and 12 read sources 0, 0 and 1. If the clip starts at 12, first
  // becomes 16384 + 2 * 32768 = 81920, which again reads source 1.
  int64_t first = (int64_t)Mathf::SaturateToInt64(((double)left + 0.5 - (double)x) * (double)kx * 65536.0) +
                  ((int64_t)x0 - left) * step;
  int64_t maxCol = (int64_t)(src.width - 1);
  bool identity = tint.Identity();
  for (int ty = y0; ty < y1; ++ty) {
    int sy = src.y + std::clamp(Mathf::FloorToInt(((float)ty + 0.5f - y) * ky), 0, src.height - 1);
    const uint32_t* row = img.Row(sy) + src.x;
    uint32_t* dst = _pixels + (size_t)ty * (size_t)_pitch;
    int64_t fx = first;
    for (int tx = x0; tx < x1; ++tx, fx += step) {
      // Rounded edges and the rounded step can put a sample just outside the source; the clamp
      // then repeats the border pixel instead of reading a neighbour of src.
      uint32_t s = row[std::clamp(fx >> 16, (int64_t)0, maxCol)];
      if (!identity) s = Modulate(s, tint);
      if ((s >> 24) == 0) continue;
      dst[tx] = (s >> 24) == 255 ? s : Over(s, dst[tx]);
    }
  }
}

namespace {

// The premultiplied pixel of coverage c in the tint (what a white glyph pixel of alpha c modulated by the
// tint gives).
inline uint32_t Covered(uint32_t c, Tint t) {
  return (Div255(c * t.a) << 24) | (Div255(c * t.r) << 16) | (Div255(c * t.g) << 8) | Div255(c * t.b);
}

// Single-pixel form of the coverage blend. `full` must be Covered(255, t), worked out once by the
// caller so that solid glyph interiors skip the four divisions.
inline void PutCovered(uint32_t* dst, uint32_t c, Tint t, uint32_t full) {
  if (c == 0) return;
  uint32_t s = c == 255 ? full : Covered(c, t);
  if ((s >> 24) == 0) return;
  *dst = (s >> 24) == 255 ? s : Over(s, *dst);
}

}  // namespace

// The mask holds one byte per pixel, and stride is its row length in bytes. src must lie within
// the mask, as only the target side is clipped.
void SoftCanvas::BlitCoverage(const uint8_t* coverage, int stride, PixelRect src, int x, int y, Tint tint) {
  if (!_pixels || tint.a == 0) return;
  const uint32_t full = Covered(255, tint);
  int y0 = std::max(y, _clip.y), y1 = std::min(y + src.height, _clip.y + _clip.h);
  int x0 = std::max(x, _clip.x), x1 = std::min(x + src.width, _clip.x + _clip.w);
  if (x1 <= x0) return;
  const bool vectors = soft::VectorPaths();
#if defined(KELVORIN_CANVAS_AVX2)
  const bool avx2 = soft::Avx2Paths(), avx512 = soft::Avx512Paths();
#endif
  for (int ty = y0; ty < y1; ++ty) {
    // Starts at the first unclipped column, so from here on row[i] and dst[i] belong together.
    const uint8_t* row = coverage + (size_t)(src.y + ty - y) * (size_t)stride + (size_t)(src.x + x0 - x);
    uint32_t* dst = _pixels + (size_t)ty * (size_t)_pitch + (size_t)x0;
    int n = x1 - x0, i = 0;
#if defined(KELVORIN_CANVAS_AVX2)
    if (avx512) {
      CoverageRowAvx512(dst, row, n, tint);
      continue;
    }
    if (avx2) i = CoverageRowAvx2(dst, row, n, tint);
#endif
#if defined(__SSE2__)
    // Four pixels at a time, with the same arithmetic as Covered and Over.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_set_epi16((short)tint.a, (short)tint.r, (short)tint.g, (short)tint.b,
                                         (short)tint.a, (short)tint.r, (short)tint.g, (short)tint.b);
    const __m128i alphaMask = _mm_set1_epi32((int)0xFF000000u);
    for (; vectors && i + 4 <= n; i += 4) {
      int32_t four;
      std::memcpy(&four, row + i, 4);
      if (four == 0) continue;
      __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
      // The coverages, widened to 16 bits, are doubled here and doubled again by the unpacks
      // below, so c0 c1 c2 c3 becomes four lanes of c0, four of c1 and so on. Each pixel's four
      // lanes then meet the tint's b, g, r, a.
      c = _mm_unpacklo_epi16(c, c);
      __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi32(c, c), tint16));
      __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi32(c, c), tint16));
      __m128i px = _mm_packus_epi16(lo, hi);
      __m128i a = _mm_and_si128(px, alphaMask);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
        _mm_storeu_si128((__m128i*)(dst + i), px);
        continue;
      }
      // Transparent results keep the target, as the single-pixel path does.
      __m128i d = _mm_loadu_si128((const __m128i*)(dst + i));
      __m128i keep = _mm_cmpeq_epi32(a, _mm_setzero_si128());
      __m128i blended = Over4(px, d);
      _mm_storeu_si128((__m128i*)(dst + i),
                       _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, blended)));
    }
#endif
    for (; i < n; ++i) PutCovered(dst + i, row[i], tint, full);
  }
}

// Combines the sampling of BlitScaled with the blending of PutCovered. The stepping must stay the
// same as there if masks and images drawn to the same rectangle are to line up.
void SoftCanvas::BlitCoverageScaled(const uint8_t* coverage, int stride, PixelRect src, float x, float y,
                                    float w, float h, Tint tint) {
  if (!_pixels || tint.a == 0 || w <= 0.f || h <= 0.f) return;
  const int left = Mathf::RoundToInt(x);
  int x0 = std::max(left, _clip.x), x1 = std::min(Mathf::RoundToInt(x + w), _clip.x + _clip.w);
  int y0 = std::max(Mathf::RoundToInt(y), _clip.y),
      y1 = std::min(Mathf::RoundToInt(y + h), _clip.y + _clip.h);
  if (x1 <= x0 || y1 <= y0) return;
  const uint32_t full = Covered(255, tint);
  float kx = (float)src.width / w, ky = (float)src.height / h;
  // As BlitScaled: source columns step in 16.16 fixed point from the drawing's first column's centre.
  int64_t step = (int64_t)Mathf::SaturateToInt64((double)kx * 65536.0);
  int64_t first = (int64_t)Mathf::SaturateToInt64(((double)left + 0.5 - (double)x) * (double)kx * 65536.0) +
                  ((int64_t)x0 - left) * step;
  int64_t maxCol = (int64_t)(src.width - 1);
  for (int ty = y0; ty < y1; ++ty) {
    int sy = src.y + std::clamp(Mathf::FloorToInt(((float)ty + 0.5f - y) * ky), 0, src.height - 1);
    const uint8_t* row = coverage + (size_t)sy * (size_t)stride + (size_t)src.x;
    uint32_t* dst = _pixels + (size_t)ty * (size_t)_pitch;
    int64_t fx = first;
    for (int tx = x0; tx < x1; ++tx, fx += step)
      PutCovered(dst + tx, row[std::clamp(fx >> 16, (int64_t)0, maxCol)], tint, full);
  }
}

// Draws the part of an image that lies within a sector. The centre is in target coordinates, not
// relative to the image, and a negative sweep runs the other way round from startDeg.
void SoftCanvas::BlitRadial(const SoftImage& img, int x, int y, Tint tint, core::Vec2 centre, float startDeg,
                            float sweepDeg) {
  if (!_pixels || tint.a == 0) return;
  int x0 = std::max(x, _clip.x), x1 = std::min(x + img.Width(), _clip.x + _clip.w);
  int y0 = std::max(y, _clip.y), y1 = std::min(y + img.Height(), _clip.y + _clip.h);
  float dir = sweepDeg < 0.f ? -1.f : 1.f;
  float sweep = std::fabs(sweepDeg);
  for (int ty = y0; ty < y1; ++ty) {
    const uint32_t* row = img.Row(ty - y);
    uint32_t* dst = _pixels + (size_t)ty * (size_t)_pitch;
    for (int tx = x0; tx < x1; ++tx) {
      // The vertical difference is flipped because rows grow downwards: 0 degrees points right and
      // 90 points up. The test uses pixel centres.
      float ang = Mathf::Atan2(centre.y - ((float)ty + 0.5f), ((float)tx + 0.5f) - centre.x) * Mathf::Rad2Deg;
      // Measures how far the pixel lies from the start in the direction of the sweep. With start
      // 90 and sweep -90, a pixel to the right gives (0 - 90) * -1 = 90 and is drawn, while one to
      // the left gives -90, wrapped to 270, and is skipped. A sweep of 360 or more draws
      // everything.
      if (Mathf::Repeat((ang - startDeg) * dir, 360.f) > sweep) continue;
      uint32_t s = Modulate(row[tx - x], tint);
      if ((s >> 24) == 0) continue;
      dst[tx] = (s >> 24) == 255 ? s : Over(s, dst[tx]);
    }
  }
}

}  // namespace kelvorin::platform::render

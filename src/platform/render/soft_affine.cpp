// The software compositor's resampling blit: turned and mirrored sprites drawn straight into the frame.

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.hpp"
#include "platform/render/soft_canvas.hpp"
#include "platform/render/soft_pixels.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KELVORIN_AFFINE_AVX2 1
#endif

namespace kelvorin::platform::render {

namespace Mathf = core::Mathf;

namespace {

/// One row of the blit: target pixels [tx0, tx1) of `dst`, whose samples start at (u, v) in 16.16 fixed
/// point relative to the centre of the region's first pixel and step by (du, dv) a pixel.
struct Row {
  uint32_t* dst;
  int tx0, tx1;
  int64_t u, v;
};

struct Source {
  const uint32_t* base;  // the region's first pixel
  int stride;
  int width, height;  // of the region
};

inline uint32_t Tap(const Source& s, int col, int row) {
  if ((unsigned)col >= (unsigned)s.width || (unsigned)row >= (unsigned)s.height) return 0;
  return s.base[(size_t)row * (size_t)s.stride + (size_t)col];
}

inline void BlendOne(uint32_t* dst, const Source& s, int64_t u, int64_t v, Tint tint, bool identity) {
  int col = (int)(u >> 16), row = (int)(v >> 16);
  int fx = (int)((u >> 9) & 127), fy = (int)((v >> 9) & 127);
  uint32_t p00 = Tap(s, col, row), p10 = Tap(s, col + 1, row);
  uint32_t p01 = Tap(s, col, row + 1), p11 = Tap(s, col + 1, row + 1);
  if (((p00 | p10 | p01 | p11) >> 24) == 0) return;
  uint32_t c = soft::Bilinear7(p00, p10, p01, p11, fx, fy);
  if (!identity) c = soft::Modulate(c, tint);
  if ((c >> 24) == 0) return;
  *dst = (c >> 24) == 255 ? c : soft::Over(c, *dst);
}

void RowScalar(const Row& r, const Source& s, int64_t du, int64_t dv, Tint tint) {
  bool identity = tint.Identity();
  int64_t u = r.u, v = r.v;
  for (int tx = r.tx0; tx < r.tx1; ++tx, u += du, v += dv) BlendOne(r.dst + tx, s, u, v, tint, identity);
}

#if defined(KELVORIN_AFFINE_AVX2)
// Eight pixels at a time: the four neighbours gathered, mixed in 16-bit lanes with the same arithmetic as
// soft::Bilinear7, Modulate and Over.
__attribute__((target("avx2"))) inline __m256i Lerp7x16(__m256i a, __m256i b, __m256i f) {
  return _mm256_add_epi16(a, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), f), 7));
}

__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i v) {
  v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

/// The four neighbours of eight samples, each lane a sample in order.
struct Taps {
  __m256i p00, p10, p01, p11;
};

// Every tap of the live lanes inside the region: each sample's two pairs of neighbours are read as two 64-bit
// loads, which beats gathering them four times over. Missing lanes of a partial group repeat lane 0 and are
// cleared.
__attribute__((target("avx2"))) inline Taps LoadInside(const Source& s, __m256i idx, int count,
                                                       __m256i live) {
  alignas(32) int at[8];
  _mm256_store_si256((__m256i*)at, idx);
  for (int k = count; k < 8; ++k) at[k] = at[0];
  const int* base = (const int*)s.base;
  const int* below = base + s.stride;
  auto pairs = [&](const int* from, int a, int b) {
    __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64((const __m128i*)(from + at[a])));
    return _mm_castpd_si128(_mm_loadh_pd(lo, (const double*)(from + at[b])));
  };
  // [p00 p10 of lane a, p00 p10 of lane b] for the lanes 0 1 | 4 5 and 2 3 | 6 7, split into the left and
  // right neighbours of every lane in order.
  __m256 topA = _mm256_castsi256_ps(_mm256_set_m128i(pairs(base, 4, 5), pairs(base, 0, 1)));
  __m256 topB = _mm256_castsi256_ps(_mm256_set_m128i(pairs(base, 6, 7), pairs(base, 2, 3)));
  __m256 botA = _mm256_castsi256_ps(_mm256_set_m128i(pairs(below, 4, 5), pairs(below, 0, 1)));
  __m256 botB = _mm256_castsi256_ps(_mm256_set_m128i(pairs(below, 6, 7), pairs(below, 2, 3)));
  Taps t{_mm256_castps_si256(_mm256_shuffle_ps(topA, topB, _MM_SHUFFLE(2, 0, 2, 0))),
         _mm256_castps_si256(_mm256_shuffle_ps(topA, topB, _MM_SHUFFLE(3, 1, 3, 1))),
         _mm256_castps_si256(_mm256_shuffle_ps(botA, botB, _MM_SHUFFLE(2, 0, 2, 0))),
         _mm256_castps_si256(_mm256_shuffle_ps(botA, botB, _MM_SHUFFLE(3, 1, 3, 1)))};
  if (count < 8) {
    t.p00 = _mm256_and_si256(t.p00, live);
    t.p10 = _mm256_and_si256(t.p10, live);
    t.p01 = _mm256_and_si256(t.p01, live);
    t.p11 = _mm256_and_si256(t.p11, live);
  }
  return t;
}

// Near the region's edges: taps outside it read as transparent, masked out of the gathers (their addresses
// are formed but never read).
__attribute__((target("avx2"), noinline)) Taps GatherAtEdge(const Source& s, __m256i col, __m256i row,
                                                            __m256i idx, __m256i live) {
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  const __m256i width = _mm256_set1_epi32(s.width), height = _mm256_set1_epi32(s.height);
  const int* base = (const int*)s.base;
  __m256i col1 = _mm256_add_epi32(col, one), row1 = _mm256_add_epi32(row, one);
  __m256i colIn = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, col), _mm256_cmpgt_epi32(width, col));
  __m256i col1In = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, col1), _mm256_cmpgt_epi32(width, col1));
  __m256i rowIn = _mm256_and_si256(
      live, _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, row), _mm256_cmpgt_epi32(height, row)));
  __m256i row1In = _mm256_and_si256(
      live, _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, row1), _mm256_cmpgt_epi32(height, row1)));
  return {_mm256_mask_i32gather_epi32(zero, base, idx, _mm256_and_si256(colIn, rowIn), 4),
          _mm256_mask_i32gather_epi32(zero, base + 1, idx, _mm256_and_si256(col1In, rowIn), 4),
          _mm256_mask_i32gather_epi32(zero, base + s.stride, idx, _mm256_and_si256(colIn, row1In), 4),
          _mm256_mask_i32gather_epi32(zero, base + s.stride + 1, idx, _mm256_and_si256(col1In, row1In), 4)};
}

/// a / b rounded down, for b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

// Narrows [n0, n1) to the steps n where lo <= start + n · step < hi.
inline void LimitSteps(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& n0, int64_t& n1) {
  if (step == 0) {
    if (start < lo || start >= hi) n1 = n0;
    return;
  }
  if (step > 0) {
    n0 = std::max(n0, -FloorDiv(start - lo, step));
    n1 = std::min(n1, -FloorDiv(start - hi, step));
  } else {
    n0 = std::max(n0, FloorDiv(start - hi, -step) + 1);
    n1 = std::min(n1, FloorDiv(start - lo, -step) + 1);
  }
}

__attribute__((target("avx2"))) void RowAvx2(const Row& r, const Source& s, int64_t du, int64_t dv,
                                             Tint tint) {
  bool identity = tint.Identity();
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i stride = _mm256_set1_epi32(s.stride);
  const __m256i seven = _mm256_set1_epi32(127);
  const __m256i tint16 = _mm256_setr_epi16((short)tint.b, (short)tint.g, (short)tint.r, (short)tint.a,
                                           (short)tint.b, (short)tint.g, (short)tint.r, (short)tint.a,
                                           (short)tint.b, (short)tint.g, (short)tint.r, (short)tint.a,
                                           (short)tint.b, (short)tint.g, (short)tint.r, (short)tint.a);
  const __m256i ones = _mm256_set1_epi16(255);
  const __m256i alphaMask = _mm256_set1_epi32((int)0xFF000000u);
  // The pixels of the row whose four taps all lie inside the region: columns and rows 0 to size − 2.
  int64_t in0 = 0, in1 = r.tx1 - r.tx0;
  LimitSteps(r.u, du, 0, (int64_t)(s.width - 1) << 16, in0, in1);
  LimitSteps(r.v, dv, 0, (int64_t)(s.height - 1) << 16, in0, in1);
  // Coordinates stay within 32 bits here: a region is at most a few thousand pixels, so u and v (16.16) of
  // any sample inside the span fit, and the span only holds samples within a pixel of the region.
  // The last group of a row may be partial: its missing lanes read nothing and write nothing.
  __m256i uu =
      _mm256_add_epi32(_mm256_set1_epi32((int)r.u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32((int)du)));
  __m256i vv =
      _mm256_add_epi32(_mm256_set1_epi32((int)r.v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32((int)dv)));
  const __m256i stepU = _mm256_set1_epi32((int)(8 * du)), stepV = _mm256_set1_epi32((int)(8 * dv));
  for (int tx = r.tx0; tx < r.tx1;
       tx += 8, uu = _mm256_add_epi32(uu, stepU), vv = _mm256_add_epi32(vv, stepV)) {
    const int count = std::min(8, r.tx1 - tx);
    const __m256i live =
        count == 8 ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
    __m256i col = _mm256_srai_epi32(uu, 16), row = _mm256_srai_epi32(vv, 16);
    __m256i idx = _mm256_add_epi32(_mm256_mullo_epi32(row, stride), col);
    const int64_t n = tx - r.tx0;
    Taps t =
        n >= in0 && n + count <= in1 ? LoadInside(s, idx, count, live) : GatherAtEdge(s, col, row, idx, live);
    __m256i any = _mm256_and_si256(
        _mm256_or_si256(_mm256_or_si256(t.p00, t.p10), _mm256_or_si256(t.p01, t.p11)), alphaMask);
    if (_mm256_testz_si256(any, any)) continue;  // a transparent margin
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(uu, 9), seven);
    __m256i fy = _mm256_and_si256(_mm256_srli_epi32(vv, 9), seven);
    fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
    fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
    __m256i fxLo = _mm256_unpacklo_epi32(fx, fx), fxHi = _mm256_unpackhi_epi32(fx, fx);
    __m256i fyLo = _mm256_unpacklo_epi32(fy, fy), fyHi = _mm256_unpackhi_epi32(fy, fy);
    __m256i lo =
        Lerp7x16(Lerp7x16(_mm256_unpacklo_epi8(t.p00, zero), _mm256_unpacklo_epi8(t.p10, zero), fxLo),
                 Lerp7x16(_mm256_unpacklo_epi8(t.p01, zero), _mm256_unpacklo_epi8(t.p11, zero), fxLo), fyLo);
    __m256i hi =
        Lerp7x16(Lerp7x16(_mm256_unpackhi_epi8(t.p00, zero), _mm256_unpackhi_epi8(t.p10, zero), fxHi),
                 Lerp7x16(_mm256_unpackhi_epi8(t.p01, zero), _mm256_unpackhi_epi8(t.p11, zero), fxHi), fyHi);
    if (!identity) {
      lo = Div255x16(_mm256_mullo_epi16(lo, tint16));
      hi = Div255x16(_mm256_mullo_epi16(hi, tint16));
    }
    __m256i c = _mm256_packus_epi16(lo, hi);
    __m256i a = _mm256_and_si256(c, alphaMask);
    if (_mm256_testz_si256(a, a)) continue;
    __m256i* out = (__m256i*)(r.dst + tx);
    if (count == 8 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
      _mm256_storeu_si256(out, c);
      continue;
    }
    // Over, where the source is not opaque: d · (255 − source alpha) / 255 added with saturation.
    __m256i d = count == 8 ? _mm256_loadu_si256(out) : _mm256_maskload_epi32((const int*)out, live);
    __m256i sLo = _mm256_unpacklo_epi8(c, zero), sHi = _mm256_unpackhi_epi8(c, zero);
    __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
    __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
    __m256i dLo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(ones, aLo)));
    __m256i dHi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(ones, aHi)));
    __m256i blended = _mm256_adds_epu8(c, _mm256_packus_epi16(dLo, dHi));
    // Fully transparent results leave the target as it is (as the scalar path does).
    __m256i keep = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    __m256i result = _mm256_blendv_epi8(blended, d, keep);
    if (count == 8)
      _mm256_storeu_si256(out, result);
    else
      _mm256_maskstore_epi32((int*)out, live, result);
  }
}

// GCC 12's AVX-512 shifts, unpacks and broadcasts start their result from an undefined vector, which it then
// reports as used uninitialised; every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Sixteen pixels at a time (AVX-512), for the part of a row where every tap lies inside the region, in whole
// groups: the same loads and arithmetic as the eight-pixel path, twice as wide.
#define KELVORIN_AVX512_TARGET "avx512f,avx512bw,avx512vl,avx2"

__attribute__((target(KELVORIN_AVX512_TARGET))) inline __m512i Lerp7x32(__m512i a, __m512i b, __m512i f) {
  return _mm512_add_epi16(a, _mm512_srai_epi16(_mm512_mullo_epi16(_mm512_sub_epi16(b, a), f), 7));
}

__attribute__((target(KELVORIN_AVX512_TARGET))) inline __m512i Div255x32(__m512i v) {
  v = _mm512_add_epi16(v, _mm512_set1_epi16(128));
  return _mm512_srli_epi16(_mm512_add_epi16(v, _mm512_srli_epi16(v, 8)), 8);
}

inline __m128i Pairs2(const int* from, const int* at, int a, int b) {
  __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64((const __m128i*)(from + at[a])));
  return _mm_castpd_si128(_mm_loadh_pd(lo, (const double*)(from + at[b])));
}

// The neighbour pairs of the lanes a, a + 1 | a + 4, a + 5 | a + 8, a + 9 | a + 12, a + 13.
__attribute__((target(KELVORIN_AVX512_TARGET))) inline __m512 Pairs16(const int* from, const int* at, int a) {
  __m512i z = _mm512_castsi128_si512(Pairs2(from, at, a, a + 1));
  z = _mm512_inserti32x4(z, Pairs2(from, at, a + 4, a + 5), 1);
  z = _mm512_inserti32x4(z, Pairs2(from, at, a + 8, a + 9), 2);
  return _mm512_castsi512_ps(_mm512_inserti32x4(z, Pairs2(from, at, a + 12, a + 13), 3));
}

__attribute__((target(KELVORIN_AVX512_TARGET))) void InsideAvx512(uint32_t* dst, int tx, int groups,
                                                                  int64_t u, int64_t v, const Source& s,
                                                                  int64_t du, int64_t dv, Tint tint) {
  const bool identity = tint.Identity();
  const __m512i zero = _mm512_setzero_si512();
  const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i stride = _mm512_set1_epi32(s.stride);
  const __m512i seven = _mm512_set1_epi32(127);
  const __m512i tint16 =
      _mm512_broadcast_i32x4(_mm_setr_epi16((short)tint.b, (short)tint.g, (short)tint.r, (short)tint.a,
                                            (short)tint.b, (short)tint.g, (short)tint.r, (short)tint.a));
  const __m512i ones = _mm512_set1_epi16(255);
  const __m512i alphaMask = _mm512_set1_epi32((int)0xFF000000u);
  __m512i uu =
      _mm512_add_epi32(_mm512_set1_epi32((int)u), _mm512_mullo_epi32(lanes, _mm512_set1_epi32((int)du)));
  __m512i vv =
      _mm512_add_epi32(_mm512_set1_epi32((int)v), _mm512_mullo_epi32(lanes, _mm512_set1_epi32((int)dv)));
  const __m512i stepU = _mm512_set1_epi32((int)(16 * du)), stepV = _mm512_set1_epi32((int)(16 * dv));
  const int* base = (const int*)s.base;
  const int* below = base + s.stride;
  for (int g = 0; g < groups;
       ++g, tx += 16, uu = _mm512_add_epi32(uu, stepU), vv = _mm512_add_epi32(vv, stepV)) {
    __m512i idx =
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vv, 16), stride), _mm512_srai_epi32(uu, 16));
    alignas(64) int at[16];
    _mm512_store_si512((__m512i*)at, idx);
    __m512 topA = Pairs16(base, at, 0), topB = Pairs16(base, at, 2);
    __m512 botA = Pairs16(below, at, 0), botB = Pairs16(below, at, 2);
    __m512i p00 = _mm512_castps_si512(_mm512_shuffle_ps(topA, topB, _MM_SHUFFLE(2, 0, 2, 0)));
    __m512i p10 = _mm512_castps_si512(_mm512_shuffle_ps(topA, topB, _MM_SHUFFLE(3, 1, 3, 1)));
    __m512i p01 = _mm512_castps_si512(_mm512_shuffle_ps(botA, botB, _MM_SHUFFLE(2, 0, 2, 0)));
    __m512i p11 = _mm512_castps_si512(_mm512_shuffle_ps(botA, botB, _MM_SHUFFLE(3, 1, 3, 1)));
    __m512i any =
        _mm512_and_si512(_mm512_or_si512(_mm512_or_si512(p00, p10), _mm512_or_si512(p01, p11)), alphaMask);
    if (_mm512_test_epi32_mask(any, any) == 0) continue;  // a transparent margin
    __m512i fx = _mm512_and_si512(_mm512_srli_epi32(uu, 9), seven);
    __m512i fy = _mm512_and_si512(_mm512_srli_epi32(vv, 9), seven);
    fx = _mm512_or_si512(fx, _mm512_slli_epi32(fx, 16));
    fy = _mm512_or_si512(fy, _mm512_slli_epi32(fy, 16));
    __m512i fxLo = _mm512_unpacklo_epi32(fx, fx), fxHi = _mm512_unpackhi_epi32(fx, fx);
    __m512i fyLo = _mm512_unpacklo_epi32(fy, fy), fyHi = _mm512_unpackhi_epi32(fy, fy);
    __m512i lo =
        Lerp7x32(Lerp7x32(_mm512_unpacklo_epi8(p00, zero), _mm512_unpacklo_epi8(p10, zero), fxLo),
                 Lerp7x32(_mm512_unpacklo_epi8(p01, zero), _mm512_unpacklo_epi8(p11, zero), fxLo), fyLo);
    __m512i hi =
        Lerp7x32(Lerp7x32(_mm512_unpackhi_epi8(p00, zero), _mm512_unpackhi_epi8(p10, zero), fxHi),
                 Lerp7x32(_mm512_unpackhi_epi8(p01, zero), _mm512_unpackhi_epi8(p11, zero), fxHi), fyHi);
    if (!identity) {
      lo = Div255x32(_mm512_mullo_epi16(lo, tint16));
      hi = Div255x32(_mm512_mullo_epi16(hi, tint16));
    }
    __m512i c = _mm512_packus_epi16(lo, hi);
    __m512i a = _mm512_and_si512(c, alphaMask);
    const __mmask16 visible = _mm512_test_epi32_mask(a, a);
    if (visible == 0) continue;
    uint32_t* out = dst + tx;
    if (_mm512_cmpeq_epi32_mask(a, alphaMask) == 0xFFFF) {
      _mm512_storeu_si512(out, c);
      continue;
    }
    __m512i d = _mm512_loadu_si512(out);
    __m512i sLo = _mm512_unpacklo_epi8(c, zero), sHi = _mm512_unpackhi_epi8(c, zero);
    __m512i aLo = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sLo, 0xFF), 0xFF);
    __m512i aHi = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sHi, 0xFF), 0xFF);
    __m512i dLo = Div255x32(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), _mm512_sub_epi16(ones, aLo)));
    __m512i dHi = Div255x32(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), _mm512_sub_epi16(ones, aHi)));
    __m512i blended = _mm512_adds_epu8(c, _mm512_packus_epi16(dLo, dHi));
    // Fully transparent results leave the target as it is.
    _mm512_mask_storeu_epi32(out, visible, blended);
  }
}

#pragma GCC diagnostic pop

// A row with the sixteen-pixel groups where they fit, the eight-pixel path before and after them.
__attribute__((target(KELVORIN_AVX512_TARGET))) void RowAvx512(const Row& r, const Source& s, int64_t du,
                                                               int64_t dv, Tint tint) {
  int64_t in0 = 0, in1 = r.tx1 - r.tx0;
  LimitSteps(r.u, du, 0, (int64_t)(s.width - 1) << 16, in0, in1);
  LimitSteps(r.v, dv, 0, (int64_t)(s.height - 1) << 16, in0, in1);
  const int64_t groups = in1 > in0 ? (in1 - in0) / 16 : 0;
  if (groups == 0) {
    RowAvx2(r, s, du, dv, tint);
    return;
  }
  const int from = r.tx0 + (int)in0, to = from + (int)groups * 16;
  if (from > r.tx0) RowAvx2({r.dst, r.tx0, from, r.u, r.v}, s, du, dv, tint);
  InsideAvx512(r.dst, from, (int)groups, r.u + in0 * du, r.v + in0 * dv, s, du, dv, tint);
  const int64_t done = to - r.tx0;
  if (to < r.tx1) RowAvx2({r.dst, to, r.tx1, r.u + done * du, r.v + done * dv}, s, du, dv, tint);
}
#endif

bool g_vectorPaths = true;
int g_widestPaths = 16;  // pixels at a time

// The interval of x (a real) where lo < a + x·d < hi, intersected into [x0, x1].
// `inv` is 1 / d, worked out once for every row.
inline void LimitSpan(double a, double d, double inv, double lo, double hi, double& x0, double& x1) {
  if (std::fabs(d) < 1e-12) {
    if (a <= lo || a >= hi) x1 = x0 - 1.0;
    return;
  }
  double p = (lo - a) * inv, q = (hi - a) * inv;
  if (p > q) std::swap(p, q);
  x0 = std::max(x0, p);
  x1 = std::min(x1, q);
}

inline int64_t Fixed(double v) {
  const double x = v * 65536.0;
  // Rounded to the nearest, ties to even, as nearbyint does in the default rounding mode: below 2^51 adding
  // and taking away 1.5 · 2^52 leaves the integer nearest (without a call, as this runs for every row).
  if (std::fabs(x) < 2251799813685248.0) return (int64_t)((x + 6755399441055744.0) - 6755399441055744.0);
  return (int64_t)Mathf::SaturateToInt64(std::nearbyint(x));
}

// The interval of x (a real) where the point (u, v) + x·(du, dv) lies within `radius` of (cu, cv),
// intersected into [x0, x1] (empty: x1 < x0).
inline void LimitToDisc(double u, double v, double du, double dv, double cu, double cv, double radius,
                        double& x0, double& x1) {
  const double a = du * du + dv * dv, inv = 1.0 / a;
  const double pu = u - cu, pv = v - cv;
  if (a < 1e-18) {
    if (pu * pu + pv * pv > radius * radius) x1 = x0 - 1.0;
    return;
  }
  const double b = pu * du + pv * dv, c = pu * pu + pv * pv - radius * radius;
  const double disc = b * b - a * c;
  if (disc < 0.0) {
    x1 = x0 - 1.0;
    return;
  }
  const double root = std::sqrt(disc);
  x0 = std::max(x0, (-b - root) * inv);
  x1 = std::min(x1, (-b + root) * inv);
}

}  // namespace

namespace soft {

bool VectorPaths() {
  return g_vectorPaths;
}

bool Avx512Paths() {
#if defined(KELVORIN_AFFINE_AVX2)
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl");
  return g_vectorPaths && g_widestPaths >= 16 && has;
#else
  return false;
#endif
}

bool Avx2Paths() {
#if defined(KELVORIN_AFFINE_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");
  return g_vectorPaths && g_widestPaths >= 8 && has;
#else
  return false;
#endif
}

}  // namespace soft

void SoftCanvas::SetVectorPaths(bool allowed) {
  g_vectorPaths = allowed;
}

void SoftCanvas::LimitVectorWidth(int pixels) {
  g_widestPaths = pixels;
}

void SoftCanvas::BlitAffine(const SoftImage& img, PixelRect src, const AffineMap& map, IntRect bounds,
                            Tint tint) {
  if (!_pixels || tint.a == 0 || src.width <= 0 || src.height <= 0) return;
  int bx0 = std::max(bounds.x, _clip.x), bx1 = std::min(bounds.x + bounds.w, _clip.x + _clip.w);
  int by0 = std::max(bounds.y, _clip.y), by1 = std::min(bounds.y + bounds.h, _clip.y + _clip.h);
  if (bx1 <= bx0 || by1 <= by0) return;
  Source source{img.Row(src.y) + src.x, img.Width(), src.width, src.height};
  // Sample positions relative to the centre of the region's first pixel.
  const double ox = map.originX - (double)src.x - 0.5, oy = map.originY - (double)src.y - 0.5;
  const int64_t du = Fixed(map.dxX), dv = Fixed(map.dxY);
  const double invX = 1.0 / map.dxX, invY = 1.0 / map.dxY;
  // A whole picture whose ink lies within a disc (a ball) is sampled only where bilinear taps can reach the
  // disc: beyond its radius and a margin of two pixels every tap is transparent and nothing would be drawn.
  const bool disc = src.x == 0 && src.y == 0 && src.width == img.Width() && src.height == img.Height();
  const double discU = (double)src.width * 0.5 - 0.5, discV = (double)src.height * 0.5 - 0.5;
  const double discRadius = img.VisibleRadius() + 2.0;
#if defined(KELVORIN_AFFINE_AVX2)
  const bool avx2 = soft::Avx2Paths(), avx512 = soft::Avx512Paths();
#endif
  for (int ty = by0; ty < by1; ++ty) {
    double y = (double)ty + 0.5;
    // The sample of target column 0 (its centre), then the columns whose sample lies within a pixel of the
    // region, where bilinear taps can reach it. The row's samples step from its first such column within
    // `bounds` whatever the clip, so a clipped blit draws the very pixels of an unclipped one.
    double u0 = ox + 0.5 * map.dxX + y * map.dyX, v0 = oy + 0.5 * map.dxY + y * map.dyY;
    double lo = (double)bounds.x, hi = (double)bounds.x + (double)bounds.w - 1.0;
    LimitSpan(u0, map.dxX, invX, -1.0, (double)src.width, lo, hi);
    LimitSpan(v0, map.dxY, invY, -1.0, (double)src.height, lo, hi);
    if (hi < lo) continue;
    // lo and hi lie within the bounds' columns here.
    const int start = std::max(bounds.x, Mathf::SaturateToInt(std::floor(lo)));
    int tx0 = std::max(bx0, start), tx1 = std::min(bx1, Mathf::SaturateToInt(std::ceil(hi)) + 1);
    if (disc) {
      // The samples of the columns kept are stepped from the same start, so they are those drawn without it.
      double dlo = lo, dhi = hi;
      LimitToDisc(u0, v0, map.dxX, map.dxY, discU, discV, discRadius, dlo, dhi);
      if (dhi < dlo) continue;
      tx0 = std::max(tx0, Mathf::SaturateToInt(std::floor(dlo)));
      tx1 = std::min(tx1, Mathf::SaturateToInt(std::ceil(dhi)) + 1);
    }
    if (tx1 <= tx0) continue;
    int64_t u = Fixed(u0 + (double)start * map.dxX) + (int64_t)(tx0 - start) * du;
    int64_t v = Fixed(v0 + (double)start * map.dxY) + (int64_t)(tx0 - start) * dv;
    Row row{_pixels + (size_t)ty * (size_t)_pitch, tx0, tx1, u, v};
#if defined(KELVORIN_AFFINE_AVX2)
    if (avx512) {
      RowAvx512(row, source, du, dv, tint);
      continue;
    }
    if (avx2) {
      RowAvx2(row, source, du, dv, tint);
      continue;
    }
#endif
    RowScalar(row, source, du, dv, tint);
  }
}

}  // namespace kelvorin::platform::render

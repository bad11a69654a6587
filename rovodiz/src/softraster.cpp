// The software renderer's pixel work: textures, affine maps and the drawing
// of one textured quad, with a row path for whole-pixel, unscaled draws.
#include "softraster.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight-pixel kernels for processors with AVX2, chosen at run time.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SOFT_AVX2 1
#endif

// The paths of a quad and their row and pixel kernels carry no trace frame:
// they run many thousand times a frame, and a quad's frame already names the
// drawing.
namespace {

const int32_t MAX_TEXTURE_SIDE = 4096;
// The kernels' blend mode that writes each sample as it is, alpha and all,
// for softResampleQuad.
const int STORE = 2;
// A translation this close to whole pixels samples texel centres to within
// the 8-bit bilinear weights: the row path gives the same picture.
const double WHOLE_PIXEL_EPSILON = 1.0 / 512.0;

// floor and ceil without a library call, for values well inside the int64
// range (the callers clamp first).
inline double floorFast(double v)
{
    const double t = (double)(int64_t)v;
    return t > v ? t - 1.0 : t;
}

inline double ceilFast(double v)
{
    const double t = (double)(int64_t)v;
    return t < v ? t + 1.0 : t;
}

// std::nearbyint in the default rounding mode (ties to even) without the
// library call, which the row path would make six times a quad: adding 2^52
// leaves no bits below the unit, so the sum itself is rounded.
inline double roundNearest(double v)
{
    const double big = 4503599627370496.0;
    if (!(std::fabs(v) < big))
        return v;
    return v >= 0.0 ? (v + big) - big : (v - big) + big;
}

inline uint32_t mul255(uint32_t v, uint32_t k)
{
    return (v * k + 127) / 255;
}

// The colour of a draw, widened for the pixel loops.
struct Paint {
    uint32_t r, g, b, a;
};

// Linear blend of two pixel words with an 8-bit weight for q; two channels
// per 32-bit lane, no carries between them (each lane stays below 65536).
inline uint32_t lerpPixel(uint32_t p, uint32_t q, uint32_t w)
{
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// One source texel onto one target pixel. MODULATE: the paint is not white
// and opaque; MODE: 0 alpha blending, 1 additive, STORE the texel itself.
template <bool MODULATE, int MODE>
inline void blendPixel(uint32_t* dst, uint32_t src, const Paint& paint)
{
    uint32_t a = src >> 24;
    if (a == 0)
        return;
    uint32_t r = (src >> 16) & 255;
    uint32_t g = (src >> 8) & 255;
    uint32_t b = src & 255;
    if (MODULATE) {
        a = mul255(a, paint.a);
        if (a == 0)
            return;
        r = mul255(r, paint.r);
        g = mul255(g, paint.g);
        b = mul255(b, paint.b);
    }
    if (MODE == STORE) {
        *dst = (a << 24) | (r << 16) | (g << 8) | b;
        return;
    }
    const uint32_t d = *dst;
    const uint32_t dr = (d >> 16) & 255;
    const uint32_t dg = (d >> 8) & 255;
    const uint32_t db = d & 255;
    if (MODE == 0) {
        if (a == 255) {
            *dst = (r << 16) | (g << 8) | b;
            return;
        }
        const uint32_t ia = 255 - a;
        r = (r * a + dr * ia + 127) / 255;
        g = (g * a + dg * ia + 127) / 255;
        b = (b * a + db * ia + 127) / 255;
    } else {
        r = std::min<uint32_t>(255, dr + mul255(r, a));
        g = std::min<uint32_t>(255, dg + mul255(g, a));
        b = std::min<uint32_t>(255, db + mul255(b, a));
    }
    *dst = (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes (two pixels per register, lanes
// blue, green, red, alpha). Every step is the scalar rule's integer
// arithmetic, so both give the same words.

inline __m128i paintVector(const Paint& paint)
{
    return _mm_set_epi16((short)paint.a, (short)paint.r, (short)paint.g, (short)paint.b, (short)paint.a,
                         (short)paint.r, (short)paint.g, (short)paint.b);
}

// floor(t / 255) for 0 <= t <= 65152.
inline __m128i div255(__m128i t)
{
    const __m128i u = _mm_add_epi16(t, _mm_set1_epi16(1));
    return _mm_srli_epi16(_mm_add_epi16(u, _mm_srli_epi16(u, 8)), 8);
}

// (p * (256 - w) + q * w) >> 8 per lane, as (256 p + (q - p) w) >> 8: the
// sum lies in 0..65280, so the 16-bit wrap of the signed product is exact.
inline __m128i lerp16(__m128i p, __m128i q, __m128i w)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(p, 8), _mm_mullo_epi16(_mm_sub_epi16(q, p), w)), 8);
}

template <bool MODULATE, int MODE>
inline __m128i blend2(__m128i s, __m128i d, __m128i k)
{
    const __m128i c127 = _mm_set1_epi16(127);
    if (MODULATE)
        s = div255(_mm_add_epi16(_mm_mullo_epi16(s, k), c127));
    if (MODE == STORE)
        return s;
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (MODE == 0) {
        // s a + d (255 - a) as 255 d + (s - d) a, exact in 16 bits as in lerp16.
        const __m128i d255 = _mm_sub_epi16(_mm_slli_epi16(d, 8), d);
        return div255(_mm_add_epi16(_mm_add_epi16(d255, _mm_mullo_epi16(_mm_sub_epi16(s, d), a)), c127));
    }
    // Up to 510: the final pack saturates to 255.
    return _mm_add_epi16(d, div255(_mm_add_epi16(_mm_mullo_epi16(s, a), c127)));
}

template <bool MODULATE, int MODE>
inline __m128i blend4(__m128i src, __m128i dst, __m128i k)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = blend2<MODULATE, MODE>(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), k);
    const __m128i hi = blend2<MODULATE, MODE>(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), k);
    return _mm_packus_epi16(lo, hi);
}

inline bool allTransparent(__m128i src)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), _mm_setzero_si128())) == 0xffff;
}

inline bool allOpaque(__m128i src)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), _mm_set1_epi32(255))) == 0xffff;
}

// One bilinear sample from its four texels onto one target pixel, in the
// lanes of the four-pixel loops: the single pixels at the ends of spans.
template <bool MODULATE, int MODE>
inline void samplePixel(uint32_t* dst, uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx,
                        uint32_t wy, const Paint& paint)
{
    if (((c00 | c10 | c01 | c11) >> 24) == 0)
        return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i q = _mm_set_epi32((int)c11, (int)c10, (int)c01, (int)c00);
    // Top and bottom, then along v.
    const __m128i h = lerp16(_mm_unpacklo_epi8(q, zero), _mm_unpackhi_epi8(q, zero), _mm_set1_epi16((short)wx));
    const __m128i v = lerp16(h, _mm_unpackhi_epi64(h, h), _mm_set1_epi16((short)wy));
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)*dst), zero);
    *dst = (uint32_t)_mm_cvtsi128_si32(_mm_packus_epi16(blend2<MODULATE, MODE>(v, d, paintVector(paint)), zero));
}

// The 8-bit weights of two pixels, each repeated over its four lanes.
inline __m128i weights2(uint32_t w0, uint32_t w1)
{
    return _mm_set_epi16((short)w1, (short)w1, (short)w1, (short)w1, (short)w0, (short)w0, (short)w0, (short)w0);
}
#endif

#if defined(SOFT_AVX2)
// The 16-bit lane steps of the four-pixel kernels on eight pixels: each
// 128-bit half of a register holds what one SSE2 register holds, for pixels
// 0 to 3 and 4 to 7, so every step is the same integer arithmetic.
#define SOFT_AVX2_FN __attribute__((target("avx2"))) inline

SOFT_AVX2_FN __m256i div255x8(__m256i t)
{
    const __m256i u = _mm256_add_epi16(t, _mm256_set1_epi16(1));
    return _mm256_srli_epi16(_mm256_add_epi16(u, _mm256_srli_epi16(u, 8)), 8);
}

SOFT_AVX2_FN __m256i lerp16x8(__m256i p, __m256i q, __m256i w)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(p, 8), _mm256_mullo_epi16(_mm256_sub_epi16(q, p), w)), 8);
}

template <bool MODULATE, int MODE>
SOFT_AVX2_FN __m256i blend2x8(__m256i s, __m256i d, __m256i k)
{
    const __m256i c127 = _mm256_set1_epi16(127);
    if (MODULATE)
        s = div255x8(_mm256_add_epi16(_mm256_mullo_epi16(s, k), c127));
    if (MODE == STORE)
        return s;
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (MODE == 0) {
        const __m256i d255 = _mm256_sub_epi16(_mm256_slli_epi16(d, 8), d);
        return div255x8(_mm256_add_epi16(_mm256_add_epi16(d255, _mm256_mullo_epi16(_mm256_sub_epi16(s, d), a)), c127));
    }
    return _mm256_add_epi16(d, div255x8(_mm256_add_epi16(_mm256_mullo_epi16(s, a), c127)));
}

bool haveAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

#if defined(__SSE2__)
// The blendRow of up to three pixels, in the same lanes: soft edges make
// many short runs, where the scalar rule would cost more than the lanes.
template <bool MODULATE, int MODE>
inline void blendFew(uint32_t* dst, const uint32_t* src, int32_t step, int32_t n, __m128i k)
{
    const __m128i zero = _mm_setzero_si128();
    if (n >= 2) {
        __m128i s;
        if (step > 0)
            s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        else
            s = _mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src - 1)), _MM_SHUFFLE(3, 2, 0, 1));
        __m128i* out = reinterpret_cast<__m128i*>(dst);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(out), zero);
        _mm_storel_epi64(out, _mm_packus_epi16(blend2<MODULATE, MODE>(_mm_unpacklo_epi8(s, zero), d, k), zero));
        dst += 2;
        src += 2 * step;
        n -= 2;
    }
    if (n > 0) {
        const __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)*src), zero);
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)*dst), zero);
        *dst = (uint32_t)_mm_cvtsi128_si32(_mm_packus_epi16(blend2<MODULATE, MODE>(s, d, k), zero));
    }
}

#endif

// n texels onto n pixels unchanged: inline below the length where the
// library's copy pays for its call.
inline void copyRow(uint32_t* dst, const uint32_t* src, int32_t n)
{
#if defined(__SSE2__)
    if (n < 32) {
        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        if (i + 2 <= n) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i)));
            i += 2;
        }
        if (i < n)
            dst[i] = src[i];
        return;
    }
#endif
    memcpy(dst, src, sizeof(uint32_t) * n);
}

// A run of texels, walked with step +1 or -1, onto n target pixels.
template <bool MODULATE, int MODE>
void blendRow(uint32_t* dst, const uint32_t* src, int32_t step, int32_t n, const Paint& paint)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i k = paintVector(paint);
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if (step > 0) {
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        } else {
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3));
            s = _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 1, 2, 3));
        }
        if (allTransparent(s))
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (!MODULATE && MODE == 0 && allOpaque(s))
            _mm_storeu_si128(out, s);
        else
            _mm_storeu_si128(out, blend4<MODULATE, MODE>(s, _mm_loadu_si128(out), k));
    }
    blendFew<MODULATE, MODE>(dst + i, src + i * step, step, n - i, k);
#else
    for (; i < n; ++i)
        blendPixel<MODULATE, MODE>(dst + i, src[i * step], paint);
#endif
}

void drawRow(uint32_t* dst, const uint32_t* src, int32_t n, const Paint& paint, bool modulate, int32_t mode)
{
    if (mode == 0)
        modulate ? blendRow<true, 0>(dst, src, 1, n, paint) : blendRow<false, 0>(dst, src, 1, n, paint);
    else
        modulate ? blendRow<true, 1>(dst, src, 1, n, paint) : blendRow<false, 1>(dst, src, 1, n, paint);
}

// The texel rectangle a quad samples from: its texture coordinates' span,
// in whole texels inside the texture.
struct TexelClamp {
    int32_t x0, y0, x1, y1;    // inclusive
};

TexelClamp texelClamp(const SoftQuad& q, int32_t tw, int32_t th)
{
    TexelClamp c;
    const double uLo = std::min(q.u0, q.u1) * (double)tw;
    const double uHi = std::max(q.u0, q.u1) * (double)tw;
    const double vLo = std::min(q.v0, q.v1) * (double)th;
    const double vHi = std::max(q.v0, q.v1) * (double)th;
    c.x0 = (int32_t)std::max(0.0, std::min((double)(tw - 1), std::floor(uLo)));
    c.x1 = (int32_t)std::max((double)c.x0, std::min((double)(tw - 1), std::ceil(uHi) - 1.0));
    c.y0 = (int32_t)std::max(0.0, std::min((double)(th - 1), std::floor(vLo)));
    c.y1 = (int32_t)std::max((double)c.y0, std::min((double)(th - 1), std::ceil(vHi) - 1.0));
    return c;
}

// The first and one past the last row of the target that may be drawn.
inline double firstRow(const SoftTarget& t)
{
    return (double)std::max(0, t.rowBegin);
}

inline double endRow(const SoftTarget& t)
{
    return (double)std::min(t.height, t.rowEnd);
}

// Of the columns from to to of a quad's row on the whole target, those the
// target draws: [*first, *end), empty when *first >= *end.
inline void clipColumns(const SoftTarget& t, int32_t from, int32_t to, int32_t* first, int32_t* end)
{
    *first = std::max(from, std::max(0, t.colBegin));
    *end = std::min(to, std::min(t.width, t.colEnd));
}

// An affine map kept in double for the per-pixel work.
struct Map {
    double a, b, c, d, e, f;
};

// Everything one quad's pixel loops need.
struct QuadSetup {
    const SoftTexture* texture;
    double xmin, xmax, ymin, ymax;  // local rectangle, half-open
    double kx, mx, ky, my;          // texel x = kx * local x + mx (texel edges at integers)
    TexelClamp clamp;
    double rdx, rdy;                // 1 / the sampling path's 16.16 steps, 0 for none
    Paint paint;
    bool modulate;
    int32_t mode;
};

// The row path's rectangle: rows target rows from dst on, each n pixels
// from texel column first (walked by stepX) of texel row row (then stepY).
struct RowWalk {
    uint32_t* dst;
    int32_t pitch, rows, n;
    int32_t first, stepX;
    int32_t row, stepY;
};

template <bool MODULATE, int MODE>
void drawRows(const RowWalk& w, const QuadSetup& s)
{
    const int32_t tw = s.texture->getWidth();
    const uint32_t* texels = s.texture->getPixels();
    // The texels a row reads: first .. first + n - 1 forwards, or
    // first - n + 1 .. first backwards.
    const int32_t lo = w.stepX > 0 ? w.first : w.first - w.n + 1;
    const int32_t hi = lo + w.n;
    uint32_t* dst = w.dst;
    int32_t row = w.row;
    for (int32_t j = 0; j < w.rows; ++j, row += w.stepY, dst += w.pitch) {
        const uint32_t* src = texels + (size_t)row * tw;
        const SoftTexture::Run* runs;
        int32_t count;
        if (!s.texture->getRuns(row, &runs, &count)) {
            blendRow<MODULATE, MODE>(dst, src + w.first, w.stepX, w.n, s.paint);
            continue;
        }
        for (int32_t k = 0; k < count; ++k) {
            const int32_t a = std::max<int32_t>(runs[k].start, lo);
            const int32_t b = std::min<int32_t>(runs[k].end, hi);
            if (a >= b)
                continue;
            const bool copy = !MODULATE && MODE == 0 && runs[k].opaque;
            if (w.stepX > 0) {
                if (copy)
                    copyRow(dst + (a - w.first), src + a, b - a);
#if defined(__SSE2__)
                else if (b - a < 4)
                    blendFew<MODULATE, MODE>(dst + (a - w.first), src + a, 1, b - a, paintVector(s.paint));
#endif
                else
                    blendRow<MODULATE, MODE>(dst + (a - w.first), src + a, 1, b - a, s.paint);
            } else {
                uint32_t* out = dst + (w.first - (b - 1));
                if (copy) {
                    for (int32_t i = 0, x = b - 1; x >= a; ++i, --x)
                        out[i] = src[x];
                } else {
                    blendRow<MODULATE, MODE>(out, src + b - 1, -1, b - a, s.paint);
                }
            }
        }
    }
}

bool tryRowPath(const SoftTarget& target, const Affine2D& m, const QuadSetup& s)
{
    if (m.a != 1.0f || m.b != 0.0f || m.d != 0.0f || m.e != 1.0f)
        return false;
    if (std::fabs(s.kx) != 1.0 || std::fabs(s.ky) != 1.0)
        return false;
    const double ox = roundNearest((double)m.c);
    const double oy = roundNearest((double)m.f);
    if (std::fabs(m.c - ox) > WHOLE_PIXEL_EPSILON || std::fabs(m.f - oy) > WHOLE_PIXEL_EPSILON)
        return false;
    if (std::fabs(ox) > 1e7 || std::fabs(oy) > 1e7)
        return false;
    // Pixel i is drawn when xmin <= i + 0.5 - ox < xmax.
    const double left = std::max(0.0, std::ceil(s.xmin + ox - 0.5));
    const double right = std::min((double)target.width, std::ceil(s.xmax + ox - 0.5));
    const double top = std::max(firstRow(target), std::ceil(s.ymin + oy - 0.5));
    const double bottom = std::min(endRow(target), std::ceil(s.ymax + oy - 0.5));
    if (left >= right || top >= bottom)
        return true;
    const int32_t i0 = (int32_t)left, i1 = (int32_t)right;
    const int32_t j0 = (int32_t)top, j1 = (int32_t)bottom;
    // The texel under a pixel centre; whole by construction, rounded against
    // float noise.
    const double tx0 = s.kx * (i0 + 0.5 - ox) + s.mx - 0.5;
    const double tx1 = s.kx * (i1 - 1 + 0.5 - ox) + s.mx - 0.5;
    const double ty0 = s.ky * (j0 + 0.5 - oy) + s.my - 0.5;
    const double ty1 = s.ky * (j1 - 1 + 0.5 - oy) + s.my - 0.5;
    const double cx0 = roundNearest(tx0), cx1 = roundNearest(tx1);
    const double cy0 = roundNearest(ty0), cy1 = roundNearest(ty1);
    if (std::fabs(tx0 - cx0) > WHOLE_PIXEL_EPSILON || std::fabs(ty0 - cy0) > WHOLE_PIXEL_EPSILON)
        return false;
    // Every texel read must lie inside the quad's texels.
    const auto inside = [](double v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    if (!inside(cx0, s.clamp.x0, s.clamp.x1) || !inside(cx1, s.clamp.x0, s.clamp.x1) ||
        !inside(cy0, s.clamp.y0, s.clamp.y1) || !inside(cy1, s.clamp.y0, s.clamp.y1))
        return false;

    int32_t c0, c1;
    clipColumns(target, i0, i1, &c0, &c1);
    if (c0 >= c1)
        return true;
    RowWalk w;
    w.stepX = s.kx > 0 ? 1 : -1;
    w.stepY = s.ky > 0 ? 1 : -1;
    w.first = (int32_t)cx0 + w.stepX * (c0 - i0);
    w.row = (int32_t)cy0;
    w.dst = target.pixels + (size_t)j0 * target.pitch + c0;
    w.pitch = target.pitch;
    w.rows = j1 - j0;
    w.n = c1 - c0;
    if (s.mode == 0)
        s.modulate ? drawRows<true, 0>(w, s) : drawRows<false, 0>(w, s);
    else
        s.modulate ? drawRows<true, 1>(w, s) : drawRows<false, 1>(w, s);
    return true;
}

// The columns i with g(i) = g0 + gi * (i + 0.5) in [lo, hi) narrow [from,
// to), give or take a column (the caller trims the ends exactly). rgi is
// 1 / gi, or 0 when gi is 0.
inline void narrowSpan(double g0, double gi, double rgi, double lo, double hi, double& from, double& to)
{
    if (gi == 0.0) {
        if (!(g0 >= lo && g0 < hi))
            to = from;
        return;
    }
    // Beyond the target's columns either way the bound changes nothing.
    double a = std::max(-1e9, std::min(1e9, (lo - g0) * rgi - 0.5));
    double b = std::max(-1e9, std::min(1e9, (hi - g0) * rgi - 0.5));
    if (a > b)
        std::swap(a, b);
    from = std::max(from, floorFast(a));
    to = std::min(to, ceilFast(b) + 1.0);
}

// The four texels around a sample and its weights, clamped to the quad's
// texels.
struct Sample {
    uint32_t c00, c10, c01, c11;
    uint32_t wx, wy;
};

inline Sample fetch(const uint32_t* texels, int32_t tw, const TexelClamp& c, int64_t fx, int64_t fy)
{
    const int32_t kx = (int32_t)(fx >> 16), ky = (int32_t)(fy >> 16);
    const int32_t kx0 = std::min(std::max(kx, c.x0), c.x1);
    const int32_t kx1 = std::min(std::max(kx + 1, c.x0), c.x1);
    const int32_t ky0 = std::min(std::max(ky, c.y0), c.y1);
    const int32_t ky1 = std::min(std::max(ky + 1, c.y0), c.y1);
    const uint32_t* r0 = texels + (size_t)ky0 * tw;
    const uint32_t* r1 = texels + (size_t)ky1 * tw;
    return Sample{r0[kx0], r0[kx1], r1[kx0], r1[kx1], (uint32_t)(fx >> 8) & 255, (uint32_t)(fy >> 8) & 255};
}

// Narrows [from, to) to i with lo <= a + b i <= hi, one step inside on each
// side so that rounding can only leave a sample to the clamped loop. rb is
// 1 / b, or 0 when b is 0.
inline void keepWithin(double a, double b, double rb, double lo, double hi, int64_t& from, int64_t& to)
{
    if (b == 0.0) {
        if (a < lo || a > hi)
            to = from;
        return;
    }
    double first = (lo - a) * rb, last = (hi - a) * rb;
    if (first > last)
        std::swap(first, last);
    first = std::max(-1e9, std::min(1e9, first));
    last = std::max(-1e9, std::min(1e9, last));
    from = std::max(from, (int64_t)ceilFast(first) + 1);
    to = std::min(to, (int64_t)floorFast(last));
    if (to < from)
        to = from;
}

#if defined(__SSE2__)
#if defined(SOFT_AVX2)
// The texel pairs at offsets a and b in the low half, c and d in the high.
SOFT_AVX2_FN __m256i texelPairs(const uint32_t* texels, int32_t a, int32_t b, int32_t c, int32_t d)
{
    const auto pair = [texels](int32_t at) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at)); };
    return _mm256_set_m128i(_mm_unpacklo_epi32(pair(c), pair(d)), _mm_unpacklo_epi32(pair(a), pair(b)));
}

#endif

// Samples whose four texels all lie inside the clamp: each texel pair of a
// row is one 8-byte load, no clamping, four pixels per pass with the
// coordinates walked in 32-bit lanes, then two. The same arithmetic as the
// clamped loop (along u first, then v).
// Out of line: inlined into the row loop of drawSampled it spilled its
// registers.
template <bool MODULATE, int MODE>
__attribute__((noinline)) void sampleInterior(uint32_t* dst, int32_t n, int64_t fx, int64_t fy, int64_t dx,
                                              int64_t dy, const QuadSetup& s)
{
    const uint32_t* texels = s.texture->getPixels();
    const int32_t tw = s.texture->getWidth();
    const __m128i k = paintVector(s.paint);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_set1_epi32((int)0xff000000u);
    int32_t i = 0;
    // Inside the clamp every coordinate is below 4096 texels (2^28 in 16.16),
    // and so are four steps of a span of four or more.
    if (n - i >= 4) {
        const int32_t rowShift = __builtin_ctz((unsigned)tw);
        const int32_t x0 = (int32_t)fx, y0 = (int32_t)fy, sx = (int32_t)dx, sy = (int32_t)dy;
        __m128i vx = _mm_set_epi32(x0 + 3 * sx, x0 + 2 * sx, x0 + sx, x0);
        __m128i vy = _mm_set_epi32(y0 + 3 * sy, y0 + 2 * sy, y0 + sy, y0);
        const __m128i stepX = _mm_set1_epi32(4 * sx), stepY = _mm_set1_epi32(4 * sy);
        const __m128i byte = _mm_set1_epi32(255);
        alignas(16) int32_t offsets[4];
        const int32_t start = i;
        for (; i + 4 <= n; i += 4) {
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                            _mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(vy, 16), rowShift), _mm_srai_epi32(vx, 16)));
            const __m128i wx = _mm_and_si128(_mm_srli_epi32(vx, 8), byte);
            const __m128i wy = _mm_and_si128(_mm_srli_epi32(vy, 8), byte);
            vx = _mm_add_epi32(vx, stepX);
            vy = _mm_add_epi32(vy, stepY);
            const auto pair = [texels](int32_t at) {
                return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at));
            };
            // c00 c00' c10 c10' of pixels 0 and 1 (top) and so on.
            const __m128i top01 = _mm_unpacklo_epi32(pair(offsets[0]), pair(offsets[1]));
            const __m128i bot01 = _mm_unpacklo_epi32(pair(offsets[0] + tw), pair(offsets[1] + tw));
            const __m128i top23 = _mm_unpacklo_epi32(pair(offsets[2]), pair(offsets[3]));
            const __m128i bot23 = _mm_unpacklo_epi32(pair(offsets[2] + tw), pair(offsets[3] + tw));
            const __m128i any = _mm_or_si128(_mm_or_si128(top01, bot01), _mm_or_si128(top23, bot23));
            if (allTransparent(any))
                continue;
            const __m128i wx16 = _mm_packs_epi32(wx, wx), wy16 = _mm_packs_epi32(wy, wy);
            const __m128i wxPairs = _mm_unpacklo_epi16(wx16, wx16), wyPairs = _mm_unpacklo_epi16(wy16, wy16);
            const __m128i wx01 = _mm_unpacklo_epi32(wxPairs, wxPairs), wx23 = _mm_unpackhi_epi32(wxPairs, wxPairs);
            const __m128i wy01 = _mm_unpacklo_epi32(wyPairs, wyPairs), wy23 = _mm_unpackhi_epi32(wyPairs, wyPairs);
            const __m128i v01 =
                lerp16(lerp16(_mm_unpacklo_epi8(top01, zero), _mm_unpackhi_epi8(top01, zero), wx01),
                       lerp16(_mm_unpacklo_epi8(bot01, zero), _mm_unpackhi_epi8(bot01, zero), wx01), wy01);
            const __m128i v23 =
                lerp16(lerp16(_mm_unpacklo_epi8(top23, zero), _mm_unpackhi_epi8(top23, zero), wx23),
                       lerp16(_mm_unpacklo_epi8(bot23, zero), _mm_unpackhi_epi8(bot23, zero), wx23), wy23);
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            // Sixteen opaque texels give alpha 255, and blending that is the
            // sample itself.
            if (!MODULATE && MODE == 0 && allOpaque(_mm_and_si128(_mm_and_si128(top01, bot01), _mm_and_si128(top23, bot23)))) {
                _mm_storeu_si128(out, _mm_packus_epi16(v01, v23));
                continue;
            }
            const __m128i d = _mm_loadu_si128(out);
            const __m128i lo = blend2<MODULATE, MODE>(v01, _mm_unpacklo_epi8(d, zero), k);
            const __m128i hi = blend2<MODULATE, MODE>(v23, _mm_unpackhi_epi8(d, zero), k);
            _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
        }
        fx += dx * (i - start);
        fy += dy * (i - start);
    }
    for (; i + 2 <= n; i += 2) {
        const uint32_t* p0 = texels + (size_t)(fy >> 16) * tw + (fx >> 16);
        const uint32_t wx0 = (uint32_t)(fx >> 8) & 255, wy0 = (uint32_t)(fy >> 8) & 255;
        fx += dx;
        fy += dy;
        const uint32_t* p1 = texels + (size_t)(fy >> 16) * tw + (fx >> 16);
        const uint32_t wx1 = (uint32_t)(fx >> 8) & 255, wy1 = (uint32_t)(fy >> 8) & 255;
        fx += dx;
        fy += dy;
        // c00 c01 c10 c11 of each pixel.
        const __m128i q0 = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0 + tw)));
        const __m128i q1 = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1 + tw)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(q0, q1), alphas), zero)) == 0xffff)
            continue;
        // Top and bottom of each pixel, then the two pixels along v.
        const __m128i h0 = lerp16(_mm_unpacklo_epi8(q0, zero), _mm_unpackhi_epi8(q0, zero), _mm_set1_epi16((short)wx0));
        const __m128i h1 = lerp16(_mm_unpacklo_epi8(q1, zero), _mm_unpackhi_epi8(q1, zero), _mm_set1_epi16((short)wx1));
        const __m128i v = lerp16(_mm_unpacklo_epi64(h0, h1), _mm_unpackhi_epi64(h0, h1), weights2(wy0, wy1));
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(out), zero);
        _mm_storel_epi64(out, _mm_packus_epi16(blend2<MODULATE, MODE>(v, d, k), zero));
    }
    if (i < n) {
        const uint32_t* p = texels + (size_t)(fy >> 16) * tw + (fx >> 16);
        samplePixel<MODULATE, MODE>(dst + i, p[0], p[1], p[tw], p[tw + 1], (uint32_t)(fx >> 8) & 255,
                                    (uint32_t)(fy >> 8) & 255, s.paint);
    }
}
#endif

template <bool MODULATE, int MODE>
void sampleClamped(uint32_t* dst, int32_t n, int64_t fx, int64_t fy, int64_t dx, int64_t dy, const QuadSetup& s);

#if defined(__SSE2__)
// The clamped samples at the ends of a span, mostly one or two: inline, a
// pixel at a time, longer stretches to the clamped loop.
template <bool MODULATE, int MODE>
inline void sampleEdge(uint32_t* dst, int32_t n, int64_t fx, int64_t fy, int64_t dx, int64_t dy, const QuadSetup& s)
{
    if (n >= 4) {
        sampleClamped<MODULATE, MODE>(dst, n, fx, fy, dx, dy, s);
        return;
    }
    for (int32_t i = 0; i < n; ++i, fx += dx, fy += dy) {
        const Sample q = fetch(s.texture->getPixels(), s.texture->getWidth(), s.clamp, fx, fy);
        samplePixel<MODULATE, MODE>(dst + i, q.c00, q.c10, q.c01, q.c11, q.wx, q.wy, s.paint);
    }
}
#endif

#if defined(SOFT_AVX2)
// A whole span eight samples at a time, the last group masked. Every sample
// loads two texel pairs, each starting at its column clamped to x0 .. x1 - 1;
// where the column itself lies outside the clamp, a weight of 0 or 256 takes
// the pair's first or second texel alone, which is the clamped texel
// exactly. So no sample needs finding the unclamped stretch or a path of its
// own at the ends, which cost more than the pixels on narrow spans. Needs
// x0 < x1, and the coordinates of the span, its last group included, must
// fit 32 bits.
template <bool MODULATE, int MODE>
__attribute__((target("avx2"), noinline)) void sampleSpan8(uint32_t* dst, int32_t n, int64_t fx, int64_t fy,
                                                           int64_t dx, int64_t dy, const QuadSetup& s)
{
    const uint32_t* texels = s.texture->getPixels();
    const int32_t tw = s.texture->getWidth();
    const __m128i rowShift = _mm_cvtsi32_si128(__builtin_ctz((unsigned)tw));
    const TexelClamp& c = s.clamp;
    const __m256i lowX = _mm256_set1_epi32(c.x0), highX = _mm256_set1_epi32(c.x1);
    const __m256i lastPair = _mm256_set1_epi32(c.x1 - 1);
    const __m256i lowY = _mm256_set1_epi32(c.y0), highY = _mm256_set1_epi32(c.y1);
    const __m256i k = _mm256_broadcastsi128_si256(paintVector(s.paint));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi32(-1);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i whole256 = _mm256_set1_epi32(256);
    const __m256i alphaMask = _mm256_set1_epi32((int)0xff000000u);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int32_t sx = (int32_t)dx, sy = (int32_t)dy;
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32((int32_t)fx), _mm256_mullo_epi32(_mm256_set1_epi32(sx), lane));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32((int32_t)fy), _mm256_mullo_epi32(_mm256_set1_epi32(sy), lane));
    const __m256i stepX = _mm256_set1_epi32(8 * sx), stepY = _mm256_set1_epi32(8 * sy);
    alignas(32) int32_t top[8];
    alignas(32) int32_t bottom[8];
    for (int32_t i = 0; i < n; i += 8, vx = _mm256_add_epi32(vx, stepX), vy = _mm256_add_epi32(vy, stepY)) {
        const __m256i kx = _mm256_srai_epi32(vx, 16), ky = _mm256_srai_epi32(vy, 16);
        const __m256i col = _mm256_min_epi32(_mm256_max_epi32(kx, lowX), lastPair);
        const __m256i row0 = _mm256_sll_epi32(_mm256_min_epi32(_mm256_max_epi32(ky, lowY), highY), rowShift);
        const __m256i row1 =
            _mm256_sll_epi32(_mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(ky, one), lowY), highY), rowShift);
        _mm256_store_si256(reinterpret_cast<__m256i*>(top), _mm256_add_epi32(row0, col));
        _mm256_store_si256(reinterpret_cast<__m256i*>(bottom), _mm256_add_epi32(row1, col));
        // Pixels 0 1 | 4 5 and 2 3 | 6 7.
        const __m256i topA = texelPairs(texels, top[0], top[1], top[4], top[5]);
        const __m256i botA = texelPairs(texels, bottom[0], bottom[1], bottom[4], bottom[5]);
        const __m256i topB = texelPairs(texels, top[2], top[3], top[6], top[7]);
        const __m256i botB = texelPairs(texels, bottom[2], bottom[3], bottom[6], bottom[7]);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(topA, botA), _mm256_or_si256(topB, botB));
        if (_mm256_testz_si256(any, alphaMask))
            continue;
        __m256i wx = _mm256_and_si256(_mm256_srli_epi32(vx, 8), byte);
        wx = _mm256_andnot_si256(_mm256_cmpgt_epi32(lowX, kx), wx);
        wx = _mm256_blendv_epi8(wx, whole256, _mm256_cmpgt_epi32(kx, _mm256_sub_epi32(highX, one)));
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(vy, 8), byte);
        const __m256i wx16 = _mm256_packs_epi32(wx, wx), wy16 = _mm256_packs_epi32(wy, wy);
        const __m256i wxPairs = _mm256_unpacklo_epi16(wx16, wx16), wyPairs = _mm256_unpacklo_epi16(wy16, wy16);
        const __m256i wxA = _mm256_unpacklo_epi32(wxPairs, wxPairs), wxB = _mm256_unpackhi_epi32(wxPairs, wxPairs);
        const __m256i wyA = _mm256_unpacklo_epi32(wyPairs, wyPairs), wyB = _mm256_unpackhi_epi32(wyPairs, wyPairs);
        const __m256i vA =
            lerp16x8(lerp16x8(_mm256_unpacklo_epi8(topA, zero), _mm256_unpackhi_epi8(topA, zero), wxA),
                     lerp16x8(_mm256_unpacklo_epi8(botA, zero), _mm256_unpackhi_epi8(botA, zero), wxA), wyA);
        const __m256i vB =
            lerp16x8(lerp16x8(_mm256_unpacklo_epi8(topB, zero), _mm256_unpackhi_epi8(topB, zero), wxB),
                     lerp16x8(_mm256_unpacklo_epi8(botB, zero), _mm256_unpackhi_epi8(botB, zero), wxB), wyB);
        const bool whole = n - i >= 8;
        const __m256i active = whole ? ones : _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
        int* out = reinterpret_cast<int*>(dst + i);
        __m256i result;
        const __m256i all = _mm256_and_si256(_mm256_and_si256(topA, botA), _mm256_and_si256(topB, botB));
        if (!MODULATE && MODE == 0 && _mm256_testc_si256(all, alphaMask)) {
            result = _mm256_packus_epi16(vA, vB);
        } else {
            const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out))
                                    : _mm256_maskload_epi32(out, active);
            const __m256i lo = blend2x8<MODULATE, MODE>(vA, _mm256_unpacklo_epi8(d, zero), k);
            const __m256i hi = blend2x8<MODULATE, MODE>(vB, _mm256_unpackhi_epi8(d, zero), k);
            result = _mm256_packus_epi16(lo, hi);
        }
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        else
            _mm256_maskstore_epi32(out, active, result);
    }
}
#endif

// n samples from (fx, fy) on, stepping (dx, dy), in 16.16 texel units, of
// which those from first to end are drawn: the stretch whose texels need no
// clamping takes the unclamped loop. The loops are chosen for the whole
// span and each given its part of first .. end, so a pixel is drawn as the
// whole span draws it.
template <bool MODULATE, int MODE>
void sampleSpan(uint32_t* dst, int32_t n, int64_t fx, int64_t fy, int64_t dx, int64_t dy, const QuadSetup& s,
                int32_t first, int32_t end)
{
    using Loop = void (*)(uint32_t*, int32_t, int64_t, int64_t, int64_t, int64_t, const QuadSetup&);
    const auto part = [&](Loop loop, int64_t from, int64_t to) {
        from = std::max<int64_t>(from, first);
        to = std::min<int64_t>(to, end);
        if (from < to)
            loop(dst + from, (int32_t)(to - from), fx + dx * from, fy + dy * from, dx, dy, s);
    };
#if defined(SOFT_AVX2)
    // Every lane's coordinate, to the end of the last group of eight.
    const int64_t limit = (int64_t)1 << 30;
    const auto fits = [limit](int64_t v) { return v > -limit && v < limit; };
    if (haveAvx2() && s.clamp.x0 < s.clamp.x1 && fits(fx) && fits(fy) && fits(fx + dx * (n + 8)) && fits(fy + dy * (n + 8)) && fits(dx * 8) &&
        fits(dy * 8)) {
        part(sampleSpan8<MODULATE, MODE>, 0, n);
        return;
    }
#endif
#if defined(__SSE2__)
    const TexelClamp& c = s.clamp;
    int64_t from = 0, to = n;
    // kx >= x0 and kx + 1 <= x1, likewise for ky.
    keepWithin((double)fx, (double)dx, s.rdx, c.x0 * 65536.0, c.x1 * 65536.0 - 1.0, from, to);
    keepWithin((double)fy, (double)dy, s.rdy, c.y0 * 65536.0, c.y1 * 65536.0 - 1.0, from, to);
    // The step kept for rounding, taken back where the samples are inside:
    // each edge sample costs the clamped loop far more.
    const auto inside = [&](int64_t i) {
        const int64_t kx = (fx + dx * i) >> 16, ky = (fy + dy * i) >> 16;
        return kx >= c.x0 && kx < c.x1 && ky >= c.y0 && ky < c.y1;
    };
    if (from < to) {
        while (from > 0 && inside(from - 1))
            --from;
        while (to < n && inside(to))
            ++to;
    }
    if (to - from >= 4) {
        part(sampleEdge<MODULATE, MODE>, 0, from);
        part(sampleInterior<MODULATE, MODE>, from, to);
        part(sampleEdge<MODULATE, MODE>, to, n);
        return;
    }
#endif
    part(sampleClamped<MODULATE, MODE>, 0, n);
}

template <bool MODULATE, int MODE>
void sampleClamped(uint32_t* dst, int32_t n, int64_t fx, int64_t fy, int64_t dx, int64_t dy, const QuadSetup& s)
{
    const uint32_t* texels = s.texture->getPixels();
    const int32_t tw = s.texture->getWidth();
    const TexelClamp& c = s.clamp;
    int32_t i = 0;
#if defined(__SSE2__)
    // Four samples at once while the 16.16 coordinates fit 32 bits.
    const int64_t limit = (int64_t)1 << 30;
    const auto fits = [limit](int64_t v) { return v > -limit && v < limit; };
    const bool vector = n >= 4 && fits(fx) && fits(fy) && fits(fx + dx * n) && fits(fy + dy * n) && fits(dx * 4) &&
                        fits(dy * 4);
    if (vector) {
        const __m128i k = paintVector(s.paint);
        const __m128i zero = _mm_setzero_si128();
        const __m128i lowX = _mm_set1_epi16((short)c.x0), highX = _mm_set1_epi16((short)c.x1);
        const __m128i lowY = _mm_set1_epi16((short)c.y0), highY = _mm_set1_epi16((short)c.y1);
        const __m128i one = _mm_set1_epi32(1), byte = _mm_set1_epi32(255);
        const int32_t rowShift = __builtin_ctz((unsigned)tw);
        const int32_t x0 = (int32_t)fx, y0 = (int32_t)fy, sx = (int32_t)dx, sy = (int32_t)dy;
        __m128i vx = _mm_set_epi32(x0 + 3 * sx, x0 + 2 * sx, x0 + sx, x0);
        __m128i vy = _mm_set_epi32(y0 + 3 * sy, y0 + 2 * sy, y0 + sy, y0);
        const __m128i stepX = _mm_set1_epi32(4 * sx), stepY = _mm_set1_epi32(4 * sy);
        alignas(16) int32_t offsets[16];
        alignas(16) uint32_t texel[16];
        for (; i + 4 <= n; i += 4) {
            const __m128i kx = _mm_srai_epi32(vx, 16), ky = _mm_srai_epi32(vy, 16);
            // Texel columns and rows clamped in 16 bits: kx, kx + 1 side by side.
            const __m128i cols = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(kx, _mm_add_epi32(kx, one)), lowX), highX);
            const __m128i rows = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(ky, _mm_add_epi32(ky, one)), lowY), highY);
            const __m128i col0 = _mm_unpacklo_epi16(cols, zero), col1 = _mm_unpackhi_epi16(cols, zero);
            const __m128i row0 = _mm_slli_epi32(_mm_unpacklo_epi16(rows, zero), rowShift);
            const __m128i row1 = _mm_slli_epi32(_mm_unpackhi_epi16(rows, zero), rowShift);
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets), _mm_add_epi32(row0, col0));
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets + 4), _mm_add_epi32(row0, col1));
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets + 8), _mm_add_epi32(row1, col0));
            _mm_store_si128(reinterpret_cast<__m128i*>(offsets + 12), _mm_add_epi32(row1, col1));
            const __m128i wx = _mm_and_si128(_mm_srli_epi32(vx, 8), byte);
            const __m128i wy = _mm_and_si128(_mm_srli_epi32(vy, 8), byte);
            vx = _mm_add_epi32(vx, stepX);
            vy = _mm_add_epi32(vy, stepY);
            for (int32_t t = 0; t < 16; ++t)
                texel[t] = texels[offsets[t]];
            const __m128i c00 = _mm_load_si128(reinterpret_cast<const __m128i*>(texel));
            const __m128i c10 = _mm_load_si128(reinterpret_cast<const __m128i*>(texel + 4));
            const __m128i c01 = _mm_load_si128(reinterpret_cast<const __m128i*>(texel + 8));
            const __m128i c11 = _mm_load_si128(reinterpret_cast<const __m128i*>(texel + 12));
            if (allTransparent(_mm_or_si128(_mm_or_si128(c00, c10), _mm_or_si128(c01, c11))))
                continue;
            const __m128i wx16 = _mm_packs_epi32(wx, wx), wy16 = _mm_packs_epi32(wy, wy);
            const __m128i wxPairs = _mm_unpacklo_epi16(wx16, wx16), wyPairs = _mm_unpacklo_epi16(wy16, wy16);
            const __m128i wxLo = _mm_unpacklo_epi32(wxPairs, wxPairs), wxHi = _mm_unpackhi_epi32(wxPairs, wxPairs);
            const __m128i wyLo = _mm_unpacklo_epi32(wyPairs, wyPairs), wyHi = _mm_unpackhi_epi32(wyPairs, wyPairs);
            const __m128i topLo = lerp16(_mm_unpacklo_epi8(c00, zero), _mm_unpacklo_epi8(c10, zero), wxLo);
            const __m128i topHi = lerp16(_mm_unpackhi_epi8(c00, zero), _mm_unpackhi_epi8(c10, zero), wxHi);
            const __m128i botLo = lerp16(_mm_unpacklo_epi8(c01, zero), _mm_unpacklo_epi8(c11, zero), wxLo);
            const __m128i botHi = lerp16(_mm_unpackhi_epi8(c01, zero), _mm_unpackhi_epi8(c11, zero), wxHi);
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            const __m128i d = _mm_loadu_si128(out);
            const __m128i lo = blend2<MODULATE, MODE>(lerp16(topLo, botLo, wyLo), _mm_unpacklo_epi8(d, zero), k);
            const __m128i hi = blend2<MODULATE, MODE>(lerp16(topHi, botHi, wyHi), _mm_unpackhi_epi8(d, zero), k);
            _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
        }
        fx += dx * i;
        fy += dy * i;
    }
    for (; i < n; ++i, fx += dx, fy += dy) {
        const Sample q = fetch(texels, tw, c, fx, fy);
        samplePixel<MODULATE, MODE>(dst + i, q.c00, q.c10, q.c01, q.c11, q.wx, q.wy, s.paint);
    }
#else
    for (; i < n; ++i, fx += dx, fy += dy) {
        const Sample q = fetch(texels, tw, c, fx, fy);
        if (((q.c00 | q.c10 | q.c01 | q.c11) >> 24) == 0)
            continue;
        const uint32_t top = lerpPixel(q.c00, q.c10, q.wx);
        const uint32_t bottom = lerpPixel(q.c01, q.c11, q.wx);
        blendPixel<MODULATE, MODE>(dst + i, lerpPixel(top, bottom, q.wy), s.paint);
    }
#endif
}

// The lerpRow of a run of at most LERP_RUN pixels; its output has room for
// the group of four that overhangs the run.
const int32_t LERP_RUN = 256;

#if defined(__SSE2__)
// Texels first .. last of row r, clamped to the columns x0 .. x1, into pad
// from index 4 on, with four words of slack either side.
inline void padRow(uint32_t* pad, const uint32_t* r, int32_t first, int32_t last, int32_t x0, int32_t x1)
{
    uint32_t* p = pad + 4;
    int32_t x = first;
    for (; x <= last && x < x0; ++x)
        *p++ = r[x0];
    const int32_t inside = std::min(last, x1) - x + 1;
    if (inside > 0) {
        memcpy(p, r + x, sizeof(uint32_t) * inside);
        p += inside;
        x += inside;
    }
    for (; x <= last; ++x)
        *p++ = r[x1];
    memset(pad, 0, sizeof(uint32_t) * 4);
    memset(p, 0, sizeof(uint32_t) * 4);
}
#endif

// Bilinear samples for n (at most LERP_RUN) pixels of one target row whose
// texel columns are k, k + step, k + 2 step ... between the texel rows r0
// and r1, all with the same weights: a whole-texel step needs no coordinate
// walk. The two rows are first copied clamped, so every group of four loads
// its texels and their right neighbours straight from the copies.
void lerpRow(uint32_t* out, const uint32_t* r0, const uint32_t* r1, int32_t k, int32_t step, int32_t n, uint32_t wx,
             uint32_t wy, const TexelClamp& c)
{
#if defined(__SSE2__)
    const int32_t first = step > 0 ? k : k - (n - 1);
    const int32_t last = (step > 0 ? k + (n - 1) : k) + 1;
    alignas(16) uint32_t pad0[LERP_RUN + 16], pad1[LERP_RUN + 16];
    padRow(pad0, r0, first, last, c.x0, c.x1);
    padRow(pad1, r1, first, last, c.x0, c.x1);
    // Column x of the row sits at pad + 4 + x - first.
    const uint32_t* p0 = pad0 + 4 - first;
    const uint32_t* p1 = pad1 + 4 - first;
    const __m128i zero = _mm_setzero_si128();
    const __m128i vwx = _mm_set1_epi16((short)wx), vwy = _mm_set1_epi16((short)wy);
    for (int32_t i = 0; i < n; i += 4) {
        const int32_t kx = k + step * i;
        const int32_t lowest = step > 0 ? kx : kx - 3;
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + lowest));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + lowest + 1));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + lowest));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + lowest + 1));
        const __m128i lo = lerp16(lerp16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero), vwx),
                                  lerp16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero), vwx), vwy);
        const __m128i hi = lerp16(lerp16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero), vwx),
                                  lerp16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero), vwx), vwy);
        __m128i v = _mm_packus_epi16(lo, hi);
        if (step < 0)
            v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
#else
    for (int32_t i = 0; i < n; ++i) {
        const int32_t kx = k + step * i;
        const int32_t a = std::min(std::max(kx, c.x0), c.x1);
        const int32_t b = std::min(std::max(kx + 1, c.x0), c.x1);
        out[i] = lerpPixel(lerpPixel(r0[a], r0[b], wx), lerpPixel(r1[a], r1[b], wx), wy);
    }
#endif
}

// Translated quads up to this wide take the sampling path's spans.
const int32_t NARROW_TRANSLATED = 64;

// A translation by a fraction of a pixel with texels one to one (a sprite
// at a position between pixels): the sampling path's pixels and samples,
// but every pixel of the quad has the same bilinear weights.
bool tryTranslatedPath(const SoftTarget& target, const Affine2D& m, const QuadSetup& s)
{
    if (m.a != 1.0f || m.b != 0.0f || m.d != 0.0f || m.e != 1.0f)
        return false;
    if (std::fabs(s.kx) != 1.0 || std::fabs(s.ky) != 1.0)
        return false;
    const double c = m.c, f = m.f;
    if (!(std::fabs(c) < 1e7 && std::fabs(f) < 1e7))
        return false;
    // Pixel i is drawn when xmin <= i + 0.5 - c < xmax.
    const double left = std::max(0.0, std::ceil(s.xmin + c - 0.5));
    const double right = std::min((double)target.width, std::ceil(s.xmax + c - 0.5));
    const double top = std::max(firstRow(target), std::ceil(s.ymin + f - 0.5));
    const double bottom = std::min(endRow(target), std::ceil(s.ymax + f - 0.5));
    if (left >= right || top >= bottom)
        return true;
    const int32_t i0 = (int32_t)left, i1 = (int32_t)right;
    const int32_t j0 = (int32_t)top, j1 = (int32_t)bottom;
    // Texel coordinates with texel centres at whole numbers, 16.16, as the
    // sampling path takes them.
    const int64_t fx = (int64_t)floorFast((s.kx * ((i0 + 0.5) - c) + s.mx - 0.5) * 65536.0);
    const int32_t k = (int32_t)(fx >> 16);
    const uint32_t wx = (uint32_t)(fx >> 8) & 255;
    const int32_t step = s.kx > 0 ? 1 : -1;
    const uint32_t* texels = s.texture->getPixels();
    const int32_t tw = s.texture->getWidth();
    const TexelClamp& cl = s.clamp;
    int32_t c0, c1;
    clipColumns(target, i0, i1, &c0, &c1);
    if (c0 >= c1)
        return true;
#if defined(SOFT_AVX2)
    // A narrow quad's rows as spans of the sampling path: no padded copies of
    // its texels for a handful of pixels.
    if (i1 - i0 <= NARROW_TRANSLATED && haveAvx2() && cl.x0 < cl.x1) {
        const int64_t dx = step * 65536;
        const int64_t cx = fx + dx * (c0 - i0);
        for (int32_t j = j0; j < j1; ++j) {
            const int64_t fy = (int64_t)floorFast((s.ky * ((j + 0.5) - f) + s.my - 0.5) * 65536.0);
            uint32_t* dst = target.pixels + (size_t)j * target.pitch + c0;
            if (s.mode == 0)
                s.modulate ? sampleSpan8<true, 0>(dst, c1 - c0, cx, fy, dx, 0, s)
                           : sampleSpan8<false, 0>(dst, c1 - c0, cx, fy, dx, 0, s);
            else
                s.modulate ? sampleSpan8<true, 1>(dst, c1 - c0, cx, fy, dx, 0, s)
                           : sampleSpan8<false, 1>(dst, c1 - c0, cx, fy, dx, 0, s);
        }
        return true;
    }
#endif
    alignas(16) uint32_t samples[LERP_RUN + 4];
    for (int32_t j = j0; j < j1; ++j) {
        const int64_t fy = (int64_t)floorFast((s.ky * ((j + 0.5) - f) + s.my - 0.5) * 65536.0);
        const int32_t ky = (int32_t)(fy >> 16);
        const uint32_t wy = (uint32_t)(fy >> 8) & 255;
        const uint32_t* r0 = texels + (size_t)std::min(std::max(ky, cl.y0), cl.y1) * tw;
        const uint32_t* r1 = texels + (size_t)std::min(std::max(ky + 1, cl.y0), cl.y1) * tw;
        uint32_t* dst = target.pixels + (size_t)j * target.pitch;
        for (int32_t i = c0; i < c1; i += LERP_RUN) {
            const int32_t n = std::min<int32_t>(LERP_RUN, c1 - i);
            lerpRow(samples, r0, r1, k + step * (i - i0), step, n, wx, wy, cl);
            drawRow(dst + i, samples, n, s.paint, s.modulate, s.mode);
        }
    }
    return true;
}

// The rows of a turned or scaled quad; see drawSampled.
struct SampledRows {
    Map inv;
    double left, right;
    int32_t j0, j1;
    double rA, rD;
    int64_t dx, dy;
};

template <bool MODULATE, int MODE>
void sampleRows(const SoftTarget& target, const SampledRows& r, const QuadSetup& s)
{
    const Map& inv = r.inv;
    // One expression per pixel centre, the same for every tile of a sprite,
    // so that tiles sharing an edge split its pixels exactly.
    double lx = 0.0, ly = 0.0;
    const auto inside = [&](int32_t i, double py) {
        lx = inv.a * (i + 0.5) + inv.b * py + inv.c;
        ly = inv.d * (i + 0.5) + inv.e * py + inv.f;
        return lx >= s.xmin && lx < s.xmax && ly >= s.ymin && ly < s.ymax;
    };
    for (int32_t j = r.j0; j < r.j1; ++j) {
        const double py = j + 0.5;
        double from = r.left, to = r.right;
        narrowSpan(inv.b * py + inv.c, inv.a, r.rA, s.xmin, s.xmax, from, to);
        narrowSpan(inv.e * py + inv.f, inv.d, r.rD, s.ymin, s.ymax, from, to);
        if (from >= to)
            continue;
        int32_t i0 = (int32_t)std::max(r.left, std::min(r.right, from));
        int32_t i1 = (int32_t)std::min(r.right, std::max(r.left, to));
        while (i1 > i0 && !inside(i1 - 1, py))
            --i1;
        // Last, so that lx and ly are those of the first pixel.
        while (i0 < i1 && !inside(i0, py))
            ++i0;
        if (i0 >= i1)
            continue;
        int32_t c0, c1;
        clipColumns(target, i0, i1, &c0, &c1);
        if (c0 >= c1)
            continue;
        // Texel coordinates with the texel centres at whole numbers, 16.16.
        const double tx = s.kx * lx + s.mx - 0.5;
        const double ty = s.ky * ly + s.my - 0.5;
        const int64_t fx = (int64_t)floorFast(tx * 65536.0);
        const int64_t fy = (int64_t)floorFast(ty * 65536.0);
        uint32_t* dst = target.pixels + (size_t)j * target.pitch + i0;
        sampleSpan<MODULATE, MODE>(dst, i1 - i0, fx, fy, r.dx, r.dy, s, c0 - i0, c1 - i0);
    }
}

void drawSampled(const SoftTarget& target, const Affine2D& m, const QuadSetup& setup)
{
    QuadSetup s = setup;
    Affine2D inverse;
    if (!m.invert(&inverse))
        return;
    SampledRows r;
    r.inv = {inverse.a, inverse.b, inverse.c, inverse.d, inverse.e, inverse.f};
    const Map& inv = r.inv;

    // The target rows and columns the mapped quad can touch.
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    const double xs[4] = {s.xmin, s.xmax, s.xmax, s.xmin};
    const double ys[4] = {s.ymin, s.ymin, s.ymax, s.ymax};
    for (int32_t k = 0; k < 4; ++k) {
        const double x = m.a * xs[k] + m.b * ys[k] + m.c;
        const double y = m.d * xs[k] + m.e * ys[k] + m.f;
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    r.left = std::max(0.0, std::floor(minX) - 1.0);
    r.right = std::min((double)target.width, std::ceil(maxX) + 1.0);
    const double top = std::max(firstRow(target), std::floor(minY) - 1.0);
    const double bottom = std::min(endRow(target), std::ceil(maxY) + 1.0);
    if (r.left >= r.right || top >= bottom)
        return;
    r.j0 = (int32_t)top;
    r.j1 = (int32_t)bottom;
    r.rA = inv.a != 0.0 ? 1.0 / inv.a : 0.0;
    r.rD = inv.d != 0.0 ? 1.0 / inv.d : 0.0;
    r.dx = (int64_t)std::llround(s.kx * inv.a * 65536.0);
    r.dy = (int64_t)std::llround(s.ky * inv.d * 65536.0);
    s.rdx = r.dx ? 1.0 / (double)r.dx : 0.0;
    s.rdy = r.dy ? 1.0 / (double)r.dy : 0.0;
    if (s.mode == STORE)
        sampleRows<false, STORE>(target, r, s);
    else if (s.mode == 0)
        s.modulate ? sampleRows<true, 0>(target, r, s) : sampleRows<false, 0>(target, r, s);
    else
        s.modulate ? sampleRows<true, 1>(target, r, s) : sampleRows<false, 1>(target, r, s);
}

// The quad's setup for a paint; false when it draws nothing.
bool setUpQuad(const SoftQuad& quad, const SoftPaint& paint, QuadSetup& s)
{
    if (!quad.texture || !(quad.x0 != quad.x1) || !(quad.y0 != quad.y1))
        return false;
    const SoftTexture& texture = *quad.texture;
    s.texture = &texture;
    s.xmin = std::min(quad.x0, quad.x1);
    s.xmax = std::max(quad.x0, quad.x1);
    s.ymin = std::min(quad.y0, quad.y1);
    s.ymax = std::max(quad.y0, quad.y1);
    s.kx = ((double)quad.u1 - quad.u0) * texture.getWidth() / ((double)quad.x1 - quad.x0);
    s.mx = (double)quad.u0 * texture.getWidth() - s.kx * quad.x0;
    s.ky = ((double)quad.v1 - quad.v0) * texture.getHeight() / ((double)quad.y1 - quad.y0);
    s.my = (double)quad.v0 * texture.getHeight() - s.ky * quad.y0;
    const double all[8] = {s.xmin, s.xmax, s.ymin, s.ymax, s.kx, s.mx, s.ky, s.my};
    for (double v : all) {
        if (!std::isfinite(v))
            return false;
    }
    s.clamp = texelClamp(quad, texture.getWidth(), texture.getHeight());
    s.rdx = 0.0;
    s.rdy = 0.0;
    s.paint = Paint{paint.red, paint.green, paint.blue, paint.alpha};
    s.modulate = paint.red != 255 || paint.green != 255 || paint.blue != 255 || paint.alpha != 255;
    s.mode = paint.blendMode;
    return true;
}

// Texels one to one under a translation: the row or the translated path.
bool isOneToOne(const Affine2D& m, const QuadSetup& s)
{
    return m.a == 1.0f && m.b == 0.0f && m.d == 0.0f && m.e == 1.0f && std::fabs(s.kx) == 1.0 &&
           std::fabs(s.ky) == 1.0 && std::fabs(m.c) < 1e7 && std::fabs(m.f) < 1e7;
}

} // namespace

// ---- SoftTexture

int32_t SoftTexture::s_nLiveCount = 0;
int64_t SoftTexture::s_nLiveBytes = 0;

SoftTexture::SoftTexture(int32_t width, int32_t height) : m_nWidth(width), m_nHeight(height), m_bOpaque(false)
{
    TVK_TRACE();
    if (width < 1 || height < 1 || width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE)
        TVK_THROWF(TVK::BadParmException, "SoftTexture : size %dx%d outside 1..%d", width, height,
                   (int)MAX_TEXTURE_SIDE);
    m_pixels.assign((size_t)width * height, 0);
    ++s_nLiveCount;
    s_nLiveBytes += (int64_t)width * height * 4;
}

SoftTexture::~SoftTexture()
{
    TVK_TRACE();
    --s_nLiveCount;
    s_nLiveBytes -= (int64_t)m_nWidth * m_nHeight * 4;
}

void SoftTexture::scanRuns(int32_t usedWidth, int32_t usedHeight)
{
    TVK_TRACE();
    const int32_t w = std::min(std::max(usedWidth, 0), m_nWidth);
    const int32_t h = std::min(std::max(usedHeight, 0), m_nHeight);
    m_runs.clear();
    m_rowRuns.assign((size_t)m_nHeight + 1, 0);
    bool opaque = w > 0 && h > 0;
    for (int32_t y = 0; y < m_nHeight; ++y) {
        m_rowRuns[y] = (uint32_t)m_runs.size();
        if (y >= h)
            continue;
        const uint32_t* row = m_pixels.data() + (size_t)y * m_nWidth;
        int32_t x = 0;
        while (x < w) {
            if ((row[x] >> 24) == 0) {
                opaque = false;
                ++x;
                continue;
            }
            int32_t end = x + 1;
            while (end < w && (row[end] >> 24) != 0)
                ++end;
            addRuns(row, x, end);
            opaque = opaque && m_runs.back().opaque && m_runs.back().start == x;
            x = end;
        }
    }
    m_rowRuns[m_nHeight] = (uint32_t)m_runs.size();
    m_bOpaque = opaque;
}

void SoftTexture::addRuns(const uint32_t* row, int32_t start, int32_t end)
{
    // A soft edge stays in the run beside it unless the stretch of alpha 255
    // between is long enough for a copy to beat one blend over the lot (which
    // stores opaque groups as they are) and the extra call.
    const int32_t MIN_COPY = 16;
    int32_t from = start;
    int32_t x = start;
    while (x < end) {
        if ((row[x] >> 24) != 255) {
            ++x;
            continue;
        }
        int32_t solidEnd = x + 1;
        while (solidEnd < end && (row[solidEnd] >> 24) == 255)
            ++solidEnd;
        if (solidEnd - x >= MIN_COPY || (x == start && solidEnd == end)) {
            if (from < x)
                m_runs.push_back(Run{(uint16_t)from, (uint16_t)x, false});
            m_runs.push_back(Run{(uint16_t)x, (uint16_t)solidEnd, true});
            from = solidEnd;
        }
        x = solidEnd;
    }
    if (from < end)
        m_runs.push_back(Run{(uint16_t)from, (uint16_t)end, false});
}

bool SoftTexture::getRuns(int32_t y, const Run** runs, int32_t* count) const
{
    if (m_rowRuns.empty() || y < 0 || y >= m_nHeight)
        return false;
    *runs = m_runs.data() + m_rowRuns[y];
    *count = (int32_t)(m_rowRuns[y + 1] - m_rowRuns[y]);
    return true;
}

// ---- Affine2D

Affine2D Affine2D::identity()
{
    return Affine2D{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
}

Affine2D Affine2D::translation(float x, float y)
{
    return Affine2D{1.0f, 0.0f, x, 0.0f, 1.0f, y};
}

Affine2D Affine2D::scaling(float sx, float sy)
{
    return Affine2D{sx, 0.0f, 0.0f, 0.0f, sy, 0.0f};
}

Affine2D Affine2D::rotation(float degrees)
{
    TVK_TRACE();
    const double theta = degrees * 0.017453292;
    const float c = (float)std::cos(theta);
    const float s = (float)std::sin(theta);
    return Affine2D{c, -s, 0.0f, s, c, 0.0f};
}

Affine2D Affine2D::after(const Affine2D& first) const
{
    TVK_TRACE();
    return Affine2D{a * first.a + b * first.d, a * first.b + b * first.e, a * first.c + b * first.f + c,
                    d * first.a + e * first.d, d * first.b + e * first.e, d * first.c + e * first.f + f};
}

void Affine2D::apply(float x, float y, float* outX, float* outY) const
{
    TVK_TRACE();
    *outX = a * x + b * y + c;
    *outY = d * x + e * y + f;
}

bool Affine2D::invert(Affine2D* inverse) const
{
    TVK_TRACE();
    const double det = (double)a * e - (double)b * d;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    const double ia = e / det, ib = -b / det, id = -d / det, ie = a / det;
    const double ic = -(ia * c + ib * f), iff = -(id * c + ie * f);
    const double all[6] = {ia, ib, ic, id, ie, iff};
    for (double v : all) {
        if (!std::isfinite(v))
            return false;
    }
    *inverse = Affine2D{(float)ia, (float)ib, (float)ic, (float)id, (float)ie, (float)iff};
    return true;
}

// ---- Drawing

void softFill(const SoftTarget& target, uint32_t rgb)
{
    TVK_TRACE();
    int32_t c0, c1;
    clipColumns(target, 0, target.width, &c0, &c1);
    if (c0 >= c1)
        return;
    for (int32_t j = (int32_t)firstRow(target); j < (int32_t)endRow(target); ++j) {
        uint32_t* row = target.pixels + (size_t)j * target.pitch;
        std::fill(row + c0, row + c1, rgb);
    }
}

void softDrawQuad(const SoftTarget& target, const Affine2D& toTarget, const SoftQuad& quad, const SoftPaint& paint)
{
    TVK_TRACE();
    if (!target.pixels || (paint.blendMode != 0 && paint.blendMode != 1) || paint.alpha == 0)
        return;
    QuadSetup s;
    if (!setUpQuad(quad, paint, s))
        return;
    if (!tryRowPath(target, toTarget, s) && !tryTranslatedPath(target, toTarget, s))
        drawSampled(target, toTarget, s);
}

bool softQuadIsResampled(const Affine2D& toTarget, const SoftQuad& quad)
{
    QuadSetup s;
    return setUpQuad(quad, SoftPaint{255, 255, 255, 255, 0}, s) && !isOneToOne(toTarget, s);
}

void softResampleQuad(const SoftTarget& target, const Affine2D& toTarget, const SoftQuad& quad)
{
    TVK_TRACE();
    QuadSetup s;
    if (!target.pixels || !setUpQuad(quad, SoftPaint{255, 255, 255, 255, STORE}, s) || isOneToOne(toTarget, s))
        return;
    drawSampled(target, toTarget, s);
}

#include "platform/sdl/turned_sampler.hpp"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace slots {

namespace {

constexpr std::int32_t kHalf = 0x8000;  // half a texel in 16.16

// The four texels around a position (already moved back half a texel), weighted by 7-bit
// fractions: each product of two weights is a quarter of pixman's 8-bit one, so the sum shifted
// by 14 is its sum shifted by 16, truncated alike.
inline std::uint32_t blend(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, std::int32_t x,
                           std::int32_t y) {
    const std::uint32_t kx = static_cast<std::uint32_t>(x >> 9) & 0x7F, ky = static_cast<std::uint32_t>(y >> 9) & 0x7F;
    const std::uint32_t wtl = (128 - kx) * (128 - ky), wtr = kx * (128 - ky), wbl = (128 - kx) * ky, wbr = kx * ky;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = ((tl >> shift) & 0xFF) * wtl + ((tr >> shift) & 0xFF) * wtr +
                                ((bl >> shift) & 0xFF) * wbl + ((br >> shift) & 0xFF) * wbr;
        out |= (c >> 14) << shift;
    }
    return out;
}

// A pixel near or beyond the picture's edge: each texel checked.
std::uint32_t sampleEdge(const PixelView& p, std::int32_t x, std::int32_t y) {
    const int x1 = x >> 16, y1 = y >> 16;
    const auto at = [&p](int tx, int ty) -> std::uint32_t {
        if (tx < 0 || ty < 0 || tx >= p.w || ty >= p.h) return 0;
        return p.pixels[static_cast<std::size_t>(ty) * p.stride + static_cast<std::size_t>(tx)];
    };
    return blend(at(x1, y1), at(x1 + 1, y1), at(x1, y1 + 1), at(x1 + 1, y1 + 1), x, y);
}

// Pixels whose four texels all lie on the picture.
void sampleInsidePlain(const PixelView& p, std::int32_t x, std::int32_t y, std::int32_t du, std::int32_t dv,
                       int count, std::uint32_t* out) {
    for (int i = 0; i < count; ++i, x += du, y += dv) {
        const std::uint32_t* t = p.pixels + static_cast<std::size_t>(y >> 16) * p.stride + (x >> 16);
        out[i] = blend(t[0], t[1], t[p.stride], t[p.stride + 1], x, y);
    }
}

#if defined(__x86_64__)
// Two pixels' texels, their channels paired left with right (top row and bottom row), blended
// across by the weights `across` and down by `down` of the pixels `which` picks.
__attribute__((target("avx2"), always_inline)) inline __m256i blendPairs(__m256i top, __m256i bottom, __m256i across,
                                                                         __m256i down, __m256i which) {
    const __m256i wa = _mm256_permutevar8x32_epi32(across, which);
    const __m256i wd = _mm256_permutevar8x32_epi32(down, which);
    const __m256i upper = _mm256_madd_epi16(top, wa), lower = _mm256_madd_epi16(bottom, wa);
    const __m256i both = _mm256_or_si256(upper, _mm256_slli_epi32(lower, 16));
    return _mm256_srli_epi32(_mm256_madd_epi16(both, wd), 14);
}

// Four pixels at a time: each pixel's two pairs of neighbouring texels are read as two words of
// 64 bits, their channels paired and weighted by multiply-adds, first across, then down.
__attribute__((target("avx2"))) void sampleInsideAvx2(const PixelView& p, std::int32_t x, std::int32_t y,
                                                      std::int32_t du, std::int32_t dv, int count,
                                                      std::uint32_t* out) {
    // Left and right texels' channels side by side: b b g g r r a a, a pixel in each half lane.
    const __m256i pair = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                                          7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i evens = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i odds = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    // The four pixels' positions side by side, stepped four pixels at a time.
    const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
    __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), _mm_mullo_epi32(steps, _mm_set1_epi32(du)));
    __m128i ys = _mm_add_epi32(_mm_set1_epi32(y), _mm_mullo_epi32(steps, _mm_set1_epi32(dv)));
    const __m128i xStep = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(du) * 4));
    const __m128i yStep = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(dv) * 4));
    const __m128i stride = _mm_set1_epi32(static_cast<std::int32_t>(p.stride));
    const __m128i fraction = _mm_set1_epi32(0x7F), whole = _mm_set1_epi32(128);
    const auto pairOf = [](const std::uint32_t* first, const std::uint32_t* second) {
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(second)));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        alignas(16) std::int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_add_epi32(_mm_mullo_epi32(_mm_srai_epi32(ys, 16), stride), _mm_srai_epi32(xs, 16)));
        const std::uint32_t* t0 = p.pixels + at[0];
        const std::uint32_t* t1 = p.pixels + at[1];
        const std::uint32_t* t2 = p.pixels + at[2];
        const std::uint32_t* t3 = p.pixels + at[3];
        const __m256i top4 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairOf(t0, t1)), pairOf(t2, t3), 1);
        const __m256i bottom4 = _mm256_inserti128_si256(
            _mm256_castsi128_si256(pairOf(t0 + p.stride, t1 + p.stride)), pairOf(t2 + p.stride, t3 + p.stride), 1);
        const __m128i kx = _mm_and_si128(_mm_srli_epi32(xs, 9), fraction);
        const __m128i ky = _mm_and_si128(_mm_srli_epi32(ys, 9), fraction);
        const __m256i a4 = _mm256_castsi128_si256(_mm_or_si128(_mm_slli_epi32(kx, 16), _mm_sub_epi32(whole, kx)));
        const __m256i d4 = _mm256_castsi128_si256(_mm_or_si128(_mm_slli_epi32(ky, 16), _mm_sub_epi32(whole, ky)));
        xs = _mm_add_epi32(xs, xStep);
        ys = _mm_add_epi32(ys, yStep);
        const __m256i t = _mm256_shuffle_epi8(top4, pair);
        const __m256i b = _mm256_shuffle_epi8(bottom4, pair);
        // Pixels 0 and 2 come from the low halves of the lanes, 1 and 3 from the high ones.
        const __m256i even = blendPairs(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(b, zero), a4, d4, evens);
        const __m256i odd = blendPairs(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(b, zero), a4, d4, odds);
        const __m256i words = _mm256_packus_epi32(even, odd);  // 0 1 | 2 3
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i four = _mm256_permute4x64_epi64(bytes, 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(four));
    }
    const std::int32_t done = _mm_cvtsi128_si32(xs), doneY = _mm_cvtsi128_si32(ys);
    sampleInsidePlain(p, done, doneY, du, dv, count - i, out + i);
}

// A stretched row's pixels inside the picture, between the source rows `top` and `bottom`: the
// two rows are blended down once per column the row reaches (the weight down is the row's own),
// into 16-bit channels, and then each pixel blends its two columns across, four at a time. The
// sums are those of the four texels' products, so the pixels are those of the other paths.
__attribute__((target("avx2"))) void stretchInsideAvx2(const std::uint32_t* top, const std::uint32_t* bottom,
                                                       std::int32_t x, std::int32_t y, std::int32_t du, int count,
                                                       std::uint32_t* out) {
    const int first = x >> 16;
    const int last = static_cast<int>((x + static_cast<std::int64_t>(count - 1) * du) >> 16) + 1;
    const int columns = last - first + 1;
    thread_local std::vector<std::uint16_t> down;
    if (down.size() < static_cast<std::size_t>(columns) * 4) down.resize(static_cast<std::size_t>(columns) * 4);
    const int ky = (y >> 9) & 0x7F;
    const __m256i wt = _mm256_set1_epi16(static_cast<std::int16_t>(128 - ky));
    const __m256i wb = _mm256_set1_epi16(static_cast<std::int16_t>(ky));
    int c = 0;
    for (; c + 4 <= columns; c += 4) {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + first + c)));
        const __m256i b =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + first + c)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(down.data() + static_cast<std::size_t>(c) * 4),
                            _mm256_add_epi16(_mm256_mullo_epi16(t, wt), _mm256_mullo_epi16(b, wb)));
    }
    for (; c < columns; ++c) {
        for (int k = 0; k < 4; ++k) {
            down[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(
                ((top[first + c] >> (8 * k)) & 0xFF) * static_cast<std::uint32_t>(128 - ky) +
                ((bottom[first + c] >> (8 * k)) & 0xFF) * static_cast<std::uint32_t>(ky));
        }
    }
    const std::uint16_t* column = down.data() - static_cast<std::ptrdiff_t>(first) * 4;
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0);
    // A pixel's two columns, b g r a of the left and of the right, paired channel by channel.
    const __m256i pair = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10,
                                          11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i firstTwo = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i lastTwo = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
    const __m128i fraction = _mm_set1_epi32(0x7F), whole = _mm_set1_epi32(128);
    __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), _mm_mullo_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(du)));
    const __m128i xStep = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(du) * 4));
    const auto load = [column](std::int32_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + static_cast<std::ptrdiff_t>(at) * 4));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        alignas(16) std::int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_srai_epi32(xs, 16));
        const __m128i kx = _mm_and_si128(_mm_srli_epi32(xs, 9), fraction);
        const __m256i w = _mm256_castsi128_si256(_mm_or_si128(_mm_slli_epi32(kx, 16), _mm_sub_epi32(whole, kx)));
        xs = _mm_add_epi32(xs, xStep);
        const __m256i t01 = _mm256_shuffle_epi8(_mm256_set_m128i(load(at[1]), load(at[0])), pair);
        const __m256i t23 = _mm256_shuffle_epi8(_mm256_set_m128i(load(at[3]), load(at[2])), pair);
        const __m256i p01 = _mm256_srli_epi32(_mm256_madd_epi16(t01, _mm256_permutevar8x32_epi32(w, firstTwo)), 14);
        const __m256i p23 = _mm256_srli_epi32(_mm256_madd_epi16(t23, _mm256_permutevar8x32_epi32(w, lastTwo)), 14);
        const __m256i words = _mm256_packus_epi32(p01, p23);  // 0 2 | 1 3
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
    }
    std::int32_t at = _mm_cvtsi128_si32(xs);
    for (; i < count; ++i, at += du) {
        const std::uint16_t* l = column + (at >> 16) * 4;
        const std::uint32_t kx = static_cast<std::uint32_t>(at >> 9) & 0x7F;
        std::uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) pixel |= ((l[k] * (128 - kx) + l[k + 4] * kx) >> 14) << (8 * k);
        out[i] = pixel;
    }
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The pixels i of [0, count) with lo <= x + i * d < hi.
std::pair<int, int> within(std::int64_t x, std::int64_t d, std::int64_t lo, std::int64_t hi, int count) {
    std::int64_t first = 0, end = count;
    if (d == 0) {
        if (x < lo || x >= hi) return {0, 0};
    } else if (d > 0) {
        first = -floorDiv(x - lo, d);         // ceil((lo - x) / d)
        end = -floorDiv(x - hi, d);           // ceil((hi - x) / d)
    } else {
        first = floorDiv(x - hi, -d) + 1;
        end = floorDiv(x - lo, -d) + 1;
    }
    first = std::clamp<std::int64_t>(first, 0, count);
    end = std::clamp<std::int64_t>(end, first, count);
    return {static_cast<int>(first), static_cast<int>(end)};
}

// The pixels inside the picture, on the wide path where the processor has it.
void sampleInside(const PixelView& p, std::int32_t x, std::int32_t y, std::int32_t du, std::int32_t dv, int count,
                  std::uint32_t* out, bool plain) {
#if defined(__x86_64__)
    if (kHasAvx2 && !plain) {
        sampleInsideAvx2(p, x, y, du, dv, count, out);
        return;
    }
#endif
    (void)plain;
    sampleInsidePlain(p, x, y, du, dv, count, out);
}

}  // namespace

void sampleStretchedRow(const PixelView& picture, std::int32_t u, std::int32_t v, std::int32_t du, int count,
                        std::uint32_t* out, bool plain) {
    if (count <= 0 || picture.w <= 0 || picture.h <= 0) return;
    const std::int32_t x = u - kHalf, y = v - kHalf;
    // The row's two source rows, each held to the picture (padded edges), and their weight.
    const int y1 = std::clamp(y >> 16, 0, picture.h - 1), y2 = std::clamp((y >> 16) + 1, 0, picture.h - 1);
    const std::uint32_t* top = picture.pixels + static_cast<std::size_t>(y1) * picture.stride;
    // A picture of one row whose next row lies `stride` words on: the bottom source row, or the
    // top one again where both are held to the same edge row.
    const PixelView rows{top, picture.w, 1, static_cast<std::size_t>(y2 - y1) * picture.stride};
    const std::int32_t fraction = y & 0xFFFF;
    const auto at = [&](int i) { return static_cast<std::int32_t>(x + static_cast<std::int64_t>(i) * du); };
    // Where a pixel's two columns both lie on the picture: its left one in [0, w - 1).
    const auto inside = picture.w >= 2 ? within(x, du, 0, static_cast<std::int64_t>(picture.w - 1) << 16, count)
                                       : std::pair<int, int>{0, 0};
    const auto edge = [&](int i) {
        const std::int32_t sx = at(i);
        const int x1 = std::clamp(sx >> 16, 0, picture.w - 1), x2 = std::clamp((sx >> 16) + 1, 0, picture.w - 1);
        out[i] = blend(top[x1], top[x2], top[rows.stride + x1], top[rows.stride + x2], sx, fraction);
    };
    for (int i = 0; i < inside.first; ++i) edge(i);
    if (inside.first < inside.second) {
        const int n = inside.second - inside.first;
#if defined(__x86_64__)
        if (kHasAvx2 && !plain) {
            stretchInsideAvx2(top, top + rows.stride, at(inside.first), fraction, du, n, out + inside.first);
        } else {
            sampleInside(rows, at(inside.first), fraction, du, 0, n, out + inside.first, true);
        }
#else
        sampleInside(rows, at(inside.first), fraction, du, 0, n, out + inside.first, plain);
#endif
    }
    for (int i = std::max(inside.first, inside.second); i < count; ++i) edge(i);
}

void sampleTurnedRow(const PixelView& picture, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                     int count, std::uint32_t* out, bool plain) {
    const std::int32_t x = u - kHalf, y = v - kHalf;
    // Where a pixel's four texels all lie on the picture: its left one in columns [0, w - 1).
    std::pair<int, int> inside{0, 0};
    if (picture.w >= 2 && picture.h >= 2) {
        const auto across = within(x, du, 0, static_cast<std::int64_t>(picture.w - 1) << 16, count);
        const auto down = within(y, dv, 0, static_cast<std::int64_t>(picture.h - 1) << 16, count);
        inside = {std::max(across.first, down.first), std::min(across.second, down.second)};
        if (inside.first >= inside.second) inside = {0, 0};
    }
    const auto at = [&](int i) {
        return std::pair<std::int32_t, std::int32_t>{static_cast<std::int32_t>(x + static_cast<std::int64_t>(i) * du),
                                                     static_cast<std::int32_t>(y + static_cast<std::int64_t>(i) * dv)};
    };
    for (int i = 0; i < count; ++i) {
        if (i == inside.first && inside.first < inside.second) {
            const auto [sx, sy] = at(i);
            const int n = inside.second - inside.first;
#if defined(__x86_64__)
            if (kHasAvx2 && !plain) {
                sampleInsideAvx2(picture, sx, sy, du, dv, n, out + i);
            } else {
                sampleInsidePlain(picture, sx, sy, du, dv, n, out + i);
            }
#else
            (void)plain;
            sampleInsidePlain(picture, sx, sy, du, dv, n, out + i);
#endif
            i = inside.second - 1;
            continue;
        }
        const auto [sx, sy] = at(i);
        out[i] = sampleEdge(picture, sx, sy);
    }
}

}  // namespace slots

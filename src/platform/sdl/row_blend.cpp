/*
 * Composites one row of premultiplied 32-bit pixels over another: each channel becomes the source
 * plus the target scaled by 255 minus the source's alpha. A scalar loop and an AVX2 loop do the
 * same integer arithmetic. The AVX2 loop takes whole groups of eight and hands the remainder to
 * the scalar one, so a change to the rounding in one has to be made in the other, or the end of a
 * row would differ from its start.
 */
#include "platform/sdl/row_blend.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace slots {

namespace {

// a * b / 255, rounded as pixman rounds it.
inline std::uint32_t times(std::uint32_t a, std::uint32_t b) {
    // 100 * 128 + 0x80 is 12928; adding its own high byte, 50, gives 12978, and the final shift
    // yields 50, where the exact quotient is 50.2.
    const std::uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

void blendPlain(const std::uint32_t* source, std::uint32_t* target, int count, std::uint32_t alpha) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t s = source[i];
        if (alpha != 255) {
            std::uint32_t masked = 0;
            for (int shift = 0; shift < 32; shift += 8) masked |= times((s >> shift) & 0xFF, alpha) << shift;
            s = masked;
        }
        // Taken after the fade, so an opaque pixel at alpha 128 leaves 127 for the target.
        const std::uint32_t rest = 255 - (s >> 24), d = target[i];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t c = times((d >> shift) & 0xFF, rest) + ((s >> shift) & 0xFF);
            out |= (c > 255 ? 255 : c) << shift;
        }
        target[i] = out;
    }
}

#if defined(__x86_64__)
// Sixteen channels of 16 bits times as many weights, over 255, rounded as pixman rounds it.
__attribute__((target("avx2"), always_inline)) inline __m256i times16(__m256i a, __m256i b) {
    // Nothing overflows 16 bits: 255 * 255 + 128 is 65153, and adding its high byte gives 65407.
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(0x80));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"), always_inline)) inline __m256i spreadAlpha(__m256i p) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, 0xFF), 0xFF);
}

__attribute__((target("avx2"))) void blendAvx2(const std::uint32_t* source, std::uint32_t* target, int count,
                                               std::uint32_t alpha) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(0xFF);
    const __m256i opacity = _mm256_set1_epi16(static_cast<std::int16_t>(alpha));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
        // Unpacking and the later packing both work within 128-bit halves, so the pixels come back
        // in their original order.
        __m256i sLow = _mm256_unpacklo_epi8(s, zero), sHigh = _mm256_unpackhi_epi8(s, zero);
        if (alpha != 255) {
            sLow = times16(sLow, opacity);
            sHigh = times16(sHigh, opacity);
        }
        const __m256i dLow = times16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, spreadAlpha(sLow)));
        const __m256i dHigh = times16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, spreadAlpha(sHigh)));
        const __m256i out = _mm256_adds_epu8(_mm256_packus_epi16(dLow, dHigh), _mm256_packus_epi16(sLow, sHigh));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), out);
    }
    // The last zero to seven pixels.
    blendPlain(source + i, target + i, count - i, alpha);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

void blendRowOver(const std::uint32_t* source, std::uint32_t* target, int count, std::uint8_t alpha, bool plain) {
#if defined(__x86_64__)
    if (kHasAvx2 && !plain) {
        blendAvx2(source, target, count, alpha);
        return;
    }
#endif
    (void)plain;
    blendPlain(source, target, count, alpha);
}

}  // namespace slots

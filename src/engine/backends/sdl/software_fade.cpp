/*
 * Cross-fades a block of kept pixels over a 32-bit software surface, writing the result into that
 * surface. Every byte of a pixel, alpha included, is mixed by the same formula, so channel order
 * does not matter. The SSE2 path and the plain one give identical pixels. Nothing is clipped here:
 * the rectangle must lie inside both the kept block and the target, whose pixels must be
 * accessible.
 */
#include "engine/backends/sdl/software_fade.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

/// (a · alpha + b · (255 − alpha)) / 255 on the two 8-bit lanes (bits 0 and 16) at once, rounded.
inline std::uint32_t mixLanes(std::uint32_t a, std::uint32_t b, std::uint32_t alpha) {
    // Adding 128 and then the sum's own high byte divides by 255 with rounding. For 200 over 100
    // at alpha 128: 25600 + 12700 + 128 = 38428, plus 150 is 38578, and shifted by 8 gives 150. A
    // lane peaks at 65025 + 128 + 254 = 65407, so it never carries into its neighbour.
    std::uint32_t x = a * alpha + b * (255 - alpha) + 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline std::uint32_t mix(std::uint32_t kept, std::uint32_t under, std::uint32_t alpha) {
    return mixLanes(kept & 0x00ff00ffu, under & 0x00ff00ffu, alpha) |
           mixLanes((kept >> 8) & 0x00ff00ffu, (under >> 8) & 0x00ff00ffu, alpha) << 8;
}

std::uint32_t* rowOf(SDL_Surface* target, int y, int x) {
    // The surface's pitch counts bytes, so the row is found on a byte pointer before the cast.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * target->pitch) +
           x;
}

const std::uint32_t* keptRow(const std::uint32_t* kept, int pitch, SDL_Point origin, int y, int x) {
    // Here the pitch counts pixels, and x and y are target coordinates: with origin (10, 20) and
    // pitch 100, pixel (12, 21) is at index 102.
    return kept + static_cast<std::ptrdiff_t>(y - origin.y) * pitch + (x - origin.x);
}

}  // namespace

void fadeOverPlainly(const std::uint32_t* kept, int keptPitch, SDL_Point keptOrigin, SDL_Surface* target,
                     const SDL_Rect& rect, int alpha) {
    const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint32_t* in = keptRow(kept, keptPitch, keptOrigin, y, rect.x);
        std::uint32_t* out = rowOf(target, y, rect.x);
        for (int x = 0; x < rect.w; ++x) out[x] = mix(in[x], out[x], a);
    }
}

void fadeOver(const std::uint32_t* kept, int keptPitch, SDL_Point keptOrigin, SDL_Surface* target,
              const SDL_Rect& rect, int alpha) {
#if defined(__SSE2__)
    const auto a = static_cast<short>(std::clamp(alpha, 0, 255));
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepKept = _mm_set1_epi16(a), keepUnder = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i half = _mm_set1_epi16(128);
    // Four pixels at a time, each channel in a 16-bit lane: the same sums and rounding as mix().
    const auto mixed = [&](__m128i k, __m128i u) {
        // Sums reach 65153, past the signed 16-bit range, but the low halves and the logical
        // shifts treat them as unsigned.
        __m128i x =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(k, keepKept), _mm_mullo_epi16(u, keepUnder)), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint32_t* in = keptRow(kept, keptPitch, keptOrigin, y, rect.x);
        std::uint32_t* out = rowOf(target, y, rect.x);
        int x = 0;
        // A width of 10 takes two steps of four here and leaves pixels 8 and 9 to the loop below.
        // The loads and stores are unaligned because rect.x may be anything.
        for (; x + 4 <= rect.w; x += 4) {
            const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
            const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            const __m128i low = mixed(_mm_unpacklo_epi8(k, zero), _mm_unpacklo_epi8(u, zero));
            const __m128i high = mixed(_mm_unpackhi_epi8(k, zero), _mm_unpackhi_epi8(u, zero));
            // Each lane is at most 255 by now, so the saturating pack changes no value.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
        }
        for (; x < rect.w; ++x) out[x] = mix(in[x], out[x], static_cast<std::uint32_t>(a));
    }
#else
    fadeOverPlainly(kept, keptPitch, keptOrigin, target, rect, alpha);
#endif
}

}  // namespace eng

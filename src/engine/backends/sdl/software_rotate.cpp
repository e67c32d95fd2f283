#include "engine/backends/sdl/software_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

/// Sample positions carry 32 fraction bits (a row's steps add up no error worth
/// seeing); the bilinear weights use the top 8 of them.
constexpr int kFractionBits = 32;
// Two to the power of kFractionBits; the two must change together.
constexpr double kOne = 4294967296.0;

/// Each 16-bit lane (bits 0 and 16) divided by 255, rounded; lanes up to 255 * 255.
inline std::uint32_t div255Lanes(std::uint32_t x) {
    // For 200 * 100 = 20000: plus 128 is 20128, plus its own high byte 78 is 20206, and shifted
    // down 78 (exactly 78.4). The largest lane reaches 65407, so nothing spills into the next one.
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

/// a + (b - a) * f / 256 on all four channels at once; f in 0 … 255.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // The weights sum to 256, so a lane reaches at most 255 * 256 = 65280 and fits its 16 bits.
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
    const std::uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

/// Premultiplied source over the target: what lies under keeps (255 - alpha) / 255 of itself.
inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    // With source alpha 128, keep is 127: a target channel of 200 keeps 100, and a source channel
    // of 64 makes it 164.
    const std::uint32_t keep = 255 - (src >> 24);
    const std::uint32_t rb = div255Lanes((dst & 0x00ff00ffu) * keep);
    const std::uint32_t ag = div255Lanes(((dst >> 8) & 0x00ff00ffu) * keep) << 8;
    return src + (rb | ag);  // each channel of src is at most its alpha: no carry
}

/// Premultiplied source added to the target's colour, each channel at most 255; the target's alpha stays.
inline std::uint32_t added(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t out = dst & 0xff000000u;
    // Channel by channel, because a sum such as 200 + 100 would carry into its neighbour before it
    // could be held at 255.
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sum = ((src >> shift) & 0xffu) + ((dst >> shift) & 0xffu);
        out |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return out;
}

inline std::uint32_t swapRedBlue(std::uint32_t c) {
    return (c & 0xff00ff00u) | ((c >> 16) & 0xffu) | ((c & 0xffu) << 16);
}

/// Scales a premultiplied pixel by the tint: colour by colour × alpha, alpha by alpha.
struct Tint {
    // Each factor is a product of two bytes, so apply() divides them all by 255 * 255 = 65025.
    // Colour is scaled by the tint's alpha as well because the pixel is premultiplied; this keeps
    // each channel at most its alpha, which over() relies on.
    explicit Tint(SDL_Color c)
        : plain(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255),
          r(c.r * c.a),
          g(c.g * c.a),
          b(c.b * c.a),
          a(c.a * 255) {}
    [[nodiscard]] std::uint32_t apply(std::uint32_t p) const {
        if (plain) return p;
        const auto scale = [](std::uint32_t v, std::uint32_t by) { return (v * by + 32512) / 65025; };
        return scale(p >> 24, a) << 24 | scale((p >> 16) & 0xffu, r) << 16 | scale((p >> 8) & 0xffu, g) << 8 |
               scale(p & 0xffu, b);
    }
    bool plain;
    std::uint32_t r, g, b, a;
};

/// The whole pixels X for which lo <= f0 + X * d < hi, widened by one on each side (rounding).
void narrow(double f0, double d, double lo, double hi, int& first, int& last) {
    // The coordinate hardly changes along the row, so the row is wholly in or wholly out, and
    // dividing by d is avoided.
    if (std::fabs(d) < 1e-12) {
        if (f0 < lo || f0 >= hi) last = first - 1;
        return;
    }
    double a = (lo - f0) / d, b = (hi - f0) / d;
    // A negative step meets the upper bound first. With f0 = -3, d = 0.5 and bounds 0 and 10, a is
    // 6 and b is 26, which widens to 5 and 27.
    if (a > b) std::swap(a, b);
    first = std::max(first, static_cast<int>(std::max(std::floor(a), -1e9)) - 1);
    last = std::min(last, static_cast<int>(std::min(std::ceil(b), 1e9)) + 1);
}

/// The visible disc's radius in target pixels (a stretched picture's disc is
/// an ellipse: the larger of its two radii).
double visibleRadiusOnTarget(double visibleRadius, int width, int height, const TurnedCopy& copy) {
    return visibleRadius *
           std::max(copy.dst.w / static_cast<double>(width), copy.dst.h / static_cast<double>(height));
}
double visibleRadiusOnTarget(const TurnablePicture& picture, const TurnedCopy& copy) {
    return visibleRadiusOnTarget(picture.visibleRadius(), picture.width(), picture.height(), copy);
}

/// One row's run of target pixels and where each samples the bordered picture:
/// 32.32 fixed-point positions, stepping by (stepU, stepV) a pixel.
struct Span {
    const std::uint32_t* origin;  ///< the bordered picture's first texel
    int stride;                   ///< texels a row
    std::int64_t u, v;            ///< the first pixel's sample position
    std::int64_t stepU, stepV;
    std::uint32_t* out;  ///< the first pixel
    int count;
};

/// The sample position's texel, the top-left of the four it blends.
inline const std::uint32_t* texelAt(const Span& s, std::int64_t u, std::int64_t v) {
    return s.origin + (v >> kFractionBits) * s.stride + (u >> kFractionBits);
}

/// Pixel by pixel, any tint; every pixel's four texels must lie inside the bordered picture.
template <bool Swap, bool Add>
void drawSpanPlainly(const Span& s, const Tint& tint) {
    std::int64_t u = s.u, v = s.v;
    std::uint32_t* out = s.out;
    for (int i = 0; i < s.count; ++i, u += s.stepU, v += s.stepV, ++out) {
        const std::uint32_t* p = texelAt(s, u, v);
        const std::uint32_t c00 = p[0], c10 = p[1], c01 = p[s.stride], c11 = p[s.stride + 1];
        if ((c00 | c10 | c01 | c11) == 0) continue;  // all four clear: nothing to draw
        const auto fu = static_cast<std::uint32_t>(u >> (kFractionBits - 8)) & 0xffu;
        const auto fv = static_cast<std::uint32_t>(v >> (kFractionBits - 8)) & 0xffu;
        std::uint32_t src = tint.apply(lerp(lerp(c00, c10, fu), lerp(c01, c11, fu), fv));
        if constexpr (Swap) src = swapRedBlue(src);
        *out = Add ? added(src, *out) : over(src, *out);
    }
}

#if defined(__SSE2__)
/// Two pixels at a time, untinted, with each channel in a 16-bit lane: the same
/// sums, roundings and blends as drawSpanPlainly, so the same pixels come out.
template <bool Swap, bool Add>
void drawSpanUntinted(const Span& s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    std::int64_t u = s.u, v = s.v;
    std::uint32_t* out = s.out;
    int i = 0;
    // A pixel's two texels side by side in one load, the row below in another;
    // (256 - f, f) weighs the left and right one of a pixel in one multiply.
    const auto texels = [](const std::uint32_t* p0, const std::uint32_t* p1) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
    };
    const auto row = [&](__m128i both, __m128i w0, __m128i w1) {
        const __m128i a = _mm_mullo_epi16(_mm_unpacklo_epi8(both, zero), w0);
        const __m128i b = _mm_mullo_epi16(_mm_unpackhi_epi8(both, zero), w1);
        return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), 8);
    };
    const auto across = [&](std::uint32_t f) {
        const __m128i right = _mm_set1_epi16(static_cast<short>(f));
        return _mm_unpacklo_epi64(_mm_sub_epi16(full, right), right);
    };
    for (; i + 2 <= s.count; i += 2, out += 2) {
        const std::uint32_t* p0 = texelAt(s, u, v);
        const auto fu0 = static_cast<std::uint32_t>(u >> (kFractionBits - 8)) & 0xffu;
        const auto fv0 = static_cast<std::uint32_t>(v >> (kFractionBits - 8)) & 0xffu;
        u += s.stepU;
        v += s.stepV;
        const std::uint32_t* p1 = texelAt(s, u, v);
        const auto fu1 = static_cast<std::uint32_t>(u >> (kFractionBits - 8)) & 0xffu;
        const auto fv1 = static_cast<std::uint32_t>(v >> (kFractionBits - 8)) & 0xffu;
        u += s.stepU;
        v += s.stepV;
        const __m128i above = texels(p0, p1), below = texels(p0 + s.stride, p1 + s.stride);
        // All eight clear (much of a soft light is): nothing to draw.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(above, below), zero)) == 0xffff) {
            continue;
        }
        const __m128i w0 = across(fu0), w1 = across(fu1);
        const __m128i top = row(above, w0, w1);
        const __m128i bottom = row(below, w0, w1);
        const __m128i down = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(fv0)),
                                                _mm_set1_epi16(static_cast<short>(fv1)));
        __m128i src = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(full, down)), _mm_mullo_epi16(bottom, down)), 8);
        if constexpr (Swap) {
            src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)),
                                      _MM_SHUFFLE(3, 0, 1, 2));
        }
        const __m128i dst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out));
        __m128i blended;
        if constexpr (Add) {
            const __m128i sum = _mm_adds_epu8(_mm_packus_epi16(src, src), dst);
            const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
            blended = _mm_or_si128(_mm_andnot_si128(alpha, sum), _mm_and_si128(alpha, dst));
        } else {
            // What lies under keeps (255 - alpha) / 255 of itself, divided as div255Lanes does.
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)),
                                                      _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
            __m128i under =
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), keep), _mm_set1_epi16(128));
            under = _mm_srli_epi16(_mm_add_epi16(under, _mm_srli_epi16(under, 8)), 8);
            blended = _mm_packus_epi16(_mm_add_epi16(src, under), zero);
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), blended);
    }
    if (i < s.count) {
        Span rest = s;
        rest.u = u;
        rest.v = v;
        rest.out = out;
        rest.count = s.count - i;
        drawSpanPlainly<Swap, Add>(rest, Tint(SDL_Color{255, 255, 255, 255}));
    }
}
#endif

template <bool Swap, bool Add>
void drawSpan(const Span& s, const Tint& tint, TurnPath path) {
#if defined(__SSE2__)
    if (tint.plain && path == TurnPath::Fastest) {
        drawSpanUntinted<Swap, Add>(s);
        return;
    }
#endif
    (void)path;
    drawSpanPlainly<Swap, Add>(s, tint);
}

template <bool Swap, bool Add>
void drawRows(const TurnablePicture& picture, const TurnedCopy& copy, SDL_Surface* target,
              const SDL_Rect& area, TurnPath path) {
    const double radians = copy.degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double kx = picture.width() / static_cast<double>(copy.dst.w);
    const double ky = picture.height() / static_cast<double>(copy.dst.h);
    const double cx = copy.dst.x + copy.dst.w / 2.0, cy = copy.dst.y + copy.dst.h / 2.0;
    const double flip = copy.mirrored ? -1.0 : 1.0;
    // Sample positions in the bordered picture, whose texel i sits at i + 1 (0 is the border).
    const double du = c * kx, dv = -s * ky * flip;
    const double limitU = picture.width() + 1, limitV = picture.height() + 1;
    const auto limitUf = static_cast<std::uint64_t>(limitU * kOne);
    const auto limitVf = static_cast<std::uint64_t>(limitV * kOne);
    const auto inside = [&](std::int64_t u, std::int64_t v) {
        return static_cast<std::uint64_t>(u) < limitUf && static_cast<std::uint64_t>(v) < limitVf;
    };
    Span span{picture.row(-1),         picture.stride(),        0,       0,
              std::llround(du * kOne), std::llround(dv * kOne), nullptr, 0};
    const Tint tint(copy.tint);
    const double radius = visibleRadiusOnTarget(picture, copy);

    for (int y = area.y; y < area.y + area.h; ++y) {
        const double py = y + 0.5 - cy;
        const double px0 = 0.5 - cx;  // at x = 0
        const double u0 = (px0 * c + py * s + copy.dst.w / 2.0) * kx + 0.5;
        double ly0 = -px0 * s + py * c + copy.dst.h / 2.0;
        if (copy.mirrored) ly0 = copy.dst.h - ly0;
        const double v0 = ly0 * ky + 0.5;
        int first = area.x, last = area.x + area.w - 1;
        // Outside the visible disc every sample is clear.
        const double across = radius * radius - py * py;
        if (across < 0) continue;
        const double half = std::sqrt(across);
        first = std::max(first, static_cast<int>(std::floor(cx - half)) - 1);
        last = std::min(last, static_cast<int>(std::ceil(cx + half)) + 1);
        narrow(u0, du, 0, limitU, first, last);
        narrow(v0, dv, 0, limitV, first, last);
        first = std::max(first, area.x);
        last = std::min(last, area.x + area.w - 1);
        // From the row's start, not the clip's: a pixel samples alike however the clip cuts the row.
        const std::int64_t rowU = std::llround(u0 * kOne), rowV = std::llround(v0 * kOne);
        // The pixels sampling inside the picture are one run (both positions move linearly
        // along the row): the ends outside it, left by the rounded narrowing, are trimmed.
        while (first <= last && !inside(rowU + first * span.stepU, rowV + first * span.stepV)) ++first;
        while (last >= first && !inside(rowU + last * span.stepU, rowV + last * span.stepV)) --last;
        if (first > last) continue;
        span.u = rowU + first * span.stepU;
        span.v = rowV + first * span.stepV;
        span.out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * target->pitch) +
                   first;
        span.count = last - first + 1;
        drawSpan<Swap, Add>(span, tint, path);
    }
}

}  // namespace

TurnablePicture::TurnablePicture(const void* argb, int width, int height, int pitch)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_ + 2) * static_cast<std::size_t>(height_ + 2), 0) {
    double farthest = -1;  // squared, of the pixels not clear
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(argb) + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint32_t* out =
            pixels_.data() + static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride()) + 1;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, in + static_cast<std::ptrdiff_t>(x) * 4, 4);
            const std::uint32_t a = p >> 24;
            const auto mul = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            out[x] = a << 24 | mul((p >> 16) & 0xffu) << 16 | mul((p >> 8) & 0xffu) << 8 | mul(p & 0xffu);
            if (out[x] == 0) continue;
            const double dx = x + 0.5 - width_ / 2.0, dy = y + 0.5 - height_ / 2.0;
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    // A bilinear sample blends the pixels whose centres lie within one pixel across and one down.
    if (farthest >= 0) visibleRadius_ = std::sqrt(farthest) + std::sqrt(2.0);
}

SDL_Rect turnedReach(const TurnablePicture& picture, const TurnedCopy& copy) {
    return turnedReach(picture.visibleRadius(), picture.width(), picture.height(), copy);
}

SDL_Rect turnedReach(double visibleRadius, int width, int height, const TurnedCopy& copy) {
    if (width <= 0 || height <= 0 || copy.dst.w <= 0 || copy.dst.h <= 0) return {};
    const double radians = copy.degrees * 3.14159265358979323846 / 180.0;
    const double radius = visibleRadiusOnTarget(visibleRadius, width, height, copy);
    const double halfW = std::min(
        radius, (std::fabs(std::cos(radians)) * copy.dst.w + std::fabs(std::sin(radians)) * copy.dst.h) / 2);
    const double halfH = std::min(
        radius, (std::fabs(std::sin(radians)) * copy.dst.w + std::fabs(std::cos(radians)) * copy.dst.h) / 2);
    const double cx = copy.dst.x + copy.dst.w / 2.0, cy = copy.dst.y + copy.dst.h / 2.0;
    const int x0 = static_cast<int>(std::floor(cx - halfW)) - 1,
              y0 = static_cast<int>(std::floor(cy - halfH)) - 1;
    const int x1 = static_cast<int>(std::ceil(cx + halfW)) + 2,
              y1 = static_cast<int>(std::ceil(cy + halfH)) + 2;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

std::vector<SDL_Rect> turnedReachInBands(const TurnablePicture& picture, const TurnedCopy& copy,
                                         const SDL_Rect& clip, int bands) {
    const SDL_Rect whole = turnedReach(picture, copy);
    std::vector<SDL_Rect> out;
    SDL_Rect reach{};
    if (bands <= 0 || SDL_IntersectRect(&whole, &clip, &reach) == SDL_FALSE) return out;
    const double radius = visibleRadiusOnTarget(picture, copy);
    const double cx = copy.dst.x + copy.dst.w / 2.0, cy = copy.dst.y + copy.dst.h / 2.0;
    for (int b = 0; b < bands; ++b) {
        const int y0 = reach.y + reach.h * b / bands, y1 = reach.y + reach.h * (b + 1) / bands;
        if (y1 <= y0) continue;
        // The row whose centre lies nearest the disc's has its widest run (as drawRows() finds it).
        const double top = y0 + 0.5 - cy, bottom = y1 - 0.5 - cy;
        const double nearest = top <= 0 && bottom >= 0 ? 0.0 : std::min(std::fabs(top), std::fabs(bottom));
        const double across = radius * radius - nearest * nearest;
        if (across < 0) continue;
        const double half = std::sqrt(across);
        const int x0 = std::max(reach.x, static_cast<int>(std::floor(cx - half)) - 1);
        const int x1 = std::min(reach.x + reach.w, static_cast<int>(std::ceil(cx + half)) + 2);
        if (x1 > x0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

bool canDrawTurnedInto(const SDL_Surface* target) {
    if (!target || !target->format || !target->pixels) return false;
    // Four layouts with 8 bits per channel, differing only in the order of red and blue and in
    // whether the top byte is alpha.
    switch (target->format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888:
            return true;
        default:
            return false;
    }
}

bool drawTurned(const TurnablePicture& picture, const TurnedCopy& copy, SDL_Surface* target,
                const SDL_Rect& clip, TurnPath path) {
    if (!canDrawTurnedInto(target)) return false;
    if (copy.blend != SDL_BLENDMODE_BLEND && copy.blend != SDL_BLENDMODE_ADD) return false;
    if (picture.width() <= 0 || picture.height() <= 0 || copy.dst.w <= 0 || copy.dst.h <= 0 ||
        copy.tint.a == 0)
        return true;
    const SDL_Rect reach = turnedReach(picture, copy);
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect inClip{}, area{};
    if (SDL_IntersectRect(&clip, &whole, &inClip) == SDL_FALSE) return true;
    if (SDL_IntersectRect(&inClip, &reach, &area) == SDL_FALSE) return true;
    const Uint32 format = target->format->format;
    const bool swap = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
    const bool add = copy.blend == SDL_BLENDMODE_ADD;
    if (swap) {
        add ? drawRows<true, true>(picture, copy, target, area, path)
            : drawRows<true, false>(picture, copy, target, area, path);
    } else {
        add ? drawRows<false, true>(picture, copy, target, area, path)
            : drawRows<false, false>(picture, copy, target, area, path);
    }
    return true;
}

}  // namespace eng

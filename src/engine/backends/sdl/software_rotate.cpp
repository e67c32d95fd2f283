/*
 * Draws a picture turned, and mirrored if asked, straight into a 32-bit surface in one pass over
 * the target's pixels. TurnablePicture first stores the source premultiplied inside a clear border
 * one texel wide. drawTurned then checks target and blend, narrows the work to the pixels in reach
 * and picks one of four drawRows variants. For each row, drawRows maps a pixel centre back into
 * the picture and steps on in fixed point, mixing four neighbouring texels per pixel. The border
 * lets those four be read at the picture's edge without further tests, and fades the edge out.
 */
#include "engine/backends/sdl/software_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Swap and Add are template parameters so that the pixel loop does not test them. The area must
// lie inside the target, since writes are not checked against it, and the copy's sides must not be
// zero, since they are divided by.
template <bool Swap, bool Add>
void drawRows(const TurnablePicture& picture, const TurnedCopy& copy, SDL_Surface* target,
              const SDL_Rect& area) {
    const double radians = copy.degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double kx = picture.width() / static_cast<double>(copy.dst.w);
    const double ky = picture.height() / static_cast<double>(copy.dst.h);
    const double cx = copy.dst.x + copy.dst.w / 2.0, cy = copy.dst.y + copy.dst.h / 2.0;
    const double flip = copy.mirrored ? -1.0 : 1.0;
    // Sample positions in the bordered picture, whose texel i sits at i + 1 (0 is the border).
    const double du = c * kx, dv = -s * ky * flip;
    // Below these limits the texel's whole part is at most the width (or height), so its right and
    // lower neighbours are at worst the clear border.
    const double limitU = picture.width() + 1, limitV = picture.height() + 1;
    const auto limitUf = static_cast<std::uint64_t>(limitU * kOne);
    const auto limitVf = static_cast<std::uint64_t>(limitV * kOne);
    const auto stepU = static_cast<std::int64_t>(std::llround(du * kOne));
    const auto stepV = static_cast<std::int64_t>(std::llround(dv * kOne));
    const int stride = picture.stride();
    const std::uint32_t* const origin = picture.row(-1);
    const Tint tint(copy.tint);

    for (int y = area.y; y < area.y + area.h; ++y) {
        const double py = y + 0.5 - cy;
        const double px0 = 0.5 - cx;  // at x = 0
        // Turns the pixel centre back about the copy's centre. The added 0.5 puts texel centres on
        // whole positions: 0.5 in the source becomes 1.0, exactly the first real texel.
        const double u0 = (px0 * c + py * s + copy.dst.w / 2.0) * kx + 0.5;
        double ly0 = -px0 * s + py * c + copy.dst.h / 2.0;
        // Mirroring swaps top and bottom in the copy's own unturned frame: at height 40, position
        // 5 reads 35. The sign of dv follows through flip.
        if (copy.mirrored) ly0 = copy.dst.h - ly0;
        const double v0 = ly0 * ky + 0.5;
        int first = area.x, last = area.x + area.w - 1;
        // Both calls shrink the same span, leaving the pixels that may hit the picture in both
        // directions; the test in the loop settles the ends.
        narrow(u0, du, 0, limitU, first, last);
        narrow(v0, dv, 0, limitV, first, last);
        first = std::max(first, area.x);
        last = std::min(last, area.x + area.w - 1);
        if (first > last) continue;
        // From the row's start, not the clip's: a pixel samples alike however the clip cuts the row.
        auto u = static_cast<std::int64_t>(std::llround(u0 * kOne)) + first * stepU;
        auto v = static_cast<std::int64_t>(std::llround(v0 * kOne)) + first * stepV;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * target->pitch) +
                    first;
        for (int x = first; x <= last; ++x, u += stepU, v += stepV, ++out) {
            // As unsigned numbers negative positions become huge, so one comparison covers both
            // ends.
            if (static_cast<std::uint64_t>(u) >= limitUf || static_cast<std::uint64_t>(v) >= limitVf)
                continue;
            // A position of 3.25 takes texel 3 and its neighbour 4, with a weight of 64 out of 256
            // for the latter.
            const std::uint32_t* p = origin + (v >> kFractionBits) * stride + (u >> kFractionBits);
            const std::uint32_t c00 = p[0], c10 = p[1], c01 = p[stride], c11 = p[stride + 1];
            if ((c00 | c10 | c01 | c11) == 0) continue;  // all four clear: nothing to draw
            const auto fu = static_cast<std::uint32_t>(u >> (kFractionBits - 8)) & 0xffu;
            const auto fv = static_cast<std::uint32_t>(v >> (kFractionBits - 8)) & 0xffu;
            std::uint32_t src = tint.apply(lerp(lerp(c00, c10, fu), lerp(c01, c11, fu), fv));
            // After the tint, which expects red in bits 16 to 23.
            if constexpr (Swap) src = swapRedBlue(src);
            *out = Add ? added(src, *out) : over(src, *out);
        }
    }
}

}  // namespace

TurnablePicture::TurnablePicture(const void* argb, int width, int height, int pitch)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_ + 2) * static_cast<std::size_t>(height_ + 2), 0) {
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(argb) + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint32_t* out =
            pixels_.data() + static_cast<std::size_t>(y + 1) * static_cast<std::size_t>(stride()) + 1;
        for (int x = 0; x < width_; ++x) {
            // Copied bytewise, so the source rows need no alignment.
            std::uint32_t p = 0;
            std::memcpy(&p, in + static_cast<std::ptrdiff_t>(x) * 4, 4);
            const std::uint32_t a = p >> 24;
            // Colour 200 at alpha 128 becomes 100; at alpha 0 any colour becomes 0, which lets
            // drawRows skip clear texels by comparing with zero.
            const auto mul = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            out[x] = a << 24 | mul((p >> 16) & 0xffu) << 16 | mul((p >> 8) & 0xffu) << 8 | mul(p & 0xffu);
        }
    }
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
                const SDL_Rect& clip) {
    // False asks the caller to draw the copy another way; true also covers copies with nothing to
    // draw.
    if (!canDrawTurnedInto(target)) return false;
    if (copy.blend != SDL_BLENDMODE_BLEND && copy.blend != SDL_BLENDMODE_ADD) return false;
    if (picture.width() <= 0 || picture.height() <= 0 || copy.dst.w <= 0 || copy.dst.h <= 0 ||
        copy.tint.a == 0)
        return true;
    // Only the pixels the turned rectangle can reach: its corners' bounds.
    const double radians = copy.degrees * 3.14159265358979323846 / 180.0;
    // A 100 by 20 copy turned by 90 degrees has halves of 10 and 50. The rectangle built from them
    // goes at least a pixel past the corners on each side.
    const double halfW =
        (std::fabs(std::cos(radians)) * copy.dst.w + std::fabs(std::sin(radians)) * copy.dst.h) / 2;
    const double halfH =
        (std::fabs(std::sin(radians)) * copy.dst.w + std::fabs(std::cos(radians)) * copy.dst.h) / 2;
    const double cx = copy.dst.x + copy.dst.w / 2.0, cy = copy.dst.y + copy.dst.h / 2.0;
    const SDL_Rect reach{
        static_cast<int>(std::floor(cx - halfW)) - 1, static_cast<int>(std::floor(cy - halfH)) - 1,
        static_cast<int>(std::ceil(2 * halfW)) + 3, static_cast<int>(std::ceil(2 * halfH)) + 3};
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect inClip{}, area{};
    if (SDL_IntersectRect(&clip, &whole, &inClip) == SDL_FALSE) return true;
    if (SDL_IntersectRect(&inClip, &reach, &area) == SDL_FALSE) return true;
    const Uint32 format = target->format->format;
    // Pictures are kept in ARGB order, so targets with blue in the high colour byte need the two
    // exchanged.
    const bool swap = format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888;
    const bool add = copy.blend == SDL_BLENDMODE_ADD;
    if (swap) {
        add ? drawRows<true, true>(picture, copy, target, area)
            : drawRows<true, false>(picture, copy, target, area);
    } else {
        add ? drawRows<false, true>(picture, copy, target, area)
            : drawRows<false, false>(picture, copy, target, area);
    }
    return true;
}

}  // namespace eng

#pragma once
// Colours for the painters: plain RGBA doubles in 0..1, with the few mixing
// helpers an artist reaches for (lighter, darker, more transparent).

#include <cairo.h>

#include <cstdint>

namespace artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

/// A colour from 0xRRGGBB and an alpha.
constexpr Rgba hex(std::uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

/// Linear blend: t = 0 gives `a`, t = 1 gives `b`.
constexpr Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Rgba lighter(Rgba c, double t) {
    return mix(c, Rgba{1, 1, 1, c.a}, t);
}
constexpr Rgba darker(Rgba c, double t) {
    return mix(c, Rgba{0, 0, 0, c.a}, t);
}
constexpr Rgba withAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}
/// Grey of the same brightness, for dimmed and locked looks.
constexpr Rgba greyed(Rgba c) {
    double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return {y, y, y, c.a};
}

inline void setSource(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
inline void addStop(cairo_pattern_t* p, double offset, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

inline constexpr Rgba kWhite = hex(0xffffff);
inline constexpr Rgba kBlack = hex(0x000000);
inline constexpr Rgba kClear = hex(0x000000, 0.0);

}  // namespace artgen

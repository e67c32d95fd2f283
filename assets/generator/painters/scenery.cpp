/*
 * Paints landscape parts as cairo paths filled with gradients, each built back to front so that
 * later shapes hide the joins of earlier ones. The parts do not call one another and keep nothing
 * between calls, so the caller's order decides what overlaps. They share the context's current
 * path, which is why a preserved fill and its outline are followed by cairo_new_path before the
 * next shape. Heights are subtracted because y grows downwards. Tree fruit is scattered by the
 * caller's generator, while the plank grain seeds its own.
 */
#include "painters/scenery.h"

#include <cmath>
#include <numbers>

#include "core/shapes.h"
#include "painters/kit.h"

namespace artgen {

namespace {
constexpr double kPi = std::numbers::pi;
}

void sky(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom) {
    cairo_rectangle(cr, x, y, w, h);
    linear(cr, 0, y, 0, y + h, {{0, top}, {1, bottom}});
    cairo_fill(cr);
}

void sun(Canvas& canvas, double cx, double cy, double r) {
    cairo_t* cr = canvas.cr();
    ellipse(cr, cx, cy, r * 3, r * 3);
    // The glow's middle stop falls at 0.35 * 3r = 1.05r, just outside the disc painted next, so
    // the visible halo fades from there to nothing at 3r.
    radial(cr, cx, cy, r * 3, {{0, hex(0xfffbe0, 0.8)}, {0.35, hex(0xfff4b0, 0.35)}, {1, hex(0xfff4b0, 0)}});
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r);
    radial(cr, cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r,
           {{0, hex(0xffffff)}, {0.5, hex(0xfff6a0)}, {1, hex(0xffd84a)}});
    cairo_fill(cr);
}

void cloud(Canvas& canvas, double cx, double cy, double scale) {
    cairo_t* cr = canvas.cr();
    // Each puff is an x offset, y offset and radius in units of scale. Together they span -20 to
    // 22 vertically (-4 - 16 and 8 + 14), and the body gradient below uses these same limits, so
    // change them together.
    auto shape = [&](cairo_t* c) {
        const double puffs[][3] = {{-20, 4, 12}, {-6, -4, 16}, {12, -2, 14}, {24, 6, 10}, {0, 8, 14}};
        for (const auto& p : puffs)
            ellipse(c, cx + p[0] * scale, cy + p[1] * scale, p[2] * scale, p[2] * scale);
        cairo_fill(c);
    };
    canvas.blurred(shape, 0, 2 * scale, 3 * scale, hex(0x6a90b8, 0.25));
    // The puffs go into a temporary group whose alpha becomes a mask, so one gradient runs across
    // the whole cloud. The popped pattern belongs to this function and must be destroyed.
    cairo_push_group(cr);
    shape(cr);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    linear(cr, 0, cy - 20 * scale, 0, cy + 22 * scale, {{0, hex(0xffffff)}, {1, hex(0xdcecf8)}});
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

void hills(cairo_t* cr, double x0, double x1, double y, double amplitude, double wavelength, double phase,
           double bottom, Rgba top, Rgba low) {
    cairo_move_to(cr, x0, bottom);
    // Running 2 past x1 makes the last sample reach or pass the right edge. From 0 to 5 the
    // samples are 0, 2, 4 and 6; stopping at 4 would cut the last stretch of hill away.
    for (double x = x0; x <= x1 + 2; x += 2) {
        const double k = 2 * kPi * x / wavelength + phase;
        // The weights add up to 1, so the ridge stays within amplitude of y, where the gradient
        // starts. The 2.3 ratio keeps it from repeating at each wavelength, which must not be
        // zero.
        cairo_line_to(cr, x, y - amplitude * (0.6 * std::sin(k) + 0.4 * std::sin(2.3 * k + 1.1)));
    }
    cairo_line_to(cr, x1, bottom);
    cairo_close_path(cr);
    linear(cr, 0, y - amplitude, 0, bottom, {{0, top}, {1, low}});
    cairo_fill(cr);
}

void fruitTree(Canvas& canvas, double x, double baseY, double height, Rgba fruit, Rng& rng) {
    cairo_t* cr = canvas.cr();
    // The crown circle's top is exactly height above baseY: for height 100 the radius is 34 and
    // the centre 66 above the ground.
    const double crownR = height * 0.34, crownY = baseY - height + crownR;
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, x, baseY, crownR * 0.9, crownR * 0.22);
            cairo_fill(c);
        },
        0, 0, height * 0.03, hex(0x2a4a10, 0.35));
    cairo_move_to(cr, x - height * 0.05, baseY);
    // Both sides of the trunk curve to a point at the crown's centre, which the foliage drawn
    // afterwards covers.
    cairo_curve_to(cr, x - height * 0.03, baseY - height * 0.3, x - height * 0.04, crownY, x, crownY);
    cairo_curve_to(cr, x + height * 0.04, crownY, x + height * 0.03, baseY - height * 0.3, x + height * 0.05,
                   baseY);
    cairo_close_path(cr);
    linear(cr, x - height * 0.05, 0, x + height * 0.05, 0, {{0, hex(0x9a6234)}, {1, hex(0x5a3416)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x3a200c), std::max(0.6, height * 0.012));
    cairo_new_path(cr);
    const double puffs[][3] = {{0, -0.15, 0.75},   {-0.55, 0.15, 0.6}, {0.55, 0.15, 0.6},
                               {-0.25, 0.35, 0.6}, {0.3, 0.38, 0.55},  {0, 0.05, 0.8}};
    for (const auto& p : puffs)
        ellipse(cr, x + p[0] * crownR, crownY + p[1] * crownR, p[2] * crownR, p[2] * crownR);
    radial(cr, x - crownR * 0.35, crownY - crownR * 0.4, crownR * 0.1, x, crownY, crownR * 1.4,
           {{0, hex(0xaee868)}, {0.55, hex(0x5ab03a)}, {1, hex(0x2e7a22)}});
    // The puffs are one path: the fill merges them, while the outline also follows the arcs inside
    // the crown and suggests clumps of leaves.
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1e5a14), std::max(0.6, height * 0.014));
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) {
        // The square root spreads fruit evenly over the area instead of crowding the centre: a
        // draw of 0.25 gives half the full distance. Each tree makes 14 generator calls, so
        // changing the count shifts whatever the caller draws next.
        const double a = rng.range(0, 2 * kPi), d = crownR * std::sqrt(rng.unit()) * 0.85;
        const double fx = x + std::cos(a) * d, fy = crownY + std::sin(a) * d * 0.8;
        const double fr = std::max(0.8, crownR * 0.12);
        ellipse(cr, fx, fy, fr, fr);
        radial(cr, fx - fr * 0.3, fy - fr * 0.3, 0, fx, fy, fr, {{0, lighter(fruit, 0.5)}, {1, fruit}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, darker(fruit, 0.55), std::max(0.3, fr * 0.25));
        cairo_new_path(cr);
    }
}

void grassTuft(cairo_t* cr, double x, double y, double size, Rgba colour) {
    for (int i = -2; i <= 2; ++i) {
        const double x0 = x + i * size * 0.18, x1 = x + i * size * 0.25, x2 = x + i * size * 0.45;
        const double y1 = y - size * 0.5, y2 = y - size * (0.8 - 0.1 * std::abs(i));
        cairo_move_to(cr, x0, y);
        // This is a quadratic curve with control point (x1, y1) written as a cubic, whose control
        // points lie two thirds of the way from each end to it. At size 10 the outermost blade
        // tips are 9 sideways and 6 up, the middle one 8 up.
        cairo_curve_to(cr, x0 + (x1 - x0) * 2 / 3, y + (y1 - y) * 2 / 3, x2 + (x1 - x2) * 2 / 3,
                       y2 + (y1 - y2) * 2 / 3, x2, y2);
    }
    setSource(cr, colour);
    cairo_set_line_width(cr, std::max(0.5, size * 0.1));
    cairo_stroke(cr);
}

void flower(cairo_t* cr, double x, double y, double size, Rgba petals) {
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5;
        // Petals reach 0.45 + 0.36 = 0.81 of size from the centre. Their inner edges stop 0.09
        // short of it, and the yellow disc covers that gap.
        ellipse(cr, x + std::cos(a) * size * 0.45, y + std::sin(a) * size * 0.45, size * 0.36, size * 0.36);
    }
    setSource(cr, petals);
    cairo_fill_preserve(cr);
    setSource(cr, darker(petals, 0.4));
    cairo_set_line_width(cr, std::max(0.3, size * 0.08));
    cairo_stroke(cr);
    ellipse(cr, x, y, size * 0.28, size * 0.28);
    setSource(cr, hex(0xffd030));
    cairo_fill(cr);
}

void fence(cairo_t* cr, double x0, double x1, double y, double height) {
    const double rail = height * 0.14;
    for (double ry : {y - height * 0.75, y - height * 0.35}) {
        cairo_rectangle(cr, x0, ry - rail / 2, x1 - x0, rail);
        fillAndOutline(cr, hex(0xd8a868), hex(0x6a4420), std::max(0.4, height * 0.04));
    }
    const double pitch = height * 0.45, pw = height * 0.22;
    // Height must be above zero, or the pitch would be zero and x would never advance. At height
    // 20 the pitch is 9, so a fence from 0 to 40 has pickets centred on 4.5, 13.5, 22.5 and 31.5.
    for (double x = x0 + pitch / 2; x < x1; x += pitch) {
        cairo_move_to(cr, x - pw / 2, y);
        cairo_line_to(cr, x - pw / 2, y - height + pw * 0.5);
        cairo_line_to(cr, x, y - height);
        cairo_line_to(cr, x + pw / 2, y - height + pw * 0.5);
        cairo_line_to(cr, x + pw / 2, y);
        cairo_close_path(cr);
        linear(cr, x - pw / 2, 0, x + pw / 2, 0, {{0, hex(0xf4d4a0)}, {1, hex(0xc89050)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x6a4420), std::max(0.4, height * 0.04));
        cairo_new_path(cr);
    }
}

void farmhouse(Canvas& canvas, double x, double baseY, double w) {
    cairo_t* cr = canvas.cr();
    const double h = w * 0.62, roofH = w * 0.42, line = std::max(0.6, w * 0.012);
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, x + w / 2, baseY, w * 0.6, w * 0.06);
            cairo_fill(c);
        },
        0, 0, w * 0.03, hex(0x2a4a10, 0.35));
    // Chimney, walls, roof, door and windows.
    cairo_rectangle(cr, x + w * 0.68, baseY - h - roofH * 0.8, w * 0.1, roofH * 0.5);
    // The chimney's foot ends 0.3 of the roof height above the walls, below the slope at that
    // spot, so the roof painted later hides it.
    fillAndOutline(cr, hex(0xb85a3a), hex(0x4a1e10), line);
    cairo_rectangle(cr, x + w * 0.06, baseY - h, w * 0.88, h);
    linear(cr, 0, baseY - h, 0, baseY, {{0, hex(0xfff0d0)}, {1, hex(0xe8c89a)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x6a4420), line);
    cairo_new_path(cr);
    cairo_move_to(cr, x - w * 0.04, baseY - h + line);
    cairo_line_to(cr, x + w / 2, baseY - h - roofH);
    cairo_line_to(cr, x + w * 1.04, baseY - h + line);
    cairo_close_path(cr);
    linear(cr, 0, baseY - h - roofH, 0, baseY - h, {{0, hex(0xf0604a)}, {1, hex(0xb8301e)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a1408), line * 1.2);
    cairo_new_path(cr);
    for (int i = 1; i < 4; ++i) {
        const double t = i / 4.0;
        // Tile lines widen with the slope, as 0.54 is half the roof's base. For w = 100 the second
        // line is 21 below the ridge and reaches 27 to each side.
        cairo_move_to(cr, x + w / 2 - (w * 0.54) * t, baseY - h - roofH + roofH * t);
        cairo_line_to(cr, x + w / 2 + (w * 0.54) * t, baseY - h - roofH + roofH * t);
    }
    setSource(cr, hex(0x8a2012, 0.6));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    roundedRect(cr, x + w * 0.42, baseY - h * 0.62, w * 0.18, h * 0.62, w * 0.05);
    fillAndOutline(cr, hex(0x9a5a2a), hex(0x4a2410), line);
    for (double wx : {0.14, 0.7}) {
        cairo_rectangle(cr, x + w * wx, baseY - h * 0.7, w * 0.16, h * 0.32);
        fillAndOutline(cr, hex(0x9ad8ff), hex(0x4a2410), line);
        cairo_move_to(cr, x + w * (wx + 0.08), baseY - h * 0.7);
        cairo_line_to(cr, x + w * (wx + 0.08), baseY - h * 0.38);
        cairo_move_to(cr, x + w * wx, baseY - h * 0.54);
        cairo_line_to(cr, x + w * (wx + 0.16), baseY - h * 0.54);
        setSource(cr, hex(0x4a2410));
        cairo_stroke(cr);
    }
}

void plankBand(Canvas& canvas, double x, double y, double w, double h, bool roundedBottom) {
    cairo_t* cr = canvas.cr();
    auto shape = [&](cairo_t* c) {
        if (roundedBottom) {
            cairo_move_to(c, x, y);
            cairo_line_to(c, x + w, y);
            cairo_line_to(c, x + w, y + h - 8);
            // The control points overshoot by 2, but the curve's middle only reaches y + h - 0.5,
            // so the bow stays inside the band. The other branch mirrors this at the top.
            cairo_curve_to(c, x + w * 0.75, y + h + 2, x + w * 0.25, y + h + 2, x, y + h - 8);
            cairo_close_path(c);
        } else {
            cairo_move_to(c, x, y + h);
            cairo_line_to(c, x + w, y + h);
            cairo_line_to(c, x + w, y + 8);
            cairo_curve_to(c, x + w * 0.75, y - 2, x + w * 0.25, y - 2, x, y + 8);
            cairo_close_path(c);
        }
    };
    canvas.blurred(
        [&](cairo_t* c) {
            shape(c);
            cairo_fill(c);
        },
        0, roundedBottom ? 2 : -2, 3, withAlpha(kBlack, 0.45));
    shape(cr);
    linear(cr, 0, y, 0, y + h,
           {{0, palette::kWoodLight}, {0.5, palette::kWood}, {1, darker(palette::kWood, 0.2)}});
    cairo_fill_preserve(cr);
    cairo_new_path(cr);
    {
        Saved s(cr);
        // The path is built again because cairo_clip consumes it. The clip holds the grain and
        // seams inside the curved edge and is dropped with this block, so the final outline keeps
        // its full width.
        shape(cr);
        cairo_clip(cr);
        // Seeding from position and height gives a band the same grain on each run. The sum must
        // not be negative, since converting a negative double to an unsigned integer is undefined.
        Rng rng(static_cast<std::uint64_t>(y * 31 + h));
        for (double ly = y + 3; ly < y + h; ly += 3.4) {
            cairo_move_to(cr, x, ly);
            for (double lx = x; lx <= x + w; lx += 8)
                cairo_line_to(cr, lx, ly + std::sin(lx * 0.05 + ly) * 0.8);
            setSource(cr, withAlpha(palette::kWoodDark, rng.range(0.1, 0.25)));
            cairo_set_line_width(cr, rng.range(0.4, 1.0));
            cairo_stroke(cr);
        }
        // Plank seams.
        for (double sx = x + 70; sx < x + w; sx += 95) {
            // A band 320 wide gets seams 70, 165 and 260 from its left edge; one of 70 or less
            // gets none.
            cairo_move_to(cr, sx, y);
            cairo_line_to(cr, sx, y + h);
        }
        setSource(cr, withAlpha(palette::kWoodEdge, 0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    shape(cr);
    setSource(cr, palette::kWoodEdge);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

}  // namespace artgen

// Animation frames of the play effects: clear bursts, fire, bombs, cross
// beams, cracking tiles, lightning bolts, the super-mode border, fireworks,
// and the glows (title rays, advisor halo, time warning).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "core/shapes.h"
#include "painters/families.h"
#include "painters/kit.h"

namespace artgen {

namespace {

// Each painter draws one picture from the size and file name in its PaintJob, and
// registerEffectPainters ties it to the names it can handle. Animated painters read the frame from
// the name with frameOf, then turn it into a time t at the middle of its slot or use it as a table
// index. No painter keeps state between calls, so frames can be painted in any order. Movement
// that must run on from frame to frame comes from a fixed Rng seed; sparks that should jump about
// are seeded with the file name.
constexpr double kPi = std::numbers::pi;

// The frame number at the end of a name such as "efx_xxx3.png".
int frameOf(const std::string& name) {
    // Reads the one character before a four-character extension, so "efx_bomb10.png" gives frame
    // 0, not 10. Only single-digit frames work, and the name must have at least five characters.
    return name[name.size() - 5] - '0';
}

// Eases from 0 to 1 with a level start and finish: 0.25 gives about 0.16 and 0.5 gives 0.5. It
// does not clamp, so callers keep t within 0 to 1 themselves.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Adds one closed flame outline to the current path and leaves the colour and the fill to the
// caller. The root stays at y = base, while lean shifts the tip sideways, so a tongue can sway
// without sliding along its base.
void flameTongue(cairo_t* cr, double x, double base, double width, double height, double lean) {
    cairo_move_to(cr, x - width / 2, base);
    cairo_curve_to(cr, x - width / 2, base - height * 0.45, x + lean - width * 0.12, base - height * 0.72,
                   x + lean, base - height);
    cairo_curve_to(cr, x + lean + width * 0.18, base - height * 0.62, x + width / 2, base - height * 0.42,
                   x + width / 2, base);
    cairo_close_path(cr);
}

// Clear burst: a ring that widens and a spray of sparkles, fading out.
void paintClearBurst(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // The half-frame offset gives t from about 0.08 to 0.92, so the first frame already shows
    // something and the last has not quite vanished.
    const double t = (frameOf(job.row.name) + 0.5) / 6;
    const double cx = job.w / 2, cy = job.h / 2, R = job.w / 2 - 2;
    const double fade = 1 - smooth(t);
    // Only frames 0 to 2 have the central flash. Its alpha factor 1 - 2t reaches zero at t = 0.5
    // and would be negative after that.
    if (t < 0.5) {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy, R * 0.35 * (1 - t), R * 0.35 * (1 - t));
                cairo_fill(c);
            },
            0, 0, 3, hex(0xfffbe0, 0.9 * (1 - 2 * t)));
    }
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy, R * (0.3 + 0.65 * t), R * (0.3 + 0.65 * t));
            cairo_set_line_width(c, 4);
            cairo_stroke(c);
        },
        0, 0, 2, hex(0xffe060, 0.8 * fade));
    ellipse(cr, cx, cy, R * (0.3 + 0.65 * t), R * (0.3 + 0.65 * t));
    setSource(cr, hex(0xffffff, 0.95 * fade));
    cairo_set_line_width(cr, 2.5 * (1 - t) + 0.5);
    cairo_stroke(cr);
    // The same seed in every frame gives each sparkle the same jitter, so it travels outward along
    // one ray instead of jumping.
    Rng rng("clear burst");
    for (int i = 0; i < 10; ++i) {
        const double a = i * 2 * kPi / 10 + rng.range(-0.2, 0.2);
        // The jitter scales the distance, so the order of the sparkles along their rays holds
        // while the whole spray widens with t.
        const double d = R * (0.2 + 0.75 * t) * rng.range(0.8, 1.05);
        const double size = (i % 2 ? 4.5 : 3.2) * (1.2 - 0.7 * t);
        star(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, size, size * 0.3, 4, a);
        setSource(cr, i % 3 == 0 ? hex(0xfff080, fade) : hex(0xffffff, fade));
        cairo_fill(cr);
    }
}

// Flame burst over a piece: leaps up, then burns down to embers.
void paintFlameBurst(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    // One entry per frame, 0 to 4. The flame is tallest in frame 1, and alpha falls more slowly
    // than height, so the last frame is low but still visible.
    const double growth[] = {0.55, 1.0, 0.95, 0.7, 0.4};
    const double alpha[] = {0.95, 1.0, 0.95, 0.8, 0.55};
    const double g = growth[frame], a = alpha[frame];
    const double cx = job.w / 2, base = job.h - 8;
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, base - 18 * g, 18 * g + 4, 22 * g + 4);
            cairo_fill(c);
        },
        0, 0, 4, hex(0xff6a10, 0.6 * a));
    const double xs[] = {-13, -6, 0, 6, 13};
    const double hs[] = {26, 40, 50, 38, 24};
    // Painted from the large red shape to the small yellow one on the same base, so the hot colour
    // ends up inside and low down.
    const Rgba layers[] = {hex(0xff3a10, 0.92 * a), hex(0xff9a20, 0.95 * a), hex(0xfff070, a)};
    const double scales[] = {1, 0.72, 0.42};
    for (int l = 0; l < 3; ++l) {
        setSource(cr, layers[l]);
        for (int i = 0; i < 5; ++i) {
            // The sway depends on the frame and the tongue but not on the layer, so the three
            // colours of one tongue lean together.
            const double wobble = std::sin(frame * 1.7 + i * 2.1) * 3;
            // The middle tongue in frame 1 is 50 * 1.0 * 1.05 = 52.5 points tall in the red layer.
            // The spacing closes up slightly as g drops, to 0.88 of full width in the last frame.
            flameTongue(cr, cx + xs[i] * (0.8 + 0.2 * g), base, 13 * scales[l], hs[i] * g * scales[l] * 1.05,
                        wobble);
            cairo_fill(cr);
        }
    }
    // Seeded with the file name, so the embers sit in new places in each frame and seem to
    // flicker.
    Rng rng(job.row.name);
    for (int i = 0; i < 5; ++i) {
        const double x = cx + rng.range(-18, 18), y = base - rng.range(10, 52) * g;
        ellipse(cr, x, y, 1.4, 1.4);
        setSource(cr, hex(0xffe080, a));
        cairo_fill(cr);
    }
}

// Bomb blast: a white flash, a billowing fireball, then smoke fading.
void paintBombBurst(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    const double t = (frame + 0.5) / 9;
    const double cx = job.w / 2, cy = job.h / 2, R = job.w / 2 - 1;
    // Growth ends early: t * 1.8 passes 1 from frame 5 on, and r then stays at 0.85 R while only
    // the colours change.
    const double r = R * (0.3 + 0.55 * smooth(std::min(1.0, t * 1.8)));
    // Full in the first two frames, 0.5 in frame 4 and gone by the end. The clamp is needed
    // because the raw value starts near 1.17 and ends below zero.
    const double fire = std::clamp(1.25 - t * 1.5, 0.0, 1.0);
    // Half a sine wave, strongest near frame 4. Capping the argument at pi stops the value from
    // going negative in frame 8, where t * 1.1 is about 1.04.
    const double smoke = std::sin(std::min(1.0, t * 1.1) * kPi) * 0.8;
    Rng rng("bomb burst");
    struct Puff {
        double a, d, s;
    };
    // The puffs are worked out once, before any drawing, so the smoke and the fire share
    // positions. With the fixed seed they also stay put from frame to frame.
    std::vector<Puff> puffs;
    for (int i = 0; i < 8; ++i)
        puffs.push_back({i * kPi / 4 + rng.range(-0.3, 0.3), rng.range(0.5, 0.75), rng.range(0.42, 0.55)});
    // Smoke behind, drifting up a little.
    for (const Puff& p : puffs) {
        // Smoke sits 15% further out than the fire puff it belongs to and is 10% larger, so it
        // shows around the fireball while the fire still covers the middle.
        const double x = cx + std::cos(p.a) * r * p.d * 1.15, y = cy + std::sin(p.a) * r * p.d * 1.15 - 4 * t;
        ellipse(cr, x, y, r * p.s * 1.1, r * p.s * 1.1);
        radial(cr, x, y, r * p.s * 1.1, {{0, hex(0x8a7a70, 0.6 * smoke)}, {1, hex(0x5a4a44, 0.25 * smoke)}});
        cairo_fill(cr);
    }
    // This block takes no numbers from rng. Keep it so, or the sparks below would change direction
    // in the frame where the fire goes out.
    if (fire > 0) {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy, r * 1.1, r * 1.1);
                cairo_fill(c);
            },
            0, 0, 4, hex(0xff8a10, 0.9 * fire));
        for (const Puff& p : puffs) {
            const double x = cx + std::cos(p.a) * r * p.d, y = cy + std::sin(p.a) * r * p.d;
            ellipse(cr, x, y, r * p.s, r * p.s);
            radial(cr, x, y, r * p.s,
                   {{0, hex(0xfff080, fire)}, {0.6, hex(0xff9a10, fire)}, {1, hex(0xe0401a, 0.85 * fire)}});
            cairo_fill(cr);
        }
        ellipse(cr, cx, cy, r * 0.7, r * 0.7);
        radial(cr, cx, cy, r * 0.7,
               {{0, hex(0xffffff, fire)}, {0.5, hex(0xfff6b0, fire)}, {1, hex(0xffc030, 0)}});
        cairo_fill(cr);
    }
    for (int i = 0; i < 10; ++i) {
        // Measured from r, so the sparks ride on the rim of the fireball as it grows.
        const double a = rng.range(0, 2 * kPi), d = r * rng.range(1.0, 1.25);
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 1.5, 1.5);
        setSource(cr, hex(0xffd040, std::max(0.0, 1 - t)));
        cairo_fill(cr);
    }
}

// Cross beam: a bar of light shooting right from its left end.
void paintCrossBeam(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    // Both tables have one entry per frame, 0 to 6. The beam reaches full length in frame 2, then
    // keeps it and only gets thinner.
    const double reach[] = {0.3, 0.65, 1.0, 1.0, 1.0, 1.0, 1.0};
    const double thick[] = {0.5, 0.8, 1.0, 0.9, 0.7, 0.45, 0.22};
    const double len = job.w * reach[frame], th = job.h * 0.32 * thick[frame], cy = job.h / 2;
    // half is half the beam's thickness. The left end is cut square at x = 0, and the right end is
    // a rounded nose that begins 2 * half before len, so a thicker beam gets a longer nose.
    auto beam = [&](cairo_t* c, double half) {
        cairo_move_to(c, 0, cy - half);
        cairo_line_to(c, len - half * 2, cy - half);
        cairo_curve_to(c, len, cy - half, len, cy + half, len - half * 2, cy + half);
        cairo_line_to(c, 0, cy + half);
        cairo_close_path(c);
    };
    job.canvas.blurred(
        [&](cairo_t* c) {
            beam(c, th * 1.3);
            cairo_fill(c);
        },
        0, 0, 4, hex(0x30c8ff, 0.85));
    // The body and the white core reuse the outline at th and 0.4 th, over a glow at 1.3 th; the
    // order matters because each covers the middle of the one before.
    beam(cr, th);
    linear(cr, 0, cy - th, 0, cy + th,
           {{0, hex(0x60d8ff, 0.8)}, {0.5, hex(0xe8fcff)}, {1, hex(0x60d8ff, 0.8)}});
    cairo_fill(cr);
    beam(cr, th * 0.4);
    setSource(cr, kWhite);
    cairo_fill(cr);
    Rng rng(job.row.name);
    for (int i = 0; i < 8; ++i) {
        // The max keeps the upper bound above the lower bound of 4 even when the beam is very
        // short.
        const double x = rng.range(4, std::max(6.0, len - 4)), y = cy + rng.range(-th * 1.6, th * 1.6);
        star(cr, x, y, 2.2, 0.6, 4);
        setSource(cr, hex(0xffffff, 0.9));
        cairo_fill(cr);
    }
}

// Cross burst: a four-pointed flash that blooms and fades.
void paintCrossFlash(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    const double size[] = {0.55, 1.0, 0.85, 0.6};
    const double alpha[] = {1.0, 1.0, 0.75, 0.45};
    // R includes the frame's size factor, so the glow and both stars bloom and shrink together,
    // largest in frame 1.
    const double cx = job.w / 2, cy = job.h / 2, R = (job.w / 2 - 2) * size[frame];
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy, R * 0.6, R * 0.6);
            cairo_fill(c);
        },
        0, 0, 5, hex(0x40c8ff, 0.8 * alpha[frame]));
    star(cr, cx, cy, R, R * 0.14, 4);
    // The gradient is fully transparent at R, so the long points melt away instead of ending
    // sharply.
    radial(cr, cx, cy, R,
           {{0, hex(0xffffff, alpha[frame])}, {0.5, hex(0xb0f0ff, alpha[frame])}, {1, hex(0x40c8ff, 0)}});
    cairo_fill(cr);
    // The smaller star is turned by 45 degrees so that its points fall between those of the large
    // one.
    star(cr, cx, cy, R * 0.55, R * 0.1, 4, kPi / 4);
    setSource(cr, hex(0xffffff, 0.8 * alpha[frame]));
    cairo_fill(cr);
}

// A formation tile cracking: shards of its colour flying apart.
void paintTileCrack(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const std::string& n = job.row.name;
    // "zhen_efx" takes up indexes 0 to 7, so index 8 is the variant digit and the next one is the
    // frame: "zhen_efx23.png" is variant 2, frame 3.
    const bool toPlain = n[8] == '2';
    const int frame = frameOf(n);
    const double t = (frame + 0.5) / 4;
    const double cx = job.w / 2, cy = job.h / 2;
    const Rgba shard = toPlain ? hex(0xa8d8f0) : hex(0x3a8ad0);
    const Rgba edge = toPlain ? hex(0x4a88b0) : hex(0x123a6a);
    const double fade = 1 - t * 0.8;
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy, 12 + 10 * t, 12 + 10 * t);
            cairo_fill(c);
        },
        0, 0, 3, hex(toPlain ? 0xe8f8ff : 0xffe070, 0.6 * (1 - t)));
    // Each variant has its own fixed seed, so its nine shards keep their shape and heading through
    // all four frames.
    Rng rng(toPlain ? "tile shards plain" : "tile shards");
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * kPi / 9 + rng.range(-0.3, 0.3);
        const double d = 4 + 20 * smooth(t) * rng.range(0.7, 1.1);
        // The 6 * t * t term adds a fall that starts slowly, reaching about 4.6 points in the last
        // frame.
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + 6 * t * t;
        const double s = rng.range(3.5, 6.5) * (1 - 0.35 * t);
        Saved sv(cr);
        cairo_translate(cr, x, y);
        // The random factor is a spin speed. Multiplied by t, it turns each shard steadily one
        // way, by at most about 2.6 radians in the last frame.
        cairo_rotate(cr, a + t * rng.range(-3, 3));
        cairo_move_to(cr, -s, -s * 0.4);
        cairo_line_to(cr, s * 0.8, -s * 0.7);
        cairo_line_to(cr, s * 0.5, s * 0.6);
        cairo_line_to(cr, -s * 0.6, s * 0.5);
        cairo_close_path(cr);
        setSource(cr, withAlpha(shard, fade));
        cairo_fill_preserve(cr);
        strokeKeep(cr, withAlpha(edge, fade), 0.8);
        // Clears the outline before the next path begins. Cairo does not save the path with the
        // rest of its state, so leaving the Saved scope would not drop it, and the gold stroke
        // would trace the outline too.
        cairo_new_path(cr);
        if (!toPlain) {
            cairo_move_to(cr, -s * 0.5, -s * 0.2);
            cairo_line_to(cr, s * 0.4, -s * 0.3);
            setSource(cr, hex(0xffd84a, fade));
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    // Four diagonal cracks are gathered in one path and stroked once. They lengthen from 7.75 to
    // 18.25 points while they fade.
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2 + kPi / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * (6 + 14 * t), cy + std::sin(a) * (6 + 14 * t));
    }
    setSource(cr, hex(0xffffff, 0.8 * (1 - t)));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// The lightning skill's projectile: a crackling orb.
void paintLightningOrb(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    const double cx = job.w / 2, cy = job.h / 2, R = job.w / 2 - 2;
    // A quarter turn of the sine per frame gives 0.85, 1.0, 0.85 and 0.7, so frame 3 leads
    // smoothly back to frame 0.
    const double pulse = 0.85 + 0.15 * std::sin(frame * kPi / 2);
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy, R * 0.7 * pulse, R * 0.7 * pulse);
            cairo_fill(c);
        },
        0, 0, 4, hex(0xa070ff, 0.95));
    ellipse(cr, cx, cy, R * 0.42 * pulse, R * 0.42 * pulse);
    radial(cr, cx, cy, R * 0.42 * pulse, {{0, kWhite}, {0.5, hex(0xe0d0ff)}, {1, hex(0x8a50ff, 0.6)}});
    cairo_fill(cr);
    // Seeding with the file name gives new bolts in each frame, which makes the orb crackle.
    Rng rng(job.row.name);
    for (int b = 0; b < 5; ++b) {
        double a = rng.range(0, 2 * kPi);
        double x = cx + std::cos(a) * R * 0.3, y = cy + std::sin(a) * R * 0.3;
        cairo_move_to(cr, x, y);
        for (int k = 1; k <= 4; ++k) {
            // The angle wanders from its last value while the distance grows in equal steps, from
            // 0.3 R to 0.98 R, so a bolt zigzags but always heads outward.
            a += rng.range(-0.6, 0.6);
            const double d = R * (0.3 + 0.17 * k);
            cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
        }
        setSource(cr, hex(0x8a50ff, 0.7));
        cairo_set_line_width(cr, 2.6);
        // Keeps the path so that the thin white line runs exactly along the middle of the violet
        // one; the second stroke then clears it.
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0xffffff));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
}

// Super mode: flames along the bottom edge and up the lower sides; the
// middle stays clear. A flipped copy makes the top edge.
void paintSuperBorder(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    const double w = job.w, h = job.h;
    auto glow = [&](cairo_t* c) {
        cairo_rectangle(c, 0, h - 16, w, 16);
        cairo_rectangle(c, 0, h * 0.25, 12, h * 0.75);
        cairo_rectangle(c, w - 12, h * 0.25, 12, h * 0.75);
        cairo_fill(c);
    };
    job.canvas.blurred(glow, 0, 0, 8, hex(0xff6a10, 0.8));
    // A fixed seed keeps each tongue's basic height the same in all four frames; only the flicker
    // below changes it.
    Rng rng("super border");
    const Rgba layers[] = {hex(0xff3a10, 0.9), hex(0xff9a20, 0.92), hex(0xfff070, 0.95)};
    const double scales[] = {1, 0.68, 0.38};
    // Tongues along the bottom edge, then along both sides rising.
    struct Tongue {
        double x, y, angle, height, width;
    };
    std::vector<Tongue> tongues;
    // The roots lie 2 points outside the picture, here and on the sides, so their flat bases do
    // not show.
    for (double x = 6; x < w; x += 14) tongues.push_back({x, h + 2, 0, rng.range(22, 38), 14});
    for (double y = h; y > h * 0.3; y -= 13) {
        // Runs from 1 at the bottom to 0 at 30% of the height, so side flames shrink to 0.4 of
        // their size on the way up. Halfway, at y = 0.65 h, the factor is 0.7.
        const double fall = (y - h * 0.3) / (h * 0.7);
        // flameTongue points up, so a quarter turn of pi / 2 aims it right from the left edge, and
        // -pi / 2 aims it left from the right edge.
        tongues.push_back({-2, y, kPi / 2, rng.range(14, 26) * (0.4 + 0.6 * fall), 13});
        tongues.push_back({w + 2, y, -kPi / 2, rng.range(14, 26) * (0.4 + 0.6 * fall), 13});
    }
    for (int l = 0; l < 3; ++l) {
        setSource(cr, layers[l]);
        // Restarts for each layer, so all three colours of a tongue share the same flicker and
        // lean.
        int i = 0;
        for (const Tongue& t : tongues) {
            // Ranges from 0.45 to 1.05. The phase moves a quarter turn per frame, so the four
            // frames loop, and i * 1.3 keeps neighbours out of step.
            const double flicker = 0.75 + 0.3 * std::sin(frame * kPi / 2 + i * 1.3);
            Saved s(cr);
            cairo_translate(cr, t.x, t.y);
            cairo_rotate(cr, t.angle);
            flameTongue(cr, 0, 0, t.width * scales[l], t.height * flicker * scales[l] * 1.1,
                        2.5 * std::sin(frame * 1.57 + i));
            cairo_fill(cr);
            ++i;
        }
    }
    for (int i = 0; i < 16; ++i) {
        // The fixed seed repeats the starting points, so each spark rises 6 points per frame.
        const double x = rng.range(0, w), y = h - rng.range(10, 60) - frame * 6;
        // Drops sparks that would drift over the clear middle. The test comes after both random
        // numbers are drawn, so a skipped spark does not shift the ones after it.
        if (x > 30 && x < w - 30 && y < h - 40) continue;
        ellipse(cr, x, y, 1.5, 1.5);
        setSource(cr, hex(0xffe080, 0.9));
        cairo_fill(cr);
    }
}

// Fireworks over a result star: a burst of trails that spread and fall.
void paintFirework(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int frame = frameOf(job.row.name);
    const double t = (frame + 0.5) / 6;
    const double cx = job.w / 2, cy = job.h / 2, R = job.w / 2 - 4;
    const Rgba colours[] = {hex(0xff5a7a), hex(0xffd040), hex(0x5ad8ff), hex(0x8aff6a), hex(0xd080ff)};
    // Stays at 1 until t passes 0.3, so frames 0 and 1 are at full strength; by frame 5 only about
    // 4% is left.
    const double fade = 1 - smooth(std::max(0.0, t - 0.3) / 0.7);
    if (frame == 0) {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy, 10, 10);
                cairo_fill(c);
            },
            0, 0, 4, hex(0xffffff, 0.9));
    }
    for (int i = 0; i < 20; ++i) {
        const double a = i * 2 * kPi / 20;
        const double d = R * smooth(std::min(1.0, t * 1.5));
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + 10 * t * t;
        // The tail starts at 55% of the head's distance and falls less, 6 against 10, so the
        // trails bend downward as they age.
        const double x0 = cx + std::cos(a) * d * 0.55, y0 = cy + std::sin(a) * d * 0.55 + 6 * t * t;
        const Rgba c = colours[i % 5];
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x, y);
        setSource(cr, withAlpha(c, 0.55 * fade));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        star(cr, x, y, 3.6 * (1.1 - t * 0.5), 1.1, 4, a);
        setSource(cr, withAlpha(lighter(c, 0.5), fade));
        cairo_fill(cr);
    }
}

// Soft sun rays for behind the title: radially even, so it can spin.
void paintSunRays(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double cx = job.w / 2, cy = job.h / 2, R = job.w / 2;
    Saved s(cr);
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * kPi / 16;
        cairo_move_to(cr, cx, cy);
        // Each ray is 0.18 radians wide at a spacing of about 0.39, so the gaps are slightly wider
        // than the rays.
        cairo_arc(cr, cx, cy, R, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    radial(cr, cx, cy, R, {{0, hex(0xfffbe0, 0.85)}, {0.45, hex(0xfff0a0, 0.45)}, {1, hex(0xfff0a0, 0)}});
    cairo_fill(cr);
    ellipse(cr, cx, cy, R * 0.45, R * 0.45);
    radial(cr, cx, cy, R * 0.45, {{0, hex(0xffffff, 0.7)}, {1, hex(0xfff6c0, 0)}});
    cairo_fill(cr);
}

// A soft glowing ring with a clear centre.
void paintHalo(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // Uses the shorter side so the ring stays round and inside a picture that is not square.
    const double cx = job.w / 2, cy = job.h / 2, R = std::min(job.w, job.h) / 2 - 1;
    ellipse(cr, cx, cy, R, R);
    radial(cr, cx, cy, R,
           {{0, hex(0xfff080, 0)},
            {0.55, hex(0xfff080, 0.15)},
            {0.78, hex(0xffe040, 0.85)},
            {1, hex(0xffd020, 0)}});
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3 + 0.3;
        // The sparkles sit at 0.8 R, next to the brightest stop of the ring at 0.78.
        star(cr, cx + std::cos(a) * R * 0.8, cy + std::sin(a) * R * 0.8, 4, 1, 4);
        setSource(cr, hex(0xffffff, 0.9));
        cairo_fill(cr);
    }
}

// The last-seconds warning: a red glow around the edges, clear over the board.
void paintTimeWarning(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    job.canvas.blurred(
        [&](cairo_t* c) {
            // Reaches 20 points past every edge, so the blur softens only the inner side and the
            // red stays strong at the picture's border.
            roundedRect(c, -20, -20, w + 40, h + 40, 0);
            roundedRect(c, 16, 16, w - 32, h - 32, 28);
            // With the even-odd rule the inner rectangle becomes a hole; the default winding rule
            // could fill it as well.
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(c);
        },
        0, 0, 10, hex(0xff1a10, 0.85));
    roundedRect(cr, 3, 3, w - 6, h - 6, 26);
    setSource(cr, hex(0xff6a50, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

}  // namespace

// The digit ranges here protect the painters: the last digit indexes fixed tables or is divided by
// a fixed frame count. Adding a frame means widening the pattern and extending the tables or the
// divisor in that painter together.
void registerEffectPainters(PainterRegistry& registry) {
    registry.add(R"(efx_xxx[0-5]\.png)", paintClearBurst);
    registry.add(R"(efx_fire[0-4]\.png)", paintFlameBurst);
    registry.add(R"(efx_bomb1[0-8]\.png)", paintBombBurst);
    registry.add(R"(efx_jg1[0-6]\.png)", paintCrossBeam);
    registry.add(R"(efx_jq_x[0-3]\.png)", paintCrossFlash);
    registry.add(R"(zhen_efx[12][0-3]\.png)", paintTileCrack);
    registry.add(R"(skill0_efx[0-3]\.png)", paintLightningOrb);
    registry.add(R"(efx_super[0-3]\.png)", paintSuperBorder);
    registry.add(R"(efx_www[0-5]\.png)", paintFirework);
    registry.add(R"(menu_light\.png)", paintSunRays);
    registry.add(R"(result_skill_x\.png)", paintHalo);
    registry.add(R"(time_out_flash\.png)", paintTimeWarning);
}

}  // namespace artgen

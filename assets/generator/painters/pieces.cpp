// Board pieces: the four fruits in their rest, highlighted, fire and bomb
// pictures, the gold coin's shine loop, the cross mark, locks and the cell
// tiles under the pieces.

#include <cmath>
#include <numbers>
#include <string>

#include "core/rng.h"
#include "core/shapes.h"
#include "painters/families.h"
#include "painters/fruit_art.h"
#include "painters/pieces.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// The fruit fills most of its 41-point cell, leaving room for the light
// rim and for the 1.2x pop when it clears.
constexpr double kFruitSize = 36;

// Reads one character as a decimal digit, so "sp2_4.png" gives 2 at index 2 and 4 at index 4.
// Neither the length nor the character is checked here: the patterns in registerPiecePainters
// guarantee a digit at each index the painters ask for.
int digitAt(const std::string& name, std::size_t index) {
    return name[index] - '0';
}

// Adds one closed tongue to the path and leaves colour and fill to the caller. The foot is centred
// on x at height base; since y grows downwards, the tip lies at (x + lean, base - height). Lean
// moves the tip and the upper curve but not the foot, so a flame sways without sliding.
void flameTongue(cairo_t* cr, double x, double base, double width, double height, double lean) {
    cairo_move_to(cr, x - width / 2, base);
    cairo_curve_to(cr, x - width / 2, base - height * 0.45, x + lean - width * 0.12, base - height * 0.72,
                   x + lean, base - height);
    cairo_curve_to(cr, x + lean + width * 0.18, base - height * 0.62, x + width / 2, base - height * 0.42,
                   x + width / 2, base);
    cairo_close_path(cr);
}

// A crown of flames rising around a piece; `phase` in [0, 1) animates it.
void flames(Canvas& canvas, double cx, double cy, double scale, double phase, double heightScale) {
    cairo_t* cr = canvas.cr();
    // Offsets from the centre of the piece and sizes, all before scale is applied. A positive base
    // puts the foot below the centre.
    struct Tongue {
        double dx, base, width, height;
    };
    // The last entry is wide and low (24 by 14). Being drawn last in each layer, it covers the
    // feet of the other six and ties them into one fire.
    const Tongue tongues[] = {{-13, 12, 9, 18}, {-8, 9, 10, 26}, {-2, 8, 11, 31}, {4, 8, 11, 29},
                              {10, 9, 10, 25},  {14, 12, 9, 17}, {0, 14, 24, 14}};
    const Rgba layers[] = {hex(0xff4210, 0.95), hex(0xff9a1e, 0.95), hex(0xffe45a, 0.95)};
    const double layerScale[] = {1.0, 0.74, 0.46};
    // The glow has to come before the tongues, or it would wash over their edges.
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy - 2 * scale, 16 * scale, 17 * scale);
            cairo_fill(c);
        },
        0, 0, 3 * scale, hex(0xff7a10, 0.75));
    // Layers form the outer loop so that the whole red crown is finished before any orange, and
    // the orange before any yellow. With the loops swapped, the red of one tongue would cover the
    // yellow core of its neighbour.
    for (int layer = 0; layer < 3; ++layer) {
        setSource(cr, layers[layer]);
        int i = 0;
        for (const Tongue& t : tongues) {
            // The i * 1.9 offset puts neighbouring tongues out of step. Phase enters as a full
            // turn, so phase 1 would give the same picture as phase 0 and the loop closes without
            // a jump.
            double wave = std::sin(2 * kPi * phase + i * 1.9);
            // The factor 0.84 + 0.2 * wave runs from 0.64 to 1.04. The first tongue at phase 0 has
            // wave 0, so its red layer is 18 * 0.84 = 15.12 high at heightScale 1.
            double h = t.height * (0.84 + 0.2 * wave) * layerScale[layer] * heightScale;
            double lean = 2.4 * std::sin(2 * kPi * phase + i * 1.1);
            // Foot and lean are the same in all three layers while width and height shrink, so the
            // inner flames grow from the same root as the outer one. The extra 1.1 widens the
            // tongues so that they overlap more.
            flameTongue(cr, cx + t.dx * scale, cy + t.base * scale, t.width * scale * layerScale[layer] * 1.1,
                        h * scale, lean * scale);
            cairo_fill(cr);
            ++i;
        }
    }
}

void paintFruitPiece(const PaintJob& job) {
    // The first digit is cast straight to Fruit, so the numeric values of that enum decide which
    // fruit each file shows. The registered pattern limits it to 0-3.
    const auto fruit = static_cast<Fruit>(digitAt(job.row.name, 2));
    const int pose = digitAt(job.row.name, 4);
    const double cx = job.w / 2, cy = job.h / 2;
    Canvas& canvas = job.canvas;
    // Poses are 0 for rest, 2 for highlighted, 3 to 5 for the fire frames, and the final else for
    // the bomb, which the pattern reaches with 6. A new pose digit let through by the pattern
    // would be drawn as a bomb unless it gets its own branch.
    if (pose == 0) {
        drawFruit(canvas, fruit, cx, cy, kFruitSize);
    } else if (pose == 2) {
        FruitLook look;
        look.glow = 1;
        drawFruit(canvas, fruit, cx, cy, kFruitSize, look);
    } else if (pose >= 3 && pose <= 5) {
        // Poses 3, 4 and 5 give phases 0, 1/3 and 2/3. Phase 1 is left out because it would repeat
        // the first frame.
        const double phase = (pose - 3) / 3.0;
        flames(canvas, cx, cy + 1, 1.0, phase, 1.0);
        FruitLook look;
        // The fruit is drawn at 29 instead of kFruitSize and 4 points lower, which leaves the
        // flames behind it visible above and at the sides.
        look.warmth = 1;
        look.glow = 0.25;
        look.shadow = false;
        drawFruit(canvas, fruit, cx, cy + 4, 29, look);
        // A few low licks in front, so the fruit sits inside the fire.
        cairo_t* cr = job.cr;
        // Heights swing between 4 and 10 points. In a 41-point picture cy is 20.5, so the licks
        // stand at y = 39, 2 points above the bottom edge.
        for (int i = 0; i < 3; ++i) {
            double x = cx - 9 + 9 * i;
            double h = 7 + 3 * std::sin(2 * kPi * phase + i * 2.3);
            setSource(cr, hex(0xff8a1a, 0.9));
            flameTongue(cr, x, cy + 18.5, 7, h, std::sin(2 * kPi * phase + i) * 1.5);
            cairo_fill(cr);
            setSource(cr, hex(0xffe870, 0.95));
            flameTongue(cr, x, cy + 18.5, 3.6, h * 0.6, 0);
            cairo_fill(cr);
        }
    } else {
        // Bomb: the fruit gains a steel fuse cap on its shoulder and a lit fuse.
        cairo_t* cr = job.cr;
        // The fruit is smaller and shifted down and left, making room at the upper right for the
        // cap, fuse and spark.
        FruitLook look;
        look.dim = 0.12;
        drawFruit(canvas, fruit, cx - 1.5, cy + 2, 32, look);
        {
            // The block limits the turned coordinates to the cap; the fuse below is placed in the
            // picture's own coordinates. Turned by 45 degrees, the cap's local "up" points to the
            // upper right: local (0, -5) lands near (cx + 12.5, cy - 13.5), which is where the
            // fuse starts.
            Saved s(cr);
            cairo_translate(cr, cx + 9, cy - 10);
            cairo_rotate(cr, kPi / 4);
            roundedRect(cr, -5, -4.5, 10, 7, 1.5);
            linear(cr, -5, 0, 5, 0, {{0, hex(0x5a6470)}, {0.35, hex(0xd8e0e8)}, {1, hex(0x3a424c)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0x1e2228), 1.1);
            cairo_new_path(cr);
            ellipse(cr, 0, -4.5, 5, 1.6);
            fillAndOutline(cr, hex(0x8a949e), hex(0x1e2228), 0.9);
        }
        cairo_move_to(cr, cx + 12.5, cy - 13.5);
        cairo_curve_to(cr, cx + 14, cy - 17, cx + 18, cy - 14, cx + 15.5, cy - 11 - 6.5);
        // The same path is stroked twice, wide and dark and then narrow and light, which leaves a
        // dark rim on both sides of the cord. The first stroke must preserve the path for the
        // second.
        setSource(cr, hex(0x3a2a18));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0xc8a070));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        // This is the end point of the fuse curve above (cy - 11 - 6.5 = cy - 17.5). If one moves,
        // the other must follow, or the spark leaves the fuse.
        const double sx = cx + 15.5, sy = cy - 17.5;
        canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, sx, sy, 4.5, 4.5);
                cairo_fill(c);
            },
            0, 0, 1.5, hex(0xff8a10, 0.9));
        star(cr, sx, sy, 4.6, 1.3, 8, 0.2);
        setSource(cr, hex(0xffe050));
        cairo_fill(cr);
        star(cr, sx, sy, 2.6, 0.9, 4, 0.4);
        setSource(cr, kWhite);
        cairo_fill(cr);
    }
}

void paintGoldPiece(const PaintJob& job) {
    const int frame = digitAt(job.row.name, 4);
    // One entry for each frame 0 to 5, indexed without a check, so a longer loop needs more
    // entries here as well as a wider pattern. The sparkle peaks at frame 3, when the shine is
    // halfway.
    static constexpr double kSparkle[] = {0, 0, 0.5, 1, 0.6, 0.2};
    // Frames 1 to 5 give 0, 0.25, 0.5, 0.75 and 1. The resting frame 0 passes -1, outside that
    // range, to set it apart from the start of the sweep.
    const double shine = frame == 0 ? -1 : (frame - 1) / 4.0;
    drawGoldCoin(job.canvas, job.w / 2, job.h / 2, kFruitSize, shine, kSparkle[frame]);
}

// The cross mark: two beams of light with arrow tips, growing in over three frames.
void paintCrossMark(const PaintJob& job) {
    // The digit follows the nine characters of "efx_cross" and indexes the three entries of grow.
    const int frame = digitAt(job.row.name, 9);
    const double grow[] = {0.45, 0.78, 1.0};
    // Gives 8.3, 14.4 and 18.5 points from the centre to a tip. The arrow heads take a fixed 5
    // points of that, so reach has to stay above 5 or the shaft would turn inside out.
    const double reach = 18.5 * grow[frame];
    const double cx = job.w / 2, cy = job.h / 2;
    cairo_t* cr = job.cr;
    // Fills one double-headed arrow along each axis with the source already set on the context.
    // The context is a parameter because the blurred passes hand in their own. The tips depend on
    // reach alone, so wide and narrow passes meet at the same points.
    auto beams = [&](cairo_t* c, double halfWidth) {
        for (int axis = 0; axis < 2; ++axis) {
            Saved s(c);
            cairo_translate(c, cx, cy);
            cairo_rotate(c, axis * kPi / 2);
            cairo_move_to(c, -reach, 0);
            cairo_line_to(c, -reach + 5, -halfWidth * 1.9);
            cairo_line_to(c, -reach + 5, -halfWidth);
            cairo_line_to(c, reach - 5, -halfWidth);
            cairo_line_to(c, reach - 5, -halfWidth * 1.9);
            cairo_line_to(c, reach, 0);
            cairo_line_to(c, reach - 5, halfWidth * 1.9);
            cairo_line_to(c, reach - 5, halfWidth);
            cairo_line_to(c, -reach + 5, halfWidth);
            cairo_line_to(c, -reach + 5, halfWidth * 1.9);
            cairo_close_path(c);
            cairo_fill(c);
        }
    };
    // A pale halo outside the blue glow keeps the mark clear on the darkest fruit.
    job.canvas.blurred([&](cairo_t* c) { beams(c, 3.0); }, 0, 0, 0.8, hex(0xe8fbff, 0.6));
    job.canvas.blurred([&](cairo_t* c) { beams(c, 2.6); }, 0, 0, 2.0, hex(0x30b8ff, 0.95));
    // Each pass is narrower than the one before, so the earlier colours survive as rims:
    // half-widths 2.3 and 1.6 leave 0.7 points of dark blue along each side of the shaft.
    setSource(cr, hex(0x0a5a9a, 0.9));
    beams(cr, 2.3);
    setSource(cr, hex(0x9aeaff));
    beams(cr, 1.6);
    setSource(cr, kWhite);
    beams(cr, 0.7);
    ellipse(cr, cx, cy, 3.2 * grow[frame], 3.2 * grow[frame]);
    setSource(cr, kWhite);
    cairo_fill(cr);
}

// One chain from (x0, y0) to (x1, y1): alternating face-on and edge-on links.
void chain(cairo_t* cr, double x0, double y0, double x1, double y1, int links) {
    // The links are spread evenly along the line, each centred in its own pitch. For the diagonal
    // from (4, 5) to (37, 37) with 7 links, the length is about 46 and the pitch about 6.6.
    const double angle = std::atan2(y1 - y0, x1 - x0);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double pitch = length / links;
    for (int i = 0; i < links; ++i) {
        Saved s(cr);
        cairo_translate(cr, x0 + std::cos(angle) * pitch * (i + 0.5),
                        y0 + std::sin(angle) * pitch * (i + 0.5));
        cairo_rotate(cr, angle);
        // Both kinds of link are longer than one pitch (about 1.36 and 1.32 of it), so neighbours
        // overlap and look joined. An odd number of links puts a face-on link at both ends.
        if (i % 2 == 0) {
            ellipse(cr, 0, 0, pitch * 0.68, 3.0);
            setSource(cr, hex(0x1c2026));
            cairo_set_line_width(cr, 3.0);
            cairo_stroke_preserve(cr);
            linear(cr, 0, -3, 0, 3, {{0, hex(0xf2f6fa)}, {0.5, hex(0xa0aab6)}, {1, hex(0x5a6470)}});
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        } else {
            roundedRect(cr, -pitch * 0.66, -1.3, pitch * 1.32, 2.6, 1.3);
            linear(cr, 0, -1.3, 0, 1.3, {{0, hex(0xe8eef4)}, {1, hex(0x66707c)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0x1c2026), 0.9);
            cairo_new_path(cr);
        }
    }
}

// Every measure is a multiple of s. The point (cx, cy) lies near the top of the body, not in the
// middle of the lock: the body runs from cy - s to cy + 9.5 * s, with the shackle above it.
void padlock(cairo_t* cr, double cx, double cy, double s) {
    // Shackle, then the brass body with its keyhole.
    cairo_new_path(cr);
    // From kPi to 2 * kPi the arc passes over the top, left to right, and runs on into the right
    // leg. The left leg needs its own move_to because the arc has ended on the other side.
    cairo_arc(cr, cx, cy - 2 * s, 4.2 * s, kPi, 2 * kPi);
    cairo_line_to(cr, cx + 4.2 * s, cy);
    cairo_move_to(cr, cx - 4.2 * s, cy);
    cairo_line_to(cr, cx - 4.2 * s, cy - 2 * s);
    setSource(cr, hex(0x1c2026));
    cairo_set_line_width(cr, 3.4 * s);
    cairo_stroke_preserve(cr);
    setSource(cr, hex(0xc8d0da));
    cairo_set_line_width(cr, 1.8 * s);
    cairo_stroke(cr);
    // The body starts at cy - s while the legs reach down to cy, so drawing it after the shackle
    // hides their ends.
    roundedRect(cr, cx - 6.5 * s, cy - 1 * s, 13 * s, 10.5 * s, 2.4 * s);
    linear(cr, cx, cy - s, cx, cy + 9.5 * s, {{0, hex(0xffe27a)}, {0.5, hex(0xf0b020)}, {1, hex(0xb07000)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a3400), 1.2 * s);
    cairo_new_path(cr);
    roundedRect(cr, cx - 5 * s, cy + 0.2 * s, 10 * s, 2.2 * s, 1.1 * s);
    setSource(cr, withAlpha(kWhite, 0.55));
    cairo_fill(cr);
    ellipse(cr, cx, cy + 3.8 * s, 1.5 * s, 1.5 * s);
    cairo_move_to(cr, cx - 0.8 * s, cy + 4 * s);
    cairo_line_to(cr, cx + 0.8 * s, cy + 4 * s);
    cairo_line_to(cr, cx + 1.1 * s, cy + 7 * s);
    cairo_line_to(cr, cx - 1.1 * s, cy + 7 * s);
    cairo_close_path(cr);
    setSource(cr, hex(0x3a2200));
    cairo_fill(cr);
}

void paintLock(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // The two pictures use opposite diagonals. lock1 has a small padlock near its top right
    // corner, the other a full-size one in the lower middle, so the padlocks stay clear of each
    // other if the pictures are laid together. The coordinates are fixed for a 41-point picture
    // and do not follow job.w or job.h.
    const bool second = job.row.name == "lock1.png";
    // The shadow repeats the chain drawn below with the same ends and link count. Change both
    // calls together, or the shadow no longer matches the chain.
    job.canvas.blurred(
        [&](cairo_t* c) {
            if (second)
                chain(c, 37, 5, 4, 37, 7);
            else
                chain(c, 4, 5, 37, 37, 7);
        },
        0, 1, 0.8, hex(0x000000, 0.5));
    if (second) {
        chain(cr, 37, 5, 4, 37, 7);
        padlock(cr, 30, 8, 0.62);
    } else {
        chain(cr, 4, 5, 37, 37, 7);
        // Drawn between chain and padlock, so that the body's shadow falls on the links and not on
        // the brass.
        job.canvas.blurred(
            [&](cairo_t* c) {
                roundedRect(c, 20.5 - 7, 25, 14, 12, 3);
                cairo_fill(c);
            },
            0, 1, 1, hex(0x000000, 0.45));
        padlock(cr, 20.5, 26, 1.0);
    }
}

// The left half of a broken padlock: half the brass body with a jagged
// break on its right, and the left leg of the shackle snapped at the top.
void paintLockHalf(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    // The main lines scale with the picture, but corner sizes, the depth of the jags and the
    // margins are fixed points, so a very small picture would distort the shape.
    const double top = h * 0.42, bottom = h - 2, right = w - 3;
    const double legX = w * 0.36, arcR = w * 0.34;
    cairo_new_path(cr);
    cairo_move_to(cr, legX, top + 2);
    cairo_line_to(cr, legX, top - h * 0.12);
    // The arc begins at legX, directly above the leg. Its top is at 1.5 * kPi, so ending at 1.62 *
    // kPi breaks the shackle off about 22 degrees past the top.
    cairo_arc(cr, legX + arcR, top - h * 0.12, arcR, kPi, 1.62 * kPi);
    setSource(cr, hex(0x1c2026));
    cairo_set_line_width(cr, w * 0.2);
    cairo_stroke_preserve(cr);
    linear(cr, legX - 3, 0, legX + 3, 0, {{0, hex(0xf0f4f8)}, {1, hex(0x8a949e)}});
    cairo_set_line_width(cr, w * 0.11);
    cairo_stroke(cr);
    cairo_move_to(cr, 2, top + 5);
    cairo_curve_to(cr, 2, top, 2, top, 7, top);
    // From here the outline runs down the break, stepping to right - 4, right + 1, right - 5 and
    // right - 1. The left corners are rounded by the curves before and after it.
    cairo_line_to(cr, right, top);
    cairo_line_to(cr, right - 4, top + (bottom - top) * 0.25);
    cairo_line_to(cr, right + 1, top + (bottom - top) * 0.45);
    cairo_line_to(cr, right - 5, top + (bottom - top) * 0.7);
    cairo_line_to(cr, right - 1, bottom);
    cairo_line_to(cr, 7, bottom);
    cairo_curve_to(cr, 2, bottom, 2, bottom, 2, bottom - 5);
    cairo_close_path(cr);
    linear(cr, 0, top, 0, bottom, {{0, hex(0xffe27a)}, {0.5, hex(0xf0b020)}, {1, hex(0xb07000)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a3400), 1.4);
    cairo_new_path(cr);
    roundedRect(cr, 5, top + 2, right - 12, 3, 1.5);
    setSource(cr, withAlpha(kWhite, 0.5));
    cairo_fill(cr);
    // Half a keyhole at the break.
    cairo_arc(cr, right - 2, top + (bottom - top) * 0.4, 2.4, 0.5 * kPi, 1.5 * kPi);
    // The arc covers the left half of a circle, and closing it adds the straight right side that
    // makes the hole look cut by the break.
    cairo_close_path(cr);
    setSource(cr, hex(0x3a2200));
    cairo_fill(cr);
}

// Cell tiles. The plain tile keeps a uniform colour along its edges so that
// a board of them reads as one surface with a soft rhythm of cells.
void paintTile(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const int layers = digitAt(job.row.name, 4);
    const double w = job.w, h = job.h, cx = w / 2, cy = h / 2;
    // The flat fill covers the whole tile, and the highlight stays 3 points inside it, so the
    // outermost strip has one colour and adjoining tiles meet without a seam. The fill is partly
    // transparent, so what lies beneath shows through a little.
    if (layers == 0) {
        cairo_rectangle(cr, 0, 0, w, h);
        setSource(cr, hex(0xf4e6c4, 0.86));
        cairo_fill(cr);
        roundedRect(cr, 3, 3, w - 6, h - 6, 7);
        radial(cr, cx - 4, cy - 5, 2, cx, cy, w * 0.6,
               {{0, hex(0xfffaf0, 0.75)}, {0.7, hex(0xfff6e2, 0.35)}, {1, hex(0xfff6e2, 0)}});
        cairo_fill(cr);
        return;
    }
    // Formation tiles: an enchanted flagstone; two layers show the full
    // golden rune ring, one layer a fading, cracked ring.
    const bool full = layers >= 2;
    cairo_rectangle(cr, 0, 0, w, h);
    if (full)
        linear(cr, 0, 0, w, h, {{0, hex(0x5ab8e8)}, {0.5, hex(0x2f86c8)}, {1, hex(0x1e5c9a)}});
    else
        linear(cr, 0, 0, w, h, {{0, hex(0xc4e8f6)}, {0.5, hex(0x98d0ec)}, {1, hex(0x78b4d8)}});
    cairo_fill(cr);
    // Bevel: light top-left, dark bottom-right.
    cairo_set_line_width(cr, 1.6);
    // The lines are inset by 0.8, half of their 1.6 width, which keeps the whole stroke inside the
    // tile.
    cairo_move_to(cr, 0.8, h - 0.8);
    cairo_line_to(cr, 0.8, 0.8);
    cairo_line_to(cr, w - 0.8, 0.8);
    setSource(cr, withAlpha(kWhite, full ? 0.55 : 0.6));
    cairo_stroke(cr);
    cairo_move_to(cr, w - 0.8, 0.8);
    cairo_line_to(cr, w - 0.8, h - 0.8);
    cairo_line_to(cr, 0.8, h - 0.8);
    setSource(cr, withAlpha(hex(0x0a2a4a), full ? 0.55 : 0.3));
    cairo_stroke(cr);
    const Rgba ring = full ? hex(0xffd84a) : hex(0xffffff, 0.75);
    const Rgba ringDark = full ? hex(0x8a5a00, 0.8) : hex(0x4a88b0, 0.6);
    ellipse(cr, cx, cy, 15.5, 15.5);
    setSource(cr, ringDark);
    cairo_set_line_width(cr, full ? 3.2 : 2.4);
    cairo_stroke_preserve(cr);
    setSource(cr, ring);
    cairo_set_line_width(cr, full ? 1.8 : 1.2);
    cairo_stroke(cr);
    // Rune ticks around the ring and a diamond in each corner.
    for (int i = 0; i < 8; ++i) {
        // Eight ticks, 45 degrees apart, collected in one path and stroked once below. They end at
        // 13.8, just short of the ring, whose dark edge begins at 15.5 - 1.6 = 13.9 on a full
        // tile.
        double a = i * kPi / 4;
        cairo_move_to(cr, cx + std::cos(a) * 11.5, cy + std::sin(a) * 11.5);
        cairo_line_to(cr, cx + std::cos(a) * 13.8, cy + std::sin(a) * 13.8);
    }
    setSource(cr, ring);
    cairo_set_line_width(cr, full ? 1.6 : 1.1);
    cairo_stroke(cr);
    if (full) {
        const double corners[4][2] = {{4.5, 4.5}, {w - 4.5, 4.5}, {4.5, h - 4.5}, {w - 4.5, h - 4.5}};
        for (const auto& c : corners) {
            star(cr, c[0], c[1], 3.2, 1.2, 4);
            fillAndOutline(cr, hex(0xffe27a), hex(0x8a5a00), 0.6);
        }
        ellipse(cr, cx, cy, 9, 9);
        radial(cr, cx, cy, 9, {{0, hex(0xffffff, 0.35)}, {1, hex(0xffffff, 0)}});
        cairo_fill(cr);
    } else {
        // Hairline cracks show the layer wearing away.
        Rng rng(job.row.name);
        setSource(cr, hex(0x3a6a90, 0.55));
        cairo_set_line_width(cr, 0.8);
        for (int k = 0; k < 3; ++k) {
            // Each crack starts at least 6 points from the edges and wanders three steps of up to
            // 6 points each way. The shape depends on the order of the draws, so an added or moved
            // rng call changes the cracks after it.
            double x = rng.range(6, w - 6), y = rng.range(6, h - 6);
            cairo_move_to(cr, x, y);
            for (int j = 0; j < 3; ++j) {
                x += rng.range(-6, 6);
                y += rng.range(-6, 6);
                cairo_line_to(cr, x, y);
            }
            cairo_stroke(cr);
        }
    }
}

}  // namespace

// The patterns also guard the painters, which take digits from fixed positions and use some as
// array indices. Before widening a range or renaming a picture, check the matching digitAt index,
// the tables in paintGoldPiece and paintCrossMark, and the branches on pose and layers.
void registerPiecePainters(PainterRegistry& registry) {
    registry.add(R"(sp[0-3]_[0234-6]\.png)", paintFruitPiece);
    registry.add(R"(sp5_[0-5]\.png)", paintGoldPiece);
    registry.add(R"(efx_cross[0-2]\.png)", paintCrossMark);
    registry.add(R"(lock[01]\.png)", paintLock);
    registry.add(R"(lock_efx\.png)", paintLockHalf);
    registry.add(R"(zhen[0-2]\.png)", paintTile);
}

// Draws a piece by its picture name into another picture, centred on (cx, cy) and size points
// wide, using the same painters that make the piece's own file. The registry is built on the first
// call and kept for later ones.
void drawPieceArt(Canvas& canvas, std::string_view name, double cx, double cy, double size) {
    static const PainterRegistry pieces = [] {
        PainterRegistry r;
        registerPiecePainters(r);
        return r;
    }();
    // Just the name and size are filled in, which is enough because the piece painters read no
    // other field of the row. One that needed, say, the caption would have to get it here too.
    InventoryRow row;
    row.name = std::string(name);
    row.widthPt = row.heightPt = 41;
    const PaintFn* painter = pieces.find(row);
    // A name that matches no piece pattern draws nothing and reports nothing.
    if (!painter) return;
    cairo_t* cr = canvas.cr();
    Saved saved(cr);
    // The move comes before the scaling, so it is in the caller's units. For centre (100, 50) and
    // size 82, the corner goes to (59, 9) and the scale is 2, which brings the painter's centre of
    // 20.5 to 59 + 41 = 100.
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 41, size / 41);
    (*painter)(PaintJob{row, canvas, cr, 41, 41});
}

}  // namespace artgen

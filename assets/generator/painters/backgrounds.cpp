// Full-screen scenes and map art: the play screen's orchard, the title
// screen, the hub's sky, yard and ground, the quiet menu background, the
// scrolling level map with its decorations and its gate at the bottom.

#include <cmath>
#include <numbers>

#include "core/rng.h"
#include "core/shapes.h"
#include "painters/families.h"
#include "painters/fruit_art.h"
#include "painters/kit.h"
#include "painters/scenery.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

const Rgba kFruitColours[] = {hex(0xe8302a), hex(0xff9a1a), hex(0x8a4ae0), hex(0xa8d83a), hex(0xffd030)};

// unit() stays below 1, so the product truncates to 0 to 4, for example 0.73 to 3. Each call uses
// up one random number, which shifts whatever the same Rng draws later.
Rgba anyFruit(Rng& rng) {
    return kFruitColours[static_cast<int>(rng.unit() * 5) % 5];
}

// Scatters count details evenly over the box, about half of them tufts and half flowers. Only the
// positions are confined to the box; a detail may reach past its edges.
void meadowFlowers(cairo_t* cr, Rng& rng, double x0, double x1, double y0, double y1, int count) {
    const Rgba petals[] = {hex(0xffffff), hex(0xffe060), hex(0xff8ab0), hex(0xb8a0ff)};
    for (int i = 0; i < count; ++i) {
        const double x = rng.range(x0, x1), y = rng.range(y0, y1);
        if (rng.unit() < 0.5)
            grassTuft(cr, x, y, rng.range(4, 8), hex(0x3a8a22, 0.8));
        else
            flower(cr, x, y, rng.range(2.2, 3.6), petals[static_cast<int>(rng.unit() * 4) % 4]);
    }
}

// Play screen: planks behind the HUD at the top and bottom, and a calm
// meadow behind the board (the tiles, not the picture, mark the board, so
// it lines up on every screen shape).
void paintPlayBackground(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    // A fixed seed repeats the same scatter at every run, so the HD and normal pictures, both
    // drawn in points, show the same trees and flowers.
    Rng rng("play background");
    sky(cr, 0, 0, w, h, hex(0x8ed0f8), hex(0xd8f0c8));
    hills(cr, 0, w, 118, 10, 190, 0.5, h, hex(0x8ccc5a), hex(0x6ab440));
    // Orchard rows at both sides, fading towards the middle.
    for (int i = 0; i < 6; ++i) {
        // Six trees a side at y 150 to 390, alternating between x 2 and 8; the right side mirrors
        // this 20 points lower. All stay near the edges and leave the middle to the board.
        const double y = 150 + i * 48;
        fruitTree(c, 2 + (i % 2) * 6, y, 52, anyFruit(rng), rng);
        fruitTree(c, w - 2 - (i % 2) * 6, y + 20, 52, anyFruit(rng), rng);
    }
    // A soft, lighter lawn behind the board.
    c.blurred(
        [&](cairo_t* b) {
            roundedRect(b, 22, 112, w - 44, 290, 30);
            cairo_fill(b);
        },
        0, 0, 14, hex(0xf4ffe0, 0.55));
    // The board mat: the colour of a plain cell. The cells stand 41 points
    // apart on the design frame, which a tall screen stretches further than
    // this picture; the mat spans exactly the cells' extent there (x 38-280,
    // y 111-391 of this picture), so the rows read as one board, and on a
    // 3:2 screen the cells cover it completely.
    cairo_rectangle(cr, 38, 111, 242, 280);
    setSource(cr, hex(0xf4e6c4));
    cairo_fill(cr);
    meadowFlowers(cr, rng, 4, 20, 130, 400, 10);
    meadowFlowers(cr, rng, w - 20, w - 4, 130, 400, 10);
    // The band starts 4 points outside and is 8 wider than the picture, which puts its ends out of
    // sight.
    plankBand(c, -4, -2, w + 8, 84, true);
    // Leaves hanging from the top plank.
    for (double x : {30.0, 160.0, 290.0}) {
        for (int k = 0; k < 3; ++k) {
            Saved s(cr);
            cairo_translate(cr, x + (k - 1) * 7, 80);
            // A quarter turn points the leaf's length down; the outer two tilt by 0.6 radians
            // towards the middle one. The ellipse sits 5 points along that axis, so the leaf hangs
            // from the pivot.
            cairo_rotate(cr, (k - 1) * 0.6 + kPi / 2);
            ellipse(cr, 5, 0, 6, 2.6);
            fillAndOutline(cr, hex(0x7ad040), hex(0x2a6a14), 0.8);
        }
    }
    plankBand(c, -4, h - 72, w + 8, 76, false);
    meadowFlowers(cr, rng, 10, w - 10, h - 78, h - 72, 12);
}

// Title screen: a sunny orchard under a big sky, a path winding in.
void paintTitleBackground(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    Rng rng("title background");
    // Painted from far to near: sky, sun and clouds, then three ridges with trees between them,
    // then path, fences and flowers. Later layers cover earlier ones, so the calls cannot be
    // swapped freely.
    sky(cr, 0, 0, w, h * 0.5, hex(0x5ab8f4), hex(0xcfeeff));
    sun(c, 133, 53, 22);
    cloud(c, 250, 150, 0.8);
    cloud(c, 40, 175, 0.6);
    hills(cr, 0, w, 205, 12, 240, 1.3, h, hex(0xa8dc78), hex(0x7cc050));
    for (int i = 0; i < 9; ++i) fruitTree(c, 12 + i * 37, 236 + (i % 2) * 4, 38, anyFruit(rng), rng);
    hills(cr, 0, w, 262, 9, 300, 2.1, h, hex(0x8ed060), hex(0x5aa838));
    for (int i = 0; i < 7; ++i)
        fruitTree(c, 20 + i * 48 + (i % 2) * 8, 300 + (i % 3) * 6, 54, anyFruit(rng), rng);
    hills(cr, 0, w, 320, 6, 360, 0.4, h, hex(0x7cc850), hex(0x4a9a2e));
    // The path from the bottom edge into the orchard.
    cairo_move_to(cr, w * 0.36, h);
    // Goes up the left side, across the far end and back down the right. The path narrows from
    // 0.34 of the width at the bottom (0.36 to 0.70) to 0.04 at the top (0.52 to 0.56), which
    // gives the depth.
    cairo_curve_to(cr, w * 0.42, h * 0.86, w * 0.62, h * 0.78, w * 0.54, h * 0.68);
    cairo_curve_to(cr, w * 0.5, h * 0.64, w * 0.5, h * 0.62, w * 0.52, h * 0.6);
    cairo_line_to(cr, w * 0.56, h * 0.6);
    cairo_curve_to(cr, w * 0.56, h * 0.63, w * 0.58, h * 0.66, w * 0.62, h * 0.69);
    cairo_curve_to(cr, w * 0.76, h * 0.8, w * 0.62, h * 0.9, w * 0.7, h);
    cairo_close_path(cr);
    linear(cr, 0, h * 0.6, 0, h, {{0, hex(0xf0d8a0)}, {1, hex(0xd8b070)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xb08850, 0.8), 1.2);
    cairo_new_path(cr);
    fence(cr, -4, w * 0.3, h * 0.8, 16);
    fence(cr, w * 0.78, w + 4, h * 0.82, 16);
    meadowFlowers(cr, rng, 0, w, h * 0.72, h, 50);
}

void paintHubSky(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    Rng rng("hub sky");
    sky(cr, 0, 0, w, h * 0.7, hex(0x4aa8ec), hex(0xd8f2ff));
    sun(c, 268, 96, 18);
    cloud(c, 70, 120, 0.9);
    cloud(c, 220, 60, 0.6);
    cloud(c, 300, 190, 0.5);
    hills(cr, 0, w, 225, 14, 260, 0.8, h, hex(0xb4e08a), hex(0x8cc862));
    for (int i = 0; i < 12; ++i) {
        // Trees stand 28 points apart and shift by up to 4 either way, so neighbours are 20 to 36
        // points apart and the row does not look ruled.
        const double x = 6 + i * 28 + rng.range(-4, 4);
        fruitTree(c, x, 236 + rng.range(-4, 4), 22, anyFruit(rng), rng);
    }
    hills(cr, 0, w, 260, 10, 320, 2.0, h, hex(0x9ad46a), hex(0x62ac3e));
    meadowFlowers(cr, rng, 0, w, 290, h, 40);
}

void paintHubYard(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    Rng rng("hub yard");
    // Sky stays clear: this lies over the hub's sky picture.
    hills(cr, 0, w, 150, 8, 280, 0.3, h, hex(0x9ad46a), hex(0x78c04c));
    farmhouse(c, 6, 168, 92);
    fruitTree(c, 250, 176, 110, hex(0xe8302a), rng);
    fruitTree(c, 300, 186, 90, hex(0xff9a1a), rng);
    fruitTree(c, 112, 182, 70, hex(0x8a4ae0), rng);
    // House and trees are already down, so the fence passes in front of them. The lawn rectangle
    // that follows covers whatever of all these reaches below y 205.
    fence(cr, -4, w + 4, 205, 18);
    cairo_rectangle(cr, 0, 205, w, h - 205);
    linear(cr, 0, 205, 0, h, {{0, hex(0x8cca5a)}, {1, hex(0x6ab444)}});
    cairo_fill(cr);
    // A dirt yard in the middle.
    ellipse(cr, w / 2, 265, w * 0.44, 40);
    linear(cr, 0, 225, 0, 305, {{0, hex(0xe8d0a0)}, {1, hex(0xcfae72)}});
    cairo_fill(cr);
    meadowFlowers(cr, rng, 0, w, 212, h, 30);
    for (int i = 0; i < 3; ++i) {
        const double x = 30 + i * 12, y = 290 - (i % 2) * 6;
        // Casts the values 0 to 2 to Fruit, so the order of that enum decides which fruit lie
        // here; the basket does the same with 0 to 3.
        drawFruit(c, static_cast<Fruit>(i), x, y, 14);
    }
    // A basket of fruit by the fence.
    const double bx = w - 46, by = 232;
    for (int i = 0; i < 4; ++i) drawFruit(c, static_cast<Fruit>(i), bx - 9 + i * 6, by - 8 - (i % 2) * 3, 12);
    // The basket goes over the fruit: its rim is at by - 8, where the lower fruit are placed, so
    // they seem to sit inside.
    cairo_move_to(cr, bx - 16, by - 8);
    cairo_line_to(cr, bx + 16, by - 8);
    cairo_line_to(cr, bx + 12, by + 8);
    cairo_line_to(cr, bx - 12, by + 8);
    cairo_close_path(cr);
    linear(cr, 0, by - 8, 0, by + 8, {{0, hex(0xd8a050)}, {1, hex(0x9a6420)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a3410), 1.0);
    cairo_new_path(cr);
    for (double y = by - 4; y < by + 8; y += 4) {
        cairo_move_to(cr, bx - 15, y);
        cairo_line_to(cr, bx + 15, y);
    }
    setSource(cr, hex(0x7a4a18, 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void paintHubGround(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    Rng rng("hub ground");
    // The outline starts at the bottom left, follows the crest and closes at the bottom right. The
    // two sines keep the crest between y 10 and 22, and nothing is painted above it but the
    // outline and the tufts.
    cairo_move_to(cr, 0, h);
    // Running to w + 4 lets the crest reach the right edge even when w is not a multiple of 4.
    for (double x = 0; x <= w + 4; x += 4)
        cairo_line_to(cr, x, 16 + 4 * std::sin(x * 0.07) + 2 * std::sin(x * 0.23));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    linear(cr, 0, 10, 0, h, {{0, hex(0x8ed85a)}, {0.4, hex(0x62b03a)}, {1, hex(0x3a8a26)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x2a6a18), 1.4);
    cairo_new_path(cr);
    // Tufts follow the slow sine only, at 20 where the crest has 16, so they are placed 2 to 6
    // points below the crest line.
    for (double x = 2; x < w; x += 6)
        grassTuft(cr, x, 20 + 4 * std::sin(x * 0.07), rng.range(5, 9), hex(0x4aa02a));
    meadowFlowers(cr, rng, 0, w, 30, h - 4, 40);
    for (int i = 0; i < 5; ++i) {
        // Centres keep 10 points from the sides, more than the largest radius of 7, so no stone is
        // cut off.
        const double x = rng.range(10, w - 10), y = rng.range(60, h - 10);
        ellipse(cr, x, y, rng.range(4, 7), rng.range(2.5, 4));
        fillAndOutline(cr, hex(0xb8b8b0), hex(0x5a5a54), 0.8);
    }
}

// Menu background: a quiet leaf-and-fruit pattern on soft green.
void paintMenuBackground(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    sky(cr, 0, 0, w, h, hex(0xd4f0b0), hex(0x9ad078));
    Rng rng("menu pattern");
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Odd rows shift by 26, half the column step of 52, which staggers the pattern like
            // bricks. The 12 rows run from y 10 to 494.
            const double x = col * 52 + (row % 2) * 26 - 6, y = row * 44 + 10;
            Saved s(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(-0.6, 0.6));
            if ((row + col) % 3 == 0) {
                ellipse(cr, 0, 0, 9, 9);
                setSource(cr, hex(0xffffff, 0.16));
                cairo_fill(cr);
                // The stalk starts at -9, on the rim: inside the disc the two translucent whites
                // would add up to a lighter patch.
                cairo_move_to(cr, 0, -9);
                cairo_line_to(cr, 2, -14);
                setSource(cr, hex(0xffffff, 0.16));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            } else {
                cairo_move_to(cr, -10, 0);
                cairo_curve_to(cr, -4, -7, 4, -7, 10, 0);
                cairo_curve_to(cr, 4, 7, -4, 7, -10, 0);
                cairo_close_path(cr);
                setSource(cr, hex(0x3a8a22, 0.1));
                cairo_fill(cr);
            }
        }
    }
    // The ellipse is large enough to cover the corners (0.31 + 0.44 is below 1). The gradient is
    // clear at 0.6, while the middle of a side edge lies at 0.5 / 0.9 = 0.56, so the darkening
    // shows only farther out, as in the corners.
    ellipse(cr, w / 2, h / 2, w * 0.9, h * 0.75);
    radial(cr, w / 2, h / 2, w * 0.9,
           {{0, hex(0xffffff, 0.2)}, {0.6, hex(0xffffff, 0)}, {1, hex(0x2a5a10, 0.25)}});
    cairo_fill(cr);
}

// Level map: the repeating field piece tiles top to bottom, so everything
// near an edge is drawn again one piece away (wrapping), and the top piece
// ends in exactly the same field.
constexpr double kMapPiece = 291;

// Paints the field with one piece starting at originY, plus its neighbours above and below, cut to
// the band between clipTop and clipBottom. The width of 320 points is fixed here, not taken from
// the job.
void mapField(Canvas& c, double originY, double clipTop, double clipBottom) {
    cairo_t* cr = c.cr();
    Saved s(cr);
    cairo_rectangle(cr, 0, clipTop, 320, clipBottom - clipTop);
    cairo_clip(cr);
    // cairo_clip used up the first rectangle, so the same one is added again to be filled.
    cairo_rectangle(cr, 0, clipTop, 320, clipBottom - clipTop);
    setSource(cr, hex(0x96d064));
    cairo_fill(cr);
    // Goes from top to bottom, so at either end of the piece the lower copy lies over the upper
    // one and both seams match. With originY 0 and a 291-point picture, none of the three copies
    // is skipped.
    for (double copy : {-kMapPiece, 0.0, kMapPiece}) {
        const double oy = originY + copy;
        if (oy > clipBottom + 10 || oy + kMapPiece < clipTop - 10) continue;
        // Seeded anew for each copy: the copies must be identical, or details cut at the bottom
        // edge would not continue at the top of the next tile.
        Rng rng("map field");
        // Field patches.
        const Rgba patches[] = {hex(0xaedc70), hex(0x84c456), hex(0xd8e88a), hex(0xa0d468)};
        for (int i = 0; i < 9; ++i) {
            const double x = rng.range(-20, 280), y = oy + rng.range(0, kMapPiece);
            Saved p(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(-0.2, 0.2));
            roundedRect(cr, 0, 0, rng.range(60, 120), rng.range(34, 60), 12);
            setSource(cr, withAlpha(patches[i % 4], 0.8));
            cairo_fill_preserve(cr);
            // Furrows.
            setSource(cr, hex(0x5a9a34, 0.25));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        // A stream crossing the piece from side to side.
        cairo_move_to(cr, -5, oy + 150);
        cairo_curve_to(cr, 80, oy + 110, 120, oy + 200, 200, oy + 160);
        cairo_curve_to(cr, 250, oy + 135, 290, oy + 150, 325, oy + 130);
        // Three strokes share one path: 14 points wide, then 10, then 2. The first shows as a
        // 2-point bank on each side, the last as a glint in the middle.
        setSource(cr, hex(0x4a8ac8));
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0x8ad0ff));
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0xd8f4ff, 0.7));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Rows of little fruit trees.
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 4; ++k) {
                const double x = (row ? 200 : 18) + k * 26, y = oy + (row ? 250 : 70) + k * 4;
                fruitTree(c, x, y, 30, anyFruit(rng), rng);
            }
        for (int i = 0; i < 26; ++i) {
            const double x = rng.range(0, 320), y = oy + rng.range(0, kMapPiece);
            if (rng.unit() < 0.6)
                grassTuft(cr, x, y, rng.range(4, 7), hex(0x3a8a22, 0.7));
            else
                flower(cr, x, y, rng.range(2, 3), rng.unit() < 0.5 ? hex(0xffffff) : hex(0xffe060));
        }
    }
}

void paintMapRepeat(const PaintJob& job) {
    mapField(job.canvas, 0, 0, job.h);
}

// An origin of h makes a field piece end exactly at the bottom edge, where the next one starts.
// The field fills only y 150 and below; sky, hills and trees follow, and the blended band comes
// after them to hide the field's hard upper edge.
void paintMapTop(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    // The field continues right up to the bottom edge, where the repeating
    // piece takes over.
    mapField(c, h, 150, h);
    Rng rng("map top");
    sky(cr, 0, 0, w, 120, hex(0x6ac0f4), hex(0xd8f2ff));
    sun(c, 60, 48, 16);
    cloud(c, 230, 60, 0.7);
    hills(cr, 0, w, 110, 10, 220, 0.2, 190, hex(0xb8e490), hex(0x9ad46a));
    for (int i = 0; i < 10; ++i) fruitTree(c, 10 + i * 34, 122 + (i % 2) * 4, 26, anyFruit(rng), rng);
    // Blend the meadow into the field.
    cairo_rectangle(cr, 0, 150, w, 70);
    // Fades from the second hill colour to a transparent version of the field's base colour, so
    // neither end shows a line.
    linear(cr, 0, 150, 0, 220, {{0, hex(0x9ad46a)}, {1, hex(0x96d064, 0)}});
    cairo_fill(cr);
    // Where the path starts: a signpost left of level 1, pointing at it, in
    // the grass no level button, dot or tree covers.
    const double px = 30, py = 205;
    roundedRect(cr, px - 2, py - 26, 4, 28, 1.5);
    fillAndOutline(cr, hex(0x9a6234), hex(0x3a200c), 0.9);
    cairo_move_to(cr, px - 14, py - 28);
    cairo_line_to(cr, px + 16, py - 28);
    cairo_line_to(cr, px + 22, py - 22);
    cairo_line_to(cr, px + 16, py - 16);
    cairo_line_to(cr, px - 14, py - 16);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0xe8b878), hex(0x5a3414), 1.0);
}

void paintMapGate(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    Rng rng("map gate");
    cairo_rectangle(cr, 0, 60, w, h - 60);
    // Starts as the field's base colour at alpha 0, so the ground fades in from y 60 without a
    // visible edge.
    linear(cr, 0, 60, 0, h, {{0, hex(0x96d064, 0)}, {0.3, hex(0x8ac85a)}, {1, hex(0x6ab444)}});
    cairo_fill(cr);
    fence(cr, -4, 110, 92, 22);
    fence(cr, 210, w + 4, 92, 22);
    // Two posts and an arch over the gate.
    for (double x : {118.0, 202.0}) {
        roundedRect(cr, x - 6, 34, 12, 62, 3);
        linear(cr, x - 6, 0, x + 6, 0, {{0, hex(0xc88a4a)}, {1, hex(0x7a4a22)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x3a200c), 1.2);
        cairo_new_path(cr);
        ellipse(cr, x, 32, 8, 5);
        fillAndOutline(cr, hex(0x8a5a2a), hex(0x3a200c), 1.0);
    }
    cairo_new_path(cr);
    // With y pointing down, angles from pi to 2 pi pass over the top. The arc peaks at y 24 and
    // ends near x 117 and 203, at the posts.
    cairo_arc(cr, 160, 70, 46, kPi * 1.12, kPi * 1.88);
    setSource(cr, hex(0x3a200c));
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setSource(cr, hex(0xb87a3a));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {
        // Nine leaves at equal angles, set in slightly from the arch ends; i 4 gives 1.5 pi, the
        // crown at (160, 24). Every second leaf, five in all, carries a fruit.
        const double a = kPi * (1.15 + 0.7 * i / 8);
        const double x = 160 + std::cos(a) * 46, y = 70 + std::sin(a) * 46;
        ellipse(cr, x, y, 5, 4);
        fillAndOutline(cr, hex(0x6ac040), hex(0x2a6a14), 0.8);
        if (i % 2 == 0) {
            ellipse(cr, x, y + 4, 2.4, 2.4);
            setSource(cr, anyFruit(rng));
            cairo_fill(cr);
        }
    }
    // Open gate doors.
    for (int side = -1; side <= 1; side += 2) {
        // The left door spans x 124 to 148 and the right one 196 to 172, which leaves 24 points
        // open between them.
        const double x0 = 160 + side * 36, x1 = 160 + side * 12;
        for (double y : {64.0, 80.0}) {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1, y + 4);
        }
        for (double t : {0.15, 0.5, 0.85}) {
            const double x = x0 + (x1 - x0) * t;
            // t * 4 lowers each upright by as much as the rails have dropped at that place.
            cairo_move_to(cr, x, 58 + t * 4);
            cairo_line_to(cr, x, 92 + t * 4);
        }
        setSource(cr, hex(0x6a4420));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    meadowFlowers(cr, rng, 0, w, 96, h - 2, 30);
}

void paintMapTree(const PaintJob& job) {
    // Seeded with the row's name, so the tree comes out the same at each run and at both scales.
    Rng rng(job.row.name);
    fruitTree(job.canvas, job.w / 2, job.h - 4, job.h - 6, hex(0xe8302a), rng);
}

void paintHaystack(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    fence(cr, 2, w - 2, h - 6, 24);
    cairo_move_to(cr, 8, h - 6);
    cairo_curve_to(cr, 6, h * 0.35, 20, 10, w / 2, 10);
    cairo_curve_to(cr, w - 20, 10, w - 6, h * 0.35, w - 8, h - 6);
    cairo_close_path(cr);
    linear(cr, 0, 10, 0, h, {{0, hex(0xfff0a0)}, {0.6, hex(0xf0c850)}, {1, hex(0xc89a30)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x7a5a10), 1.2);
    cairo_new_path(cr);
    Rng rng(job.row.name);
    // All 24 stalks form one path and one stroke, so the translucent colour does not darken where
    // they cross.
    for (int i = 0; i < 24; ++i) {
        const double x = rng.range(14, w - 14), y = rng.range(18, h - 10);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.range(-4, 4), y + rng.range(3, 7));
    }
    setSource(cr, hex(0xa07a20, 0.7));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void paintHut(const PaintJob& job) {
    Rng rng(job.row.name);
    // Short and wide: level 28's button lies just below it on the map.
    fruitTree(job.canvas, job.w * 0.74, job.h - 6, job.h * 0.85, hex(0xff9a1a), rng);
    farmhouse(job.canvas, 3, job.h - 4, job.w - 24);
    grassTuft(job.cr, job.w - 6, job.h - 3, 8, hex(0x3a9a22));
}

void paintScarecrow(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // Heights are fixed points except for the foot of the pole at h - 2, so the picture must be
    // taller than the shirt's lower edge at y 66.
    const double w = job.w, h = job.h, cx = w / 2;
    cairo_move_to(cr, cx, h - 2);
    cairo_line_to(cr, cx, 20);
    cairo_move_to(cr, 4, 40);
    cairo_line_to(cr, w - 4, 40);
    setSource(cr, hex(0x5a3414));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Shirt, head and hat.
    cairo_move_to(cr, cx - 14, 34);
    cairo_line_to(cr, cx + 14, 34);
    cairo_line_to(cr, cx + 11, 66);
    cairo_line_to(cr, cx - 11, 66);
    cairo_close_path(cr);
    linear(cr, 0, 34, 0, 66, {{0, hex(0x5a9ae0)}, {1, hex(0x2a5aa8)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x10284a), 1.2);
    cairo_new_path(cr);
    // The shirt narrows from 14 to 11 points either side of cx, so stripes of 11 stay within it at
    // each height.
    for (double y : {44.0, 52.0, 60.0}) {
        cairo_move_to(cr, cx - 11, y);
        cairo_line_to(cr, cx + 11, y);
    }
    setSource(cr, hex(0xe84a3a, 0.7));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 20, 38);
        cairo_line_to(cr, cx + side * 25, 44);
        cairo_line_to(cr, cx + side * 21, 46);
        setSource(cr, hex(0xf0c850));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    ellipse(cr, cx, 24, 10, 10);
    fillAndOutline(cr, hex(0xf4e0b0), hex(0x6a4a20), 1.2);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + s * 5 - 2, 21);
        cairo_line_to(cr, cx + s * 5 + 2, 25);
        cairo_move_to(cr, cx + s * 5 + 2, 21);
        cairo_line_to(cr, cx + s * 5 - 2, 25);
    }
    cairo_move_to(cr, cx - 4, 29);
    cairo_curve_to(cr, cx - 1, 32, cx + 1, 32, cx + 4, 29);
    setSource(cr, hex(0x3a2010));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The order matters from here: the brim covers the top of the head, the crown covers the
    // brim's middle, and the red band lies over the crown.
    ellipse(cr, cx, 15, 17, 4);
    fillAndOutline(cr, hex(0xd8a040), hex(0x6a4a10), 1.2);
    roundedRect(cr, cx - 9, 3, 18, 12, 4);
    fillAndOutline(cr, hex(0xe8b850), hex(0x6a4a10), 1.2);
    cairo_rectangle(cr, cx - 9, 11, 18, 3);
    setSource(cr, hex(0xe84a3a));
    cairo_fill(cr);
    // A crow perched on the arm.
    ellipse(cr, w - 10, 34, 5, 4);
    setSource(cr, hex(0x2a2a34));
    cairo_fill(cr);
    cairo_move_to(cr, w - 6, 32);
    cairo_line_to(cr, w - 2, 33);
    cairo_line_to(cr, w - 6, 34);
    setSource(cr, hex(0xffa020));
    cairo_fill(cr);
}

void paintBush(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    const double puffs[][3] = {
        {0.25, 0.6, 0.24}, {0.5, 0.45, 0.3}, {0.75, 0.6, 0.24}, {0.4, 0.7, 0.22}, {0.62, 0.72, 0.22}};
    // The five circles form one path, since ellipse starts a new sub-path each time. All turn the
    // same way, so cairo's default winding rule fills the overlaps, while the stroke draws each
    // circle whole and shows separate puffs. Both radii use w, which keeps them round.
    for (const auto& p : puffs) ellipse(cr, w * p[0], h * p[1], w * p[2], w * p[2]);
    radial(cr, w * 0.4, h * 0.35, 2, w * 0.5, h * 0.6, w * 0.6, {{0, hex(0x9ae05a)}, {1, hex(0x2e7a22)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1e5a14), 1.2);
    cairo_new_path(cr);
    Rng rng(job.row.name);
    for (int i = 0; i < 9; ++i)
        flower(cr, rng.range(w * 0.15, w * 0.85), rng.range(h * 0.3, h * 0.8), rng.range(2.6, 3.6),
               i % 2 ? hex(0xff8ab0) : hex(0xffffff));
}

void paintTuft(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    for (int i = 0; i < 5; ++i) grassTuft(cr, w * (0.2 + 0.15 * i), h - 4, 12 + (i % 2) * 6, hex(0x3a9a22));
    flower(cr, w * 0.3, h * 0.45, 4, hex(0xffe060));
    flower(cr, w * 0.62, h * 0.35, 4.5, hex(0xff8ab0));
    flower(cr, w * 0.8, h * 0.6, 3.5, hex(0xffffff));
}

}  // namespace

// Each pattern names one picture file, with its dot escaped to stand for itself. For a row without
// a painter, the preview prints a message and paints nothing, so a new picture needs an entry here
// or in another family.
void registerBackgroundPainters(PainterRegistry& registry) {
    registry.add(R"(bg\.png)", paintPlayBackground);
    registry.add(R"(game_back\.png)", paintTitleBackground);
    registry.add(R"(main_bg0\.png)", paintHubSky);
    registry.add(R"(main_bg1\.png)", paintHubYard);
    registry.add(R"(main_bg2\.png)", paintHubGround);
    registry.add(R"(ui_bg\.png)", paintMenuBackground);
    registry.add(R"(lv_bg0\.png)", paintMapTop);
    registry.add(R"(lv_bg1\.png)", paintMapRepeat);
    registry.add(R"(lv_sp8\.png)", paintMapGate);
    registry.add(R"(lv_sp0\.png)", paintMapTree);
    registry.add(R"(lv_sp1\.png)", paintHaystack);
    registry.add(R"(lv_sp3\.png)", paintHut);
    registry.add(R"(lv_sp4\.png)", paintScarecrow);
    registry.add(R"(lv_sp6\.png)", paintBush);
    registry.add(R"(lv_sp7\.png)", paintTuft);
}

}  // namespace artgen

// Small pictures: coins, stars, medals, skill icons, the level badges and
// path dots of the map, its arrow, and the entries of the recommended games.

#include <cmath>
#include <numbers>
#include <string>

#include "core/shapes.h"
#include "core/text.h"
#include "painters/families.h"
#include "painters/fruit_art.h"
#include "painters/kit.h"

namespace artgen {

namespace {

// Draws each small picture straight from a PaintJob, choosing the variant from the picture's file
// name: either one exact name is tested and any other counts as the second variant, or a digit is
// read at a fixed position. The patterns registered at the end keep those digits within range, so
// patterns, digit positions and tables must change together. The painters keep no state between
// jobs. Within a picture, order is what layers it: blurred glows and shadows come first, then the
// bodies, then outlines and highlights. Both kinds of recommended-game picture share one icon
// routine.
constexpr double kPi = std::numbers::pi;

// The second coin overlaps the first, so the lower left one looks nearer. With a radius of 0.36 of
// the height, the pair reaches from 0.06 to 0.96 of the height.
void paintGoldIcon(const PaintJob& job) {
    const double r = job.h * 0.36;
    coinIcon(job.canvas, job.w * 0.62, job.h * 0.42, r);
    coinIcon(job.canvas, job.w * 0.38, job.h * 0.6, r);
}

// The numbering runs opposite to the result stars: here the picture ending in 0 is the full star,
// while there it is the one ending in 1.
void paintSmallStar(const PaintJob& job) {
    starIcon(job.canvas, job.w / 2, job.h / 2 + 0.5, job.w / 2 - 1.2, job.row.name == "ts_x0.png");
}

void paintResultStar(const PaintJob& job) {
    const bool full = job.row.name == "result_star1.png";
    const double r = std::min(job.w, job.h) / 2 - 3;
    if (full) {
        // The glow goes down before the star, which then covers its middle and leaves only the
        // light spilling past the edge. The 3 points taken off the radius leave room for that
        // spill.
        job.canvas.blurred(
            [&](cairo_t* c) {
                softStar(c, job.w / 2, job.h / 2, r, r * 0.48, 5);
                cairo_fill(c);
            },
            0, 0, 2.5, hex(0xfff080, 0.8));
    } else {
        // The empty slot is pressed into the board.
        cairo_t* cr = job.cr;
        // A faint white copy one point lower, drawn first, leaves a light lower edge where the
        // empty star does not cover it.
        softStar(cr, job.w / 2, job.h / 2 + 1, r, r * 0.48, 5);
        setSource(cr, hex(0xffffff, 0.4));
        cairo_fill(cr);
    }
    starIcon(job.canvas, job.w / 2, job.h / 2, r, full);
}

void paintStarRow(const PaintJob& job) {
    // The digit follows the four letters of the name and counts the lit stars from the left:
    // xing2.png lights stars 0 and 1 and leaves star 2 empty.
    const int lit = job.row.name[4] - '0';
    const double r = job.h / 2 - 0.8;
    for (int i = 0; i < 3; ++i) {
        // The outer stars stand w / 3.1 from the middle one, so a width of 62 puts the centres at
        // 11, 31 and 51. The middle star is larger and raised by 0.8, the same amount its radius
        // gives up, so its top just meets the picture's edge.
        const double cx = job.w / 2 + (i - 1) * (job.w / 3.1);
        const double cy = job.h / 2 + (i == 1 ? -0.8 : 0.6);
        starIcon(job.canvas, cx, cy, i == 1 ? r : r * 0.86, i < lit);
    }
}

void paintMedal(const PaintJob& job) {
    const bool gold = job.row.name == "cj1.png";
    medalIcon(job.canvas, job.w / 2, job.h * 0.6, job.w * 0.33, gold);
}

// The achievement popup's medal: a back layer of ribbon and halo, and the
// gold medal in front; both share a centre.
void paintMedalBack(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double cx = job.w / 2, cy = job.h / 2;
    // Twelve rays, 30 degrees apart and 0.24 radians (about 14 degrees) wide. Each starts at the
    // centre, because the arc joins itself to the current point and so makes a wedge. All twelve
    // gather in one path and are filled together.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, job.w / 2 - 1, a - 0.12, a + 0.12);
        cairo_close_path(cr);
    }
    // The gradient reaches full transparency one point beyond the rays' ends, so they fade out
    // instead of stopping at a hard edge.
    radial(cr, cx, cy, job.w / 2, {{0, hex(0xfff4b0, 0.9)}, {1, hex(0xfff4b0, 0)}});
    cairo_fill(cr);
    // The sign of side mirrors one ribbon tail into the other; the blue right tail is drawn second
    // and lies over the red one where they cross. These offsets are fixed points and do not grow
    // with the picture.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 4, cy);
        cairo_line_to(cr, cx + side * 16, cy + 27);
        cairo_line_to(cr, cx + side * 10, cy + 24);
        cairo_line_to(cr, cx + side * 7, cy + 29);
        cairo_line_to(cr, cx - side * 3, cy + 4);
        cairo_close_path(cr);
        fillAndOutline(cr, side < 0 ? hex(0xe83a3a) : hex(0x2f7fe0), hex(0x4a1010), 1.0);
    }
}

void paintMedalFront(const PaintJob& job) {
    medalIcon(job.canvas, job.w / 2, job.h / 2, job.w * 0.3, true);
}

void paintSkillIcon(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool lightning = job.row.name == "skill_icon0.png";
    const Rgba base = lightning ? hex(0x6a4ae8) : hex(0x18a8a0);
    const double cx = job.w / 2, cy = job.h / 2, r = job.w / 2 - 1.5;
    // The symbol is centred on the returned face box, not on cx and cy, so it follows the face
    // wherever the disc's raised body places it.
    Box face = glossyDisc(job.canvas, cx, cy, r, base, false);
    if (lightning)
        lightningIcon(cr, face.cx(), face.cy(), r * 0.62, hex(0xffe040), hex(0x5a3000));
    else
        hourglassIcon(cr, face.cx(), face.cy(), r * 0.68, hex(0xe8fcff), hex(0x2a1808));
}

void paintPathDot(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool lit = job.row.name == "point1.png";
    const double cx = job.w / 2, cy = job.h / 2, r = job.w / 2 - 1;
    // The glow uses the full radius and the dot only 0.8 of it, which leaves a ring of light
    // around a lit dot.
    if (lit) {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy, r, r);
                cairo_fill(c);
            },
            0, 0, 1, hex(0xfff080, 0.9));
    }
    ellipse(cr, cx, cy, r * 0.8, r * 0.8);
    if (lit)
        radial(cr, cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r,
               {{0, hex(0xfffbe0)}, {0.5, hex(0xffd030)}, {1, hex(0xd08a00)}});
    else
        radial(cr, cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r, {{0, hex(0xd8ccb8)}, {1, hex(0x8a7a66)}});
    // The path outlives the fill so that the same circle can be outlined, and is then dropped so
    // that it cannot become part of a later shape. The same three steps recur throughout these
    // painters.
    cairo_fill_preserve(cr);
    strokeKeep(cr, lit ? hex(0x7a4a00) : hex(0x4a3e30), 0.9);
    cairo_new_path(cr);
}

void paintMapArrow(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    // The context is a parameter because the outline is traced twice, once on the blurred layer's
    // context and once on the picture's own.
    auto arrow = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.32, 3);
        cairo_line_to(c, w * 0.68, 3);
        cairo_line_to(c, w * 0.68, h * 0.45);
        cairo_line_to(c, w - 3, h * 0.45);
        cairo_line_to(c, w / 2, h - 3);
        cairo_line_to(c, 3, h * 0.45);
        cairo_line_to(c, w * 0.32, h * 0.45);
        cairo_close_path(c);
    };
    job.canvas.blurred(
        [&](cairo_t* c) {
            arrow(c);
            cairo_fill(c);
        },
        0, 1, 1.2, withAlpha(kBlack, 0.45));
    // Three passes over one path. The wide white stroke straddles the edge, the fill hides its
    // inner half, and the thin dark line then covers the edge itself, leaving about 1.1 points of
    // white outside. The last stroke does not preserve the path, which clears it for the
    // highlight.
    arrow(cr);
    setSource(cr, kWhite);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke_preserve(cr);
    linear(cr, 0, 3, 0, h - 3, {{0, hex(0xff9a6a)}, {1, hex(0xd8201a)}});
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x6a0a08));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_rectangle(cr, w * 0.36, 5, w * 0.1, h * 0.38);
    setSource(cr, hex(0xffffff, 0.45));
    cairo_fill(cr);
}

// Level badges: a round wooden medallion; the number is drawn by the game
// at its centre, so the middle stays plain.
void paintLevelBadge(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool open = job.row.name == "guan1.png";
    // The 2.5 points kept free make room for the rim, which sits 1.5 lower: on a square picture it
    // ends 1 point above the bottom.
    const double cx = job.w / 2, cy = job.h / 2, r = job.w / 2 - 2.5;
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy + 1.5, r, r);
            cairo_fill(c);
        },
        0, 0, 1.5, withAlpha(kBlack, 0.5));
    // The same disc, darker and lower; the face drawn next hides all but a crescent at the bottom,
    // which reads as thickness.
    ellipse(cr, cx, cy + 1.5, r, r);
    setSource(cr, open ? hex(0x6a3a14) : hex(0x4a4a4e));
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r);
    if (open)
        linear(cr, cx - r, cy - r, cx + r, cy + r,
               {{0, hex(0xf0c080)}, {0.5, hex(0xc88444)}, {1, hex(0x8a5224)}});
    else
        linear(cr, cx - r, cy - r, cx + r, cy + r,
               {{0, hex(0xb8bcc2)}, {0.5, hex(0x8a9098)}, {1, hex(0x5a6068)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, open ? palette::kWoodEdge : hex(0x2a2e34), 1.4);
    cairo_new_path(cr);
    // Growth rings of the wood, or a stone face for a locked level.
    for (double k : {0.78, 0.6}) {
        ellipse(cr, cx, cy, r * k, r * k);
        setSource(cr, open ? hex(0x7a4a20, 0.35) : hex(0x3a3e44, 0.3));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
    // The gloss reaches from 0.8 r above the centre to 0.1 r below it, but its gradient is already
    // clear at the centre, so the lower edge does not show.
    ellipse(cr, cx, cy - r * 0.35, r * 0.7, r * 0.45);
    linear(cr, 0, cy - r, 0, cy, {{0, hex(0xffffff, 0.45)}, {1, hex(0xffffff, 0)}});
    cairo_fill(cr);
    if (open) {
        for (int i = 0; i < 2; ++i) {
            // Restores the transform after each leaf; otherwise the second would be moved and
            // turned on top of the first.
            Saved s(cr);
            cairo_translate(cr, cx + (i ? 8 : -8), cy - r + 2);
            cairo_rotate(cr, i ? 0.7 : -0.7);
            ellipse(cr, 0, -3, 3.2, 6);
            fillAndOutline(cr, hex(0x7ad040), hex(0x2a6a14), 0.9);
        }
        // An open badge ends here, so everything below belongs to the locked one alone.
        return;
    }
    // A padlock on the locked badge.
    const double s = r / 20;
    // Starting a fresh path keeps the arc from being joined to an earlier point. The arc runs over
    // the top from left to right and on into the right leg; the left leg is a separate piece.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 3 * s, 6 * s, kPi, 2 * kPi);
    cairo_line_to(cr, cx + 6 * s, cy + 1 * s);
    cairo_move_to(cr, cx - 6 * s, cy + 1 * s);
    cairo_line_to(cr, cx - 6 * s, cy - 3 * s);
    setSource(cr, hex(0x1e2228));
    cairo_set_line_width(cr, 4.2 * s);
    // The dark stroke is 2 s wider than the light one above it, which leaves an outline of 1 s on
    // each side. The body comes later and covers the ends of the legs.
    cairo_stroke_preserve(cr);
    setSource(cr, hex(0xd0d6de));
    cairo_set_line_width(cr, 2.2 * s);
    cairo_stroke(cr);
    roundedRect(cr, cx - 9 * s, cy - 1 * s, 18 * s, 14 * s, 3 * s);
    linear(cr, 0, cy, 0, cy + 13 * s, {{0, hex(0xffe27a)}, {1, hex(0xb07000)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x4a2a00), 1.2 * s);
    cairo_new_path(cr);
    ellipse(cr, cx, cy + 5 * s, 2 * s, 2 * s);
    setSource(cr, hex(0x3a2200));
    cairo_fill(cr);
}

// The four recommended games: an app icon each.
void gameIcon(Canvas& canvas, int game, Box box) {
    // game must be 0 to 3, since it indexes the backdrop colours directly, and box is expected to
    // be square, because the drawing is scaled by its width alone.
    cairo_t* cr = canvas.cr();
    const Rgba backs[][2] = {{hex(0x3a4aa8), hex(0x121a4a)},
                             {hex(0x8ae0ff), hex(0x2a8ad8)},
                             {hex(0xffd0ec), hex(0xf07ab8)},
                             {hex(0xc8f07a), hex(0x4aa82a)}};
    const double r = box.w * 0.22;
    // The shadow has to come before the clip below, which would cut off the part that spreads
    // outside the icon.
    canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, box.x, box.y, box.w, box.h, r);
            cairo_fill(c);
        },
        0, 1, 1.2, withAlpha(kBlack, 0.4));
    // The clip lasts until the function returns, so the scene and the final gloss both stay within
    // the rounded corners. The path is preserved through the clip to be filled as the backdrop.
    Saved s(cr);
    roundedRect(cr, box.x, box.y, box.w, box.h, r);
    cairo_clip_preserve(cr);
    linear(cr, 0, box.y, 0, box.y + box.h, {{0, backs[game][0]}, {1, backs[game][1]}});
    cairo_fill(cr);
    // The scenes are laid out on a grid 40 units wide with its origin at the centre, so an icon 60
    // points wide has u = 1.5.
    const double cx = box.cx(), cy = box.cy(), u = box.w / 40;
    switch (game) {
        case 0: {  // moon over a spotted mushroom
            ellipse(cr, cx + 9 * u, cy - 10 * u, 7 * u, 7 * u);
            setSource(cr, hex(0xfff6c0));
            cairo_fill(cr);
            // A smaller disc in the backdrop's upper colour, shifted right and up, bites into the
            // moon and leaves a crescent.
            ellipse(cr, cx + 12 * u, cy - 12 * u, 6 * u, 6 * u);
            setSource(cr, backs[0][0]);
            cairo_fill(cr);
            roundedRect(cr, cx - 4 * u, cy, 8 * u, 14 * u, 3 * u);
            fillAndOutline(cr, hex(0xfff4e0), hex(0x5a3a2a), u);
            // The cap is drawn after the stem to hide its top, and needs a clean path so that its
            // arc starts on its own.
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy + 2 * u, 15 * u, kPi, 2 * kPi);
            cairo_close_path(cr);
            linear(cr, 0, cy - 13 * u, 0, cy + 2 * u, {{0, hex(0xff6a5a)}, {1, hex(0xc8201a)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0x5a0a08), u);
            cairo_new_path(cr);
            for (const auto& p : {std::pair{-7.0, -4.0}, std::pair{2.0, -8.0}, std::pair{8.0, -2.0}}) {
                ellipse(cr, cx + p.first * u, cy + p.second * u, 2.4 * u, 2 * u);
                setSource(cr, kWhite);
                cairo_fill(cr);
            }
            break;
        }
        case 1: {  // a round bear with a fish
            for (double sx : {-1.0, 1.0}) {
                ellipse(cr, cx + sx * 10 * u, cy - 9 * u, 5 * u, 5 * u);
                fillAndOutline(cr, hex(0xc8864a), hex(0x4a2a10), u);
            }
            ellipse(cr, cx, cy, 14 * u, 12.5 * u);
            fillAndOutline(cr, hex(0xd8985a), hex(0x4a2a10), u);
            ellipse(cr, cx, cy + 4 * u, 6 * u, 4.5 * u);
            setSource(cr, hex(0xffe8c8));
            cairo_fill(cr);
            for (double sx : {-1.0, 1.0}) {
                ellipse(cr, cx + sx * 5 * u, cy - 2 * u, 1.6 * u, 2 * u);
                setSource(cr, hex(0x1a0a04));
                cairo_fill(cr);
            }
            // The nose sets no colour and takes the near-black left by the eyes, so it has to
            // follow them directly.
            ellipse(cr, cx, cy + 2.5 * u, 2 * u, 1.4 * u);
            cairo_fill(cr);
            ellipse(cr, cx + 10 * u, cy + 13 * u, 7 * u, 3.2 * u);
            fillAndOutline(cr, hex(0xffa040), hex(0x6a3a00), u);
            break;
        }
        case 2: {  // a candy cottage under a cloud
            for (const auto& p : {std::pair{-6.0, -11.0}, std::pair{2.0, -14.0}, std::pair{9.0, -11.0}}) {
                ellipse(cr, cx + p.first * u, cy + p.second * u, 7 * u, 5.5 * u);
                setSource(cr, kWhite);
                cairo_fill(cr);
            }
            cairo_rectangle(cr, cx - 10 * u, cy, 20 * u, 13 * u);
            fillAndOutline(cr, hex(0xfff0d0), hex(0x8a3a5a), u);
            cairo_move_to(cr, cx - 13 * u, cy + u);
            cairo_line_to(cr, cx, cy - 10 * u);
            cairo_line_to(cr, cx + 13 * u, cy + u);
            cairo_close_path(cr);
            fillAndOutline(cr, hex(0xff5a9a), hex(0x8a1a4a), u);
            roundedRect(cr, cx - 3 * u, cy + 5 * u, 6 * u, 8 * u, 2 * u);
            fillAndOutline(cr, hex(0x9a5a3a), hex(0x4a2010), u * 0.8);
            ellipse(cr, cx + 6.5 * u, cy + 5 * u, 2 * u, 2 * u);
            setSource(cr, hex(0x6ad0ff));
            cairo_fill(cr);
            break;
        }
        default: {  // a hopping radish with a star
            cairo_move_to(cr, cx, cy + 15 * u);
            cairo_curve_to(cr, cx - 12 * u, cy + 4 * u, cx - 11 * u, cy - 7 * u, cx, cy - 7 * u);
            cairo_curve_to(cr, cx + 11 * u, cy - 7 * u, cx + 12 * u, cy + 4 * u, cx, cy + 15 * u);
            cairo_close_path(cr);
            linear(cr, 0, cy - 7 * u, 0, cy + 15 * u, {{0, hex(0xff7aa0)}, {1, hex(0xd8205a)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0x6a0a2a), u);
            cairo_new_path(cr);
            // The leaves follow the body and reach one unit below its top, so they overlap it
            // without a gap.
            for (int i = -1; i <= 1; ++i) {
                ellipse(cr, cx + i * 4 * u, cy - 11 * u, 2.5 * u, 5 * u);
                fillAndOutline(cr, hex(0x6ad03a), hex(0x1a5a10), u * 0.8);
            }
            star(cr, cx + 11 * u, cy - 10 * u, 6 * u, 2.5 * u, 5);
            fillAndOutline(cr, hex(0xffe040), hex(0x7a5000), u * 0.8);
            break;
        }
    }
    roundedRect(cr, box.x, box.y, box.w, box.h * 0.45, r);
    linear(cr, 0, box.y, 0, box.y + box.h * 0.45, {{0, hex(0xffffff, 0.35)}, {1, hex(0xffffff, 0)}});
    cairo_fill(cr);
}

// Indexed by the same game number as the icons, the English blurbs and the title lines, so all
// four must keep one order.
const char* const kBlurbs[] = {"月光下种出魔法蘑菇", "悠闲钓鱼，收获满满", "用糖果搭建小屋",
                               "跳跳跳，收集星星"};
const char* const kEnglishBlurbs[] = {"Moonlit mushrooms", "Fish and relax", "A house of sweets",
                                      "Hop for stars"};
/// Where each title breaks into its two lines: between its words.
const char* const kTitleLines[] = {"月光\n蘑菇园", "胖胖熊\n钓鱼记", "云朵\n糖果屋", "星星萝卜\n跳跳乐"};

// tj_name: icon, title and a one-line blurb.
void paintGameRow(const PaintJob& job) {
    // The digit after the seven characters of tj_name: tj_name2_and.png gives 2.
    const int game = job.row.name[7] - '0';
    cairo_t* cr = job.cr;
    const double icon = job.h - 12;
    gameIcon(job.canvas, game, {2, 5, icon, icon});
    TextStyle title;
    title.size = 13;
    title.top = hex(0x6a2e08);
    title.bottom = hex(0x4a1e04);
    // Text starts 4 points right of the icon, which itself begins at 2, and stops 1 point short of
    // the picture's right edge.
    const double x = icon + 6, w = job.w - x - 1;
    // The caption is the title whole; it breaks where its words meet.
    const std::string lines = kTitleLines[game];
    // Removing the break gives the title to compare: if it equals the caption, the version with
    // the break is drawn, otherwise the caption as it stands. Each title needs its line break,
    // because erasing at a position that was not found throws.
    std::string joined = lines;
    joined.erase(joined.find('\n'), 1);
    drawParagraph(cr, joined == job.row.caption ? lines : job.row.caption, x, 2, w, job.h * 0.6, title,
                  Align::Left, 1.15);
    TextStyle blurb;
    blurb.size = 9;
    blurb.top = blurb.bottom = hex(0x8a4a1a);
    drawFitted(cr, said(job, kBlurbs[game], kEnglishBlurbs[game]), x, job.h * 0.66, w, job.h * 0.3, blurb);
}

// qp_t: a plate with the game's icon and title, pressed by the player.
void paintGameEntry(const PaintJob& job) {
    const int game = job.row.name[4] - '0';
    cairo_t* cr = job.cr;
    const Box plate = wholeCanvas(job.canvas).inset(1.5);
    job.canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, plate.x, plate.y, plate.w, plate.h, 10);
            cairo_fill(c);
        },
        0, 1, 1.2, withAlpha(kBlack, 0.35));
    roundedRect(cr, plate.x, plate.y, plate.w, plate.h, 10);
    linear(cr, 0, plate.y, 0, plate.y + plate.h, {{0, hex(0xfffaf0)}, {1, hex(0xf2dcb0)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xb07a3a), 1.4);
    cairo_new_path(cr);
    const double icon = plate.h - 8;
    gameIcon(job.canvas, game, {plate.x + 4, plate.y + 4, icon, icon});
    TextStyle title;
    title.size = 17;
    title.top = hex(0x7a3a0a);
    title.bottom = hex(0x4a1e04);
    // The title begins 6 points after the icon and ends 20 before the plate's right edge, which
    // keeps it clear of the arrowhead starting 14 from that edge.
    drawFitted(cr, job.row.caption, plate.x + icon + 10, plate.y + 2, plate.w - icon - 30, plate.h - 4,
               title);
    cairo_move_to(cr, plate.x + plate.w - 14, plate.cy() - 6);
    cairo_line_to(cr, plate.x + plate.w - 7, plate.cy());
    cairo_line_to(cr, plate.x + plate.w - 14, plate.cy() + 6);
    setSource(cr, hex(0xd07a2a));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
}

}  // namespace

// The digit ranges here are what bound the table lookups: allowing a fifth game means extending
// the backdrops, the scenes, both blurb lists and the title lines first.
void registerIconPainters(PainterRegistry& registry) {
    registry.add(R"(iocn_gold\.png)", paintGoldIcon);
    registry.add(R"(ts_x[01]\.png)", paintSmallStar);
    registry.add(R"(result_star[01]\.png)", paintResultStar);
    registry.add(R"(xing[0-3]\.png)", paintStarRow);
    registry.add(R"(cj[01]\.png)", paintMedal);
    registry.add(R"(ts_cj1\.png)", paintMedalBack);
    registry.add(R"(ts_cj0\.png)", paintMedalFront);
    registry.add(R"(skill_icon[01]\.png)", paintSkillIcon);
    registry.add(R"(point[01]\.png)", paintPathDot);
    registry.add(R"(lv_jt\.png)", paintMapArrow);
    registry.add(R"(guan[01]\.png)", paintLevelBadge);
    registry.add(R"(tj_name[0-3]_and\.png)", paintGameRow);
    registry.add(R"(qp_t[0-3]\.png)", paintGameEntry);
}

}  // namespace artgen

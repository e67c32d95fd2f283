/*
 * Draws the buttons, boards, ribbons, bubbles and small icons of a game-style interface with cairo
 * vector paths. Pieces are painted back to front: where there is a shadow or glow it goes down
 * first through the canvas, then the solid shapes, then highlights. Measures scale with the box or
 * radius passed in, and many have floors so that outlines stay visible at small sizes. The
 * functions share one cairo context, whose current path outlives a preserving fill or stroke, so
 * the path is dropped before the next shape begins. The button and board painters return the
 * rectangle left for content, which the caller uses to place text or further pieces.
 */
#include "painters/kit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/rng.h"
#include "core/shapes.h"

namespace artgen {

// Derives the outline and shadow from the colour of the surface, so a caption matches the piece it
// sits on. At size 20 the outline is 2 wide and the shadow drops 1.4; from size 8 down the outline
// stays at 0.8.
TextStyle captionStyle(double size, Rgba base) {
    TextStyle s;
    s.size = size;
    s.top = kWhite;
    s.bottom = hex(0xfff2c8);
    s.outline = darker(base, 0.62);
    s.outlineWidth = std::max(0.8, size * 0.1);
    s.shadow = withAlpha(darker(base, 0.75), 0.55);
    s.shadowDy = std::max(0.6, size * 0.07);
    return s;
}

// Unlike captionStyle this takes no base colour, because the wood tones are fixed. At size 20 the
// outline is 2.2 wide, and its floor of 0.7 takes over below a size of about 6.4.
TextStyle woodTextStyle(double size) {
    TextStyle s;
    s.size = size;
    s.top = hex(0xfffbe8);
    s.bottom = hex(0xffd97a);
    s.outline = palette::kInk;
    s.outlineWidth = std::max(0.7, size * 0.11);
    s.shadow = withAlpha(hex(0x2a1404), 0.5);
    s.shadowDy = std::max(0.5, size * 0.07);
    return s;
}

// Paints a raised key: a dark copy of the body shows as a lip below the face. Pressing moves the
// face down by the lip height, so the bottom edge stays put while the top sinks. The result is the
// face rectangle, not the full box, so a caption placed from it moves with the press.
Box glossyBody(Canvas& canvas, Box box, Rgba base, double radius, bool pressed) {
    cairo_t* cr = canvas.cr();
    const double margin = std::clamp(box.h * 0.04, 0.6, 1.5);
    Box b = box.inset(margin, 0);
    // The spare height goes mostly below the body, where the shadow falls. For a box 40 high the
    // margin is 1.5, so the body starts 0.75 down, is 36.7 high and leaves 2.55 underneath.
    b.y += margin * 0.5;
    b.h -= margin * 2.2;
    const double lip = std::clamp(b.h * 0.09, 1.2, 4.0);
    const double bodyH = b.h - lip;
    const double top = pressed ? b.y + lip : b.y;
    // Capping the radius at half the face height turns an oversized radius into a pill shape with
    // round ends.
    const double r = std::min(radius, bodyH / 2);
    // The shadow follows the lower layer, which has the same place in both states; only its offset
    // and strength change. The lambda must draw on the context it is given, not on cr.
    canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, b.x, b.y + lip, b.w, bodyH, r);
            cairo_fill(c);
        },
        0, pressed ? 0.4 : 1.0, margin * 0.9, withAlpha(kBlack, pressed ? 0.25 : 0.4));
    const Rgba face = pressed ? darker(base, 0.14) : base;
    // A pressed face lands exactly where this lip would be, so the lip is drawn only for the
    // raised state.
    if (!pressed) {
        roundedRect(cr, b.x, b.y + lip, b.w, bodyH, r);
        fillAndOutline(cr, darker(base, 0.42), darker(base, 0.65), 1.0);
    }
    roundedRect(cr, b.x, top, b.w, bodyH, r);
    linear(cr, 0, top, 0, top + bodyH,
           {{0, lighter(face, 0.38)}, {0.5, face}, {0.85, darker(face, 0.1)}, {1, darker(face, 0.18)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(base, 0.62), 1.0);
    cairo_new_path(cr);
    // Gloss over the upper half, and a thin light rim inside the edge.
    const double gi = std::min(r * 0.45, b.w * 0.08);
    roundedRect(cr, b.x + gi + 1, top + 1.2, b.w - 2 * gi - 2, bodyH * 0.46, std::max(0.0, r - gi));
    linear(cr, 0, top + 1.2, 0, top + bodyH * 0.5,
           {{0, withAlpha(kWhite, pressed ? 0.35 : 0.6)}, {1, withAlpha(kWhite, 0.05)}});
    cairo_fill(cr);
    // The gradient is clear down to 70% of the height, so only the lower part of this rim shows,
    // like light bouncing up from below.
    roundedRect(cr, b.x + 1.2, top + 1.2, b.w - 2.4, bodyH - 2.4, std::max(0.0, r - 1.2));
    linear(cr, 0, top, 0, top + bodyH,
           {{0, withAlpha(kWhite, 0.0)},
            {0.7, withAlpha(kWhite, 0.0)},
            {1, withAlpha(lighter(base, 0.5), 0.6)}});
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    return {b.x, top, b.w, bodyH};
}

// Round counterpart of glossyBody. The lip is split around cy, so with r = 20 and a lip of 2.4 the
// raised face sits 1.2 above the centre and the pressed face 1.2 below it. The result is the
// square around the face, and it too moves with the press.
Box glossyDisc(Canvas& canvas, double cx, double cy, double r, Rgba base, bool pressed) {
    cairo_t* cr = canvas.cr();
    const double lip = std::clamp(r * 0.12, 1.0, 3.5);
    const double top = pressed ? cy + lip * 0.5 : cy - lip * 0.5;
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy + lip * 0.5, r, r);
            cairo_fill(c);
        },
        0, pressed ? 0.3 : 1.0, std::max(0.8, r * 0.07), withAlpha(kBlack, pressed ? 0.25 : 0.4));
    const Rgba face = pressed ? darker(base, 0.14) : base;
    if (!pressed) {
        ellipse(cr, cx, cy + lip * 0.5, r, r);
        fillAndOutline(cr, darker(base, 0.42), darker(base, 0.65), 1.0);
    }
    ellipse(cr, cx, top, r, r);
    // The inner circle is shifted up and to the left, which puts the bright spot there and makes
    // the flat disc look domed.
    radial(cr, cx - r * 0.3, top - r * 0.4, r * 0.1, cx, top, r * 1.05,
           {{0, lighter(face, 0.42)}, {0.55, face}, {1, darker(face, 0.22)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(base, 0.62), 1.0);
    cairo_new_path(cr);
    ellipse(cr, cx, top - r * 0.42, r * 0.72, r * 0.45);
    linear(cr, 0, top - r * 0.9, 0, top,
           {{0, withAlpha(kWhite, pressed ? 0.35 : 0.6)}, {1, withAlpha(kWhite, 0.02)}});
    cairo_fill(cr);
    return {cx - r, top - r, 2 * r, 2 * r};
}

// Expects the face rectangle returned by the body painter. A face of 100 by 40 gets 14 of padding
// on each side, leaving a text area 72 wide and 33.6 high that starts 4 below the top. The face
// must be wider than twice the padding, or no text width remains.
void buttonCaption(cairo_t* cr, std::string_view text, Box face, Rgba base, double preferredSize) {
    TextStyle style = captionStyle(preferredSize, base);
    const double padX = std::max(face.h * 0.35, 3.0);
    drawFitted(cr, text, face.x + padX, face.y + face.h * 0.1, face.w - 2 * padX, face.h * 0.84, style);
}

void parchment(Canvas& canvas, Box box, double radius) {
    cairo_t* cr = canvas.cr();
    roundedRect(cr, box.x, box.y, box.w, box.h, radius);
    linear(cr, 0, box.y, 0, box.y + box.h, {{0, hex(0xfff8e2)}, {1, hex(0xf6e2b4)}});
    cairo_fill_preserve(cr);
    {
        // The clip is confined to this block because the outline drawn afterwards straddles the
        // edge and would otherwise lose its outer half.
        Saved s(cr);
        cairo_clip_preserve(cr);
        // Edges warmed like old paper.
        cairo_set_line_width(cr, std::min(box.w, box.h) * 0.12);
        setSource(cr, withAlpha(hex(0xd9b070), 0.35));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, std::min(box.w, box.h) * 0.05);
        setSource(cr, withAlpha(hex(0xc89850), 0.35));
        cairo_stroke_preserve(cr);
        // Seeding from the size alone gives sheets of equal size the same blotches, relative to
        // their corner, on each run.
        Rng rng(static_cast<std::uint64_t>(box.w * 131 + box.h * 7));
        // The sheet outline is still the current path here. Left in place, it would be filled
        // along with the first blotch.
        cairo_new_path(cr);
        // The number of blotches grows with the area and is never below three for a valid box: 272
        // by 172 gives 51 + 3 = 54. Each is faint, so overlaps build up darker patches.
        for (int i = 0; i < static_cast<int>(box.w * box.h / 900) + 3; ++i) {
            ellipse(cr, box.x + rng.unit() * box.w, box.y + rng.unit() * box.h, rng.range(3, 12),
                    rng.range(2, 7));
            setSource(cr, withAlpha(hex(0xe6c890), 0.12));
            cairo_fill(cr);
        }
    }
    cairo_new_path(cr);
    roundedRect(cr, box.x, box.y, box.w, box.h, radius);
    strokeKeep(cr, hex(0xb08040), 1.0);
    cairo_new_path(cr);
}

// Reads as a recess because its shading runs opposite to a raised piece: dark at the top, where
// the upper edge would cast shade, and lighter towards the bottom.
void sunkenField(Canvas& canvas, Box box, double radius, Rgba tone) {
    cairo_t* cr = canvas.cr();
    roundedRect(cr, box.x, box.y, box.w, box.h, radius);
    linear(cr, 0, box.y, 0, box.y + box.h, {{0, darker(tone, 0.35)}, {0.25, tone}, {1, lighter(tone, 0.08)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(tone, 0.55), 0.9);
    cairo_new_path(cr);
    // Light catches the lower lip of the recess.
    roundedRect(cr, box.x + 0.8, box.y + 0.8, box.w - 1.6, box.h - 1.6, std::max(0.0, radius - 0.8));
    linear(cr, 0, box.y, 0, box.y + box.h,
           {{0, withAlpha(kBlack, 0.35)},
            {0.3, withAlpha(kBlack, 0)},
            {0.8, withAlpha(kWhite, 0)},
            {1, withAlpha(kWhite, 0.35)}});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Paints the shadow, planks and frame, then the chosen interior, and returns the area inside the
// border, even for Interior::None. Twice the border must be less than the board's width and height
// after the shadow padding, or that area turns negative.
Box woodBoard(Canvas& canvas, Box box, double radius, double border, Interior interior) {
    cairo_t* cr = canvas.cr();
    // The padding keeps room for the shadow inside the box, most of it below. A 300 by 200 box
    // gets a pad of 4, so the board is 292 by 192 with 2 free above it and 6 beneath.
    const double shadowPad = std::clamp(std::min(box.w, box.h) * 0.02, 1.0, 4.0);
    Box b{box.x + shadowPad, box.y + shadowPad * 0.5, box.w - 2 * shadowPad, box.h - shadowPad * 2};
    canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, b.x, b.y, b.w, b.h, radius);
            cairo_fill(c);
        },
        0, shadowPad * 0.6, shadowPad * 0.8, withAlpha(kBlack, 0.45));
    roundedRect(cr, b.x, b.y, b.w, b.h, radius);
    linear(cr, 0, b.y, 0, b.y + b.h,
           {{0, palette::kWoodLight}, {0.45, palette::kWood}, {1, darker(palette::kWood, 0.18)}});
    cairo_fill_preserve(cr);
    {
        Saved s(cr);
        cairo_clip(cr);
        // Grain: long, slightly wavy strokes across the planks.
        Rng rng(static_cast<std::uint64_t>(b.w * 17 + b.h * 3));
        const int lines = std::max(6, static_cast<int>(b.h / 3.2));
        for (int i = 0; i < lines; ++i) {
            // Each stroke is placed at random within its own equal band, which keeps the grain
            // irregular without large gaps. A board 192 high gets 60 bands of 3.2.
            double y = b.y + (i + rng.unit()) * b.h / lines;
            cairo_move_to(cr, b.x - 2, y);
            double amp = rng.range(0.3, 1.4);
            // Lines start before the left edge and run past the right one; the clip trims them, so
            // no loose ends show.
            for (double x = b.x; x <= b.x + b.w + 4; x += 6)
                cairo_line_to(cr, x, y + amp * std::sin(x * 0.08 + i));
            // One stroke in three is a pale highlight and the others are dark.
            setSource(cr,
                      withAlpha(i % 3 == 0 ? hex(0xffe0b0) : palette::kWoodDark, i % 3 == 0 ? 0.18 : 0.22));
            cairo_set_line_width(cr, rng.range(0.4, 1.1));
            cairo_stroke(cr);
        }
        // A knot or two.
        for (int k = 0; k < 2; ++k) {
            double kx = b.x + rng.range(0.15, 0.85) * b.w, ky = b.y + rng.range(0.2, 0.8) * b.h;
            ellipse(cr, kx, ky, 3.5, 1.6);
            setSource(cr, withAlpha(palette::kWoodDark, 0.35));
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
    }
    roundedRect(cr, b.x, b.y, b.w, b.h, radius);
    strokeKeep(cr, palette::kWoodEdge, 1.6);
    cairo_new_path(cr);
    roundedRect(cr, b.x + 1.6, b.y + 1.6, b.w - 3.2, b.h - 3.2, std::max(0.0, radius - 1.6));
    linear(cr, 0, b.y, 0, b.y + b.h,
           {{0, withAlpha(hex(0xffe8c0), 0.8)},
            {0.5, withAlpha(hex(0xffe8c0), 0.1)},
            {1, withAlpha(palette::kWoodDark, 0.6)}});
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);

    // With the 292 by 192 board above and a border of 10, the content area is 272 by 172.
    Box in{b.x + border, b.y + border, b.w - 2 * border, b.h - 2 * border};
    // The inner corners shrink by less than the border, so they stay visibly round: radius 14 and
    // border 10 give 7. The floor of 2 covers thick borders on small radii.
    const double ir = std::max(2.0, radius - border * 0.7);
    switch (interior) {
        case Interior::None:
            break;
        case Interior::Parchment: {
            // A dark surround one unit larger than the sheet separates the pale parchment from the
            // wood.
            roundedRect(cr, in.x - 1, in.y - 1, in.w + 2, in.h + 2, ir + 1);
            setSource(cr, withAlpha(palette::kWoodEdge, 0.7));
            cairo_fill(cr);
            parchment(canvas, in, ir);
            break;
        }
        case Interior::Dark:
            sunkenField(canvas, in, ir, hex(0x4a2a14));
            break;
        case Interior::Felt:
            sunkenField(canvas, in, ir, hex(0x2d5a3a));
            break;
    }
    // Brass nails in the corners of the frame.
    if (border >= 5) {
        const double n = border * 0.5;
        const double pts[4][2] = {{b.x + n, b.y + n},
                                  {b.x + b.w - n, b.y + n},
                                  {b.x + n, b.y + b.h - n},
                                  {b.x + b.w - n, b.y + b.h - n}};
        for (const auto& p : pts) {
            const double nr = std::min(2.2, border * 0.22);
            ellipse(cr, p[0], p[1], nr, nr);
            radial(cr, p[0] - nr * 0.3, p[1] - nr * 0.3, 0, p[0], p[1], nr,
                   {{0, hex(0xfff2b0)}, {0.6, hex(0xd8a030)}, {1, hex(0x7a5010)}});
            cairo_fill(cr);
        }
    }
    return in;
}

// Layers the two tails, then the folds, then the body, so each covers the inner ends of what came
// before. The tails hang lower than the body by the drop, and the caption goes on last.
void ribbon(Canvas& canvas, Box box, Rgba base, std::string_view caption, double textSize) {
    cairo_t* cr = canvas.cr();
    const double tail = box.w * 0.13, drop = box.h * 0.22;
    // Leaves the tails ending 1 above the box bottom. For a height of 50 the drop is 11 and the
    // body 37.5, so the tails reach 0.5 + 11 + 37.5 = 49.
    const double bodyH = box.h - drop - 1.5;
    const double y = box.y + 0.5;
    auto tailPath = [&](cairo_t* c, bool left) {
        const double x0 = left ? box.x + 1 : box.x + box.w - 1;
        const double dir = left ? 1 : -1;
        // The tail runs 1.6 tail widths inwards while the body begins at one, so its inner end is
        // hidden beneath the body. The point at half a tail width cuts the swallowtail notch.
        cairo_move_to(c, x0 + dir * tail * 1.6, y + drop);
        cairo_line_to(c, x0, y + drop);
        cairo_line_to(c, x0 + dir * tail * 0.5, y + drop + bodyH / 2);
        cairo_line_to(c, x0, y + drop + bodyH);
        cairo_line_to(c, x0 + dir * tail * 1.6, y + drop + bodyH);
        cairo_close_path(c);
    };
    auto bodyPath = [&](cairo_t* c) {
        // The sag is the offset of the control points; the curve itself dips three quarters of
        // that, or 13.5% of the body height.
        const double l = box.x + tail, r = box.x + box.w - tail, sag = bodyH * 0.18;
        cairo_move_to(c, l, y);
        cairo_curve_to(c, l + (r - l) * 0.3, y + sag, l + (r - l) * 0.7, y + sag, r, y);
        cairo_line_to(c, r, y + bodyH);
        cairo_curve_to(c, l + (r - l) * 0.7, y + bodyH + sag, l + (r - l) * 0.3, y + bodyH + sag, l,
                       y + bodyH);
        cairo_close_path(c);
    };
    canvas.blurred(
        [&](cairo_t* c) {
            tailPath(c, true);
            tailPath(c, false);
            bodyPath(c);
            cairo_fill(c);
        },
        0, 1.0, 1.0, withAlpha(kBlack, 0.35));
    for (bool left : {true, false}) {
        tailPath(cr, left);
        fillAndOutline(cr, darker(base, 0.25), darker(base, 0.6), 1.0);
        // The fold where the tail tucks under the body.
        const double fx = left ? box.x + tail : box.x + box.w - tail;
        cairo_move_to(cr, fx, y + bodyH);
        cairo_line_to(cr, fx + (left ? 1 : -1) * tail * 0.6, y + drop + bodyH);
        cairo_line_to(cr, fx, y + drop + bodyH);
        cairo_close_path(cr);
        fillAndOutline(cr, darker(base, 0.5), darker(base, 0.65), 0.8);
    }
    bodyPath(cr);
    linear(cr, 0, y, 0, y + bodyH, {{0, lighter(base, 0.3)}, {0.5, base}, {1, darker(base, 0.15)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(base, 0.6), 1.1);
    cairo_new_path(cr);
    // Stitching just inside the edges.
    {
        Saved s(cr);
        // Uses the same sag as the body so that the stitches run parallel to its edges.
        const double l = box.x + tail + 2, r = box.x + box.w - tail - 2, sag = bodyH * 0.18;
        const double dash[] = {2.0, 1.6};
        cairo_set_dash(cr, dash, 2, 0);
        for (double off : {2.2, bodyH - 2.2}) {
            cairo_move_to(cr, l, y + off);
            cairo_curve_to(cr, l + (r - l) * 0.3, y + off + sag, l + (r - l) * 0.7, y + off + sag, r,
                           y + off);
        }
        setSource(cr, withAlpha(lighter(base, 0.6), 0.7));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Close to the real dip of the body at its middle (13.5%), so the caption sits centred on the
    // curved band.
    const double sag = bodyH * 0.14;
    drawFitted(cr, caption, box.x + tail + 3, y + sag, box.w - 2 * tail - 6, bodyH,
               captionStyle(textSize, base));
}

// Body and tail are filled and outlined as one path, then the outlines crossing the join are
// painted over. The tip may lie off any side; a tip beyond a corner uses the left or right edge,
// since the horizontal test comes first.
void speechBubble(Canvas& canvas, Box body, double tipX, double tipY, Rgba fill, Rgba outline) {
    cairo_t* cr = canvas.cr();
    const double r = std::min(body.h, body.w) * 0.22;
    // The tail leaves the body from the point of its edge nearest the tip.
    const double bx = std::clamp(tipX, body.x + r + 4, body.x + body.w - r - 4);
    const double by = std::clamp(tipY, body.y + r + 4, body.y + body.h - r - 4);
    const bool horizontal = tipX < body.x || tipX > body.x + body.w;
    const double baseHalf = std::min(body.w, body.h) * 0.12 + 2;
    auto shape = [&](cairo_t* c) {
        roundedRect(c, body.x, body.y, body.w, body.h, r);
        if (horizontal) {
            // The base lies 2 inside the edge so the tail overlaps the body instead of merely
            // touching it.
            const double ex = tipX < body.x ? body.x + 2 : body.x + body.w - 2;
            cairo_move_to(c, ex, by - baseHalf);
            cairo_line_to(c, tipX, tipY);
            cairo_line_to(c, ex, by + baseHalf);
        } else {
            const double ey = tipY < body.y ? body.y + 2 : body.y + body.h - 2;
            cairo_move_to(c, bx - baseHalf, ey);
            cairo_line_to(c, tipX, tipY);
            cairo_line_to(c, bx + baseHalf, ey);
        }
        cairo_close_path(c);
    };
    canvas.blurred(
        [&](cairo_t* c) {
            shape(c);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
            cairo_fill(c);
        },
        0, 1.0, 1.2, withAlpha(kBlack, 0.35));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    shape(cr);
    linear(cr, 0, body.y, 0, body.y + body.h,
           {{0, lighter(fill, 0.5)}, {0.3, fill}, {1, darker(fill, 0.06)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, outline, 1.6);
    cairo_new_path(cr);
    // Redraw the body over the tail's inner outline so the join is seamless.
    roundedRect(cr, body.x + 0.8, body.y + 0.8, body.w - 1.6, body.h - 1.6, r);
    linear(cr, 0, body.y, 0, body.y + body.h,
           {{0, lighter(fill, 0.5)}, {0.3, fill}, {1, darker(fill, 0.06)}});
    cairo_fill(cr);
    // The body's own edge still crosses the mouth of the tail, so a slightly smaller triangle
    // covers it. Its base and tip are pulled in to leave the tail's outer outline standing.
    if (horizontal) {
        const double ex = tipX < body.x ? body.x + 0.8 : body.x + body.w - 0.8;
        cairo_move_to(cr, ex, by - baseHalf + 1.2);
        cairo_line_to(cr, tipX + (tipX < body.x ? 2.2 : -2.2), tipY);
        cairo_line_to(cr, ex, by + baseHalf - 1.2);
    } else {
        const double ey = tipY < body.y ? body.y + 0.8 : body.y + body.h - 0.8;
        cairo_move_to(cr, bx - baseHalf + 1.2, ey);
        cairo_line_to(cr, tipX, tipY + (tipY < body.y ? 2.2 : -2.2));
        cairo_line_to(cr, bx + baseHalf - 1.2, ey);
    }
    cairo_close_path(cr);
    setSource(cr, darker(fill, 0.04));
    cairo_fill(cr);
}

// A darker copy set lower gives the coin its thickness, so it reaches about 1.1 r below the centre
// but only 0.96 r above, before the outline.
void coinIcon(Canvas& canvas, double cx, double cy, double r) {
    cairo_t* cr = canvas.cr();
    ellipse(cr, cx, cy + r * 0.14, r, r * 0.96);
    setSource(cr, hex(0x9a6200));
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r * 0.96);
    linear(cr, cx - r, cy - r, cx + r, cy + r,
           {{0, hex(0xfff6b0)}, {0.4, hex(0xffd23a)}, {1, hex(0xd08a00)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x6e4600), std::max(0.6, r * 0.1));
    cairo_new_path(cr);
    // The inner disc reverses the rim's gradient, dark at the upper left, which makes it look
    // pressed into the coin.
    ellipse(cr, cx, cy, r * 0.68, r * 0.66);
    linear(cr, cx - r, cy - r, cx + r, cy + r, {{0, hex(0xd89a10)}, {1, hex(0xfff0a0)}});
    cairo_fill(cr);
    star(cr, cx, cy + r * 0.04, r * 0.42, r * 0.18, 5);
    setSource(cr, hex(0xfff4c0));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0xb07800));
    cairo_set_line_width(cr, std::max(0.4, r * 0.06));
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.45, cy - r * 0.45, r * 0.2, r * 0.3);
    setSource(cr, withAlpha(kWhite, 0.8));
    cairo_fill(cr);
}

// The ribbons rise 1.55 r above the centre, so cy marks the disc and not the middle of the whole
// icon. Callers need to leave more room above than below.
void medalIcon(Canvas& canvas, double cx, double cy, double r, bool gold) {
    cairo_t* cr = canvas.cr();
    const Rgba ribbonA = gold ? hex(0xe83a3a) : hex(0x7a8088);
    const Rgba ribbonB = gold ? hex(0x2f7fe0) : hex(0x5a6068);
    // Two ribbon tails in a V above the disc.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * r * 0.15, cy - r * 0.2);
        cairo_line_to(cr, cx + side * r * 0.95, cy - r * 1.55);
        cairo_line_to(cr, cx + side * r * 0.35, cy - r * 1.55);
        // This corner crosses the centre line, so the two tails overlap; the disc drawn later
        // hides their lower ends.
        cairo_line_to(cr, cx - side * r * 0.3, cy - r * 0.35);
        cairo_close_path(cr);
        fillAndOutline(cr, side < 0 ? ribbonA : ribbonB, darker(ribbonA, 0.5), std::max(0.5, r * 0.07));
    }
    const Rgba hi = gold ? hex(0xfff2a0) : hex(0xf0f2f4);
    const Rgba mid = gold ? hex(0xffc21e) : hex(0xb4bcc4);
    const Rgba lo = gold ? hex(0xc07800) : hex(0x6a7480);
    const Rgba edge = gold ? hex(0x6a4200) : hex(0x3a4048);
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy + r * 0.1, r, r);
            cairo_fill(c);
        },
        0, r * 0.08, r * 0.1, withAlpha(kBlack, 0.35));
    ellipse(cr, cx, cy + r * 0.12, r, r);
    setSource(cr, lo);
    cairo_fill(cr);
    ellipse(cr, cx, cy, r, r);
    linear(cr, cx - r, cy - r, cx + r, cy + r, {{0, hi}, {0.45, mid}, {1, lo}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, edge, std::max(0.6, r * 0.09));
    cairo_new_path(cr);
    softStar(cr, cx, cy + r * 0.05, r * 0.62, r * 0.28, 5);
    linear(cr, cx, cy - r * 0.6, cx, cy + r * 0.6, {{0, lo}, {1, mid}});
    cairo_fill_preserve(cr);
    setSource(cr, withAlpha(hi, 0.9));
    cairo_set_line_width(cr, std::max(0.4, r * 0.06));
    cairo_stroke(cr);
    ellipse(cr, cx - r * 0.42, cy - r * 0.48, r * 0.22, r * 0.14);
    setSource(cr, withAlpha(kWhite, 0.85));
    cairo_fill(cr);
}

// Both states share the same outline, so a row of earned and unearned stars stays aligned. The
// empty star has no shadow and is slightly see-through, letting the background tint it.
void starIcon(Canvas& canvas, double cx, double cy, double r, bool full) {
    cairo_t* cr = canvas.cr();
    if (full) {
        canvas.blurred(
            [&](cairo_t* c) {
                softStar(c, cx, cy, r, r * 0.48, 5);
                cairo_fill(c);
            },
            0, r * 0.08, r * 0.08, withAlpha(hex(0x5a3000), 0.45));
        softStar(cr, cx, cy, r, r * 0.48, 5);
        radial(cr, cx - r * 0.25, cy - r * 0.35, r * 0.05, cx, cy, r,
               {{0, hex(0xfffad0)}, {0.35, hex(0xffdc3a)}, {0.8, hex(0xf5a300)}, {1, hex(0xd07a00)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x8a4a00), std::max(0.6, r * 0.09));
        cairo_new_path(cr);
        softStar(cr, cx - r * 0.05, cy - r * 0.12, r * 0.55, r * 0.26, 5);
        setSource(cr, withAlpha(kWhite, 0.35));
        cairo_fill(cr);
    } else {
        softStar(cr, cx, cy, r, r * 0.48, 5);
        linear(cr, 0, cy - r, 0, cy + r, {{0, hex(0x6a5a4a, 0.85)}, {1, hex(0x3a2e24, 0.85)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x2a1e14), std::max(0.6, r * 0.09));
        cairo_new_path(cr);
        softStar(cr, cx, cy + r * 0.06, r * 0.7, r * 0.33, 5);
        setSource(cr, withAlpha(kBlack, 0.25));
        cairo_fill(cr);
    }
}

// Built from overlapping parts: the cork covers the top of the neck, and the flask, drawn last of
// the three, covers the neck's lower end. The glow has no offset, so it spreads evenly around the
// flask.
void potionIcon(Canvas& canvas, double cx, double cy, double r) {
    cairo_t* cr = canvas.cr();
    // Round flask of glowing blue magic with a cork.
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy + r * 0.25, r * 0.85, r * 0.75);
            cairo_fill(c);
        },
        0, 0, r * 0.2, withAlpha(hex(0x60c8ff), 0.6));
    roundedRect(cr, cx - r * 0.22, cy - r * 0.95, r * 0.44, r * 0.55, r * 0.08);
    fillAndOutline(cr, hex(0xdff4ff), hex(0x2a3a6a), std::max(0.5, r * 0.08));
    roundedRect(cr, cx - r * 0.28, cy - r * 1.12, r * 0.56, r * 0.3, r * 0.1);
    fillAndOutline(cr, hex(0xb07840), hex(0x4a2810), std::max(0.5, r * 0.08));
    ellipse(cr, cx, cy + r * 0.25, r * 0.78, r * 0.7);
    radial(cr, cx - r * 0.25, cy, r * 0.1, cx, cy + r * 0.25, r * 0.85,
           {{0, hex(0xd8f6ff)}, {0.4, hex(0x5ac8ff)}, {1, hex(0x2a5ad8)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a2a5a), std::max(0.6, r * 0.09));
    cairo_new_path(cr);
    ellipse(cr, cx - r * 0.3, cy + r * 0.05, r * 0.16, r * 0.24);
    setSource(cr, withAlpha(kWhite, 0.8));
    cairo_fill(cr);
    star(cr, cx + r * 0.25, cy + r * 0.35, r * 0.22, r * 0.07, 4);
    setSource(cr, withAlpha(kWhite, 0.9));
    cairo_fill(cr);
}

// Takes the bare context because it casts no blurred shadow. The two notches sit at different
// heights, 0.12 r below and 0.22 r above the centre, which gives the bolt its slant.
void lightningIcon(cairo_t* cr, double cx, double cy, double r, Rgba fill, Rgba outline) {
    cairo_move_to(cr, cx + r * 0.25, cy - r);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.12);
    cairo_line_to(cr, cx - r * 0.02, cy + r * 0.12);
    cairo_line_to(cr, cx - r * 0.3, cy + r);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.22);
    cairo_line_to(cr, cx + r * 0.06, cy - r * 0.22);
    cairo_line_to(cr, cx + r * 0.42, cy - r);
    cairo_close_path(cr);
    linear(cr, 0, cy - r, 0, cy + r, {{0, lighter(fill, 0.6)}, {0.5, fill}, {1, darker(fill, 0.15)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, outline, std::max(0.6, r * 0.1));
    cairo_new_path(cr);
}

void hourglassIcon(cairo_t* cr, double cx, double cy, double r, Rgba glass, Rgba frame) {
    const double w = r * 0.62, h = r * 0.82;
    // Glass bulbs with sand running down.
    cairo_move_to(cr, cx - w, cy - h);
    // The sides narrow to 12% of the half width at the centre. With r = 10 the glass is 12.4 wide
    // at the ends and about 1.5 at the waist.
    cairo_curve_to(cr, cx - w, cy - h * 0.3, cx - w * 0.15, cy - h * 0.15, cx - w * 0.12, cy);
    cairo_curve_to(cr, cx - w * 0.15, cy + h * 0.15, cx - w, cy + h * 0.3, cx - w, cy + h);
    cairo_line_to(cr, cx + w, cy + h);
    cairo_curve_to(cr, cx + w, cy + h * 0.3, cx + w * 0.15, cy + h * 0.15, cx + w * 0.12, cy);
    cairo_curve_to(cr, cx + w * 0.15, cy - h * 0.15, cx + w, cy - h * 0.3, cx + w, cy - h);
    cairo_close_path(cr);
    setSource(cr, withAlpha(glass, 0.55));
    cairo_fill_preserve(cr);
    strokeKeep(cr, frame, std::max(0.5, r * 0.08));
    cairo_new_path(cr);
    // The heap below and the remaining sand above are separate subpaths filled together.
    cairo_move_to(cr, cx - w * 0.7, cy + h * 0.95);
    cairo_curve_to(cr, cx - w * 0.5, cy + h * 0.45, cx + w * 0.5, cy + h * 0.45, cx + w * 0.7, cy + h * 0.95);
    cairo_close_path(cr);
    cairo_move_to(cr, cx - w * 0.55, cy - h * 0.55);
    cairo_line_to(cr, cx + w * 0.55, cy - h * 0.55);
    cairo_line_to(cr, cx, cy - h * 0.05);
    cairo_close_path(cr);
    setSource(cr, hex(0xffd860));
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - h * 0.05);
    // The heap's curve peaks at about 0.575 h, so ending the stream at 0.6 h makes it run just
    // into the sand without a gap.
    cairo_line_to(cr, cx, cy + h * 0.6);
    setSource(cr, hex(0xffd860));
    cairo_set_line_width(cr, std::max(0.4, r * 0.06));
    cairo_stroke(cr);
    // The caps cover the flat ends of the glass and reach 0.98 r from the centre, so apart from
    // their outline the icon stays within r vertically.
    for (double y : {cy - h - r * 0.06, cy + h + r * 0.06}) {
        roundedRect(cr, cx - w * 1.25, y - r * 0.1, w * 2.5, r * 0.2, r * 0.08);
        fillAndOutline(cr, hex(0xc08040), frame, std::max(0.4, r * 0.07));
    }
}

}  // namespace artgen

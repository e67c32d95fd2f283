// The game's characters: the two advisors (portraits, head buttons and the
// hub's beckoning figure), the title screen's mascots and the title logo.

#include "painters/characters.h"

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

// Paints each picture as layered cairo vector shapes, back to front, so that later shapes hide the
// joins of earlier ones. A painter receives a PaintJob, reads the variant or animation frame out
// of the row's file name and draws at the job's size. The portraits, head buttons and hub figure
// all go through drawAdvisorHead, which maps a 100-unit box onto the canvas with Local. An advisor
// who is not hired uses the same drawing code, flattened to a dark shape by asSilhouette. Mascots
// and logo skip that box and place their parts as fractions of the canvas. The function at the end
// ties file name patterns to painters.
constexpr double kPi = std::numbers::pi;

// Shared skin tones: skinFill uses all three, and the line colour also draws Langya's nose, so a
// change here recolours both advisors together.
const Rgba kSkin = hex(0xffdcc0);
const Rgba kSkinShade = hex(0xf0ae86);
const Rgba kSkinLine = hex(0x7a3c1c);

// Characters are authored in a 100-unit box centred on the origin.
class Local {
  public:
    // Maps a point (x, y) of the box to (cx + x * size / 100, cy + y * size / 100), so with size
    // 200 the point (46, 50) lands 92 right of and 100 below the centre. The translation comes
    // first because cx and cy are in the caller's units, not box units. Line widths set under this
    // transform scale too, which keeps outlines in proportion.
    Local(cairo_t* cr, double cx, double cy, double size) : cr_(cr) {
        cairo_save(cr_);
        cairo_translate(cr_, cx, cy);
        cairo_scale(cr_, size / 100.0, size / 100.0);
    }
    // Undoes the transform when the scope ends, so any cairo_save made inside that scope has to be
    // restored before this runs.
    ~Local() { cairo_restore(cr_); }
    // A copy would call cairo_restore a second time for a single cairo_save, hence no copying.
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;

  private:
    cairo_t* cr_;
};

// Draws one eye centred on (x, y) with half-width rx and half-height ry. The stroke widths are
// fixed numbers in the current units, so they scale inside a Local but stay the same at any eye
// size when a mascot painter calls it directly.
void eye(cairo_t* cr, double x, double y, double rx, double ry, Rgba iris, bool closed) {
    if (closed) {
        // The closed lid is one sagging curve. With both control points 0.6 * ry down, its middle
        // hangs 0.75 * 0.6 = 0.45 * ry below y.
        cairo_move_to(cr, x - rx, y);
        cairo_curve_to(cr, x - rx * 0.5, y + ry * 0.6, x + rx * 0.5, y + ry * 0.6, x + rx, y);
        setSource(cr, hex(0x2a140a));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        return;
    }
    ellipse(cr, x, y, rx, ry);
    radial(cr, x, y - ry * 0.3, 0, x, y, ry, {{0, lighter(iris, 0.35)}, {0.7, iris}, {1, darker(iris, 0.5)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a0a04), 1.2);
    // Drops the eyeball's outline so that the pupil's fill cannot take it in.
    cairo_new_path(cr);
    ellipse(cr, x, y + ry * 0.1, rx * 0.45, ry * 0.45);
    setSource(cr, hex(0x10080a));
    cairo_fill(cr);
    // Large highlight up and to the left. It comes after the pupil because the two overlap, and
    // the white source set here also serves the smaller glint below.
    ellipse(cr, x - rx * 0.35, y - ry * 0.4, rx * 0.38, ry * 0.3);
    setSource(cr, kWhite);
    cairo_fill(cr);
    ellipse(cr, x + rx * 0.35, y + ry * 0.35, rx * 0.16, ry * 0.13);
    cairo_fill(cr);
}

// Fills and outlines whatever path is current, so the caller must build the shape first. The
// centre and radius only place the shading: the light spot sits up and to the left, and the
// darkest tone is reached at 1.1 * r, just past the edge of a circle of radius r. For an oval the
// callers pass the larger radius, such as 27 for a 26 by 27 head.
void skinFill(cairo_t* cr, double cx, double cy, double r) {
    radial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r * 1.1,
           {{0, lighter(kSkin, 0.3)}, {0.6, kSkin}, {1, kSkinShade}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, kSkinLine, 1.6);
    cairo_new_path(cr);
}

void cheeks(cairo_t* cr, double dx, double y) {
    for (double s : {-1.0, 1.0}) {
        // The blush fades over a radius of 5 but the ellipse is only 3 high, so the sides end
        // fully clear while the top and bottom edges still hold about 0.55 * (1 - 3/5) = 0.22
        // alpha.
        ellipse(cr, s * dx, y, 5, 3);
        radial(cr, s * dx, y, 5, {{0, hex(0xff7a8a, 0.55)}, {1, hex(0xff7a8a, 0)}});
        cairo_fill(cr);
    }
}

// Langya: the northern warrior in a wolf-pelt hood, fang necklace and steel.
void langya(cairo_t* cr) {
    // Armour and fur collar.
    cairo_move_to(cr, -46, 50);
    cairo_curve_to(cr, -46, 30, -32, 21, -14, 19);
    cairo_line_to(cr, 14, 19);
    cairo_curve_to(cr, 32, 21, 46, 30, 46, 50);
    cairo_close_path(cr);
    linear(cr, -46, 0, 46, 0,
           {{0, hex(0x4a5868)}, {0.35, hex(0xb8c6d4)}, {0.6, hex(0x8494a6)}, {1, hex(0x3a4656)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a2430), 1.8);
    cairo_new_path(cr);
    // Two curved seams across the breastplate. The second is 6 lower and 4 shorter at each end,
    // running from -36 to 36 instead of -40 to 40.
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, -40 + i * 4, 36 + i * 6);
        cairo_curve_to(cr, -15, 30 + i * 6, 15, 30 + i * 6, 40 - i * 4, 36 + i * 6);
        setSource(cr, withAlpha(hex(0x1a2430), 0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Nine tufts from x = -26 to 26. They are 6.5 apart with a half-width of 6.5, so each covers
    // half of the one before it. The squared term lowers the outer tufts: y is 22 in the middle
    // and 22 + 0.12 * 16 = 23.92 at the ends. For negative odd i the remainder is -1, which still
    // counts as true, so the two colours alternate on both sides.
    for (int i = -4; i <= 4; ++i) {
        const double x = i * 6.5, y = 22 + 0.12 * i * i;
        ellipse(cr, x, y, 6.5, 5.5);
        setSource(cr, i % 2 ? hex(0x8a7866) : hex(0x9c8a76));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x3a2c1e), 1.2);
        cairo_new_path(cr);
    }
    // Fang necklace.
    cairo_move_to(cr, -20, 25);
    cairo_curve_to(cr, -8, 32, 8, 32, 20, 25);
    setSource(cr, hex(0x3a2010));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Five fangs that follow the cord, which is highest at its ends: the roots sit at y = 29.5 in
    // the middle and 27.5 at x = -15 and 15. Each tip hangs 7 below its root and leans 0.4 to the
    // right.
    for (int i = -2; i <= 2; ++i) {
        const double x = i * 7.5, y = 29.5 - 0.5 * i * i;
        cairo_move_to(cr, x - 2.4, y);
        cairo_line_to(cr, x + 2.4, y);
        cairo_line_to(cr, x + 0.4, y + 7);
        cairo_close_path(cr);
        fillAndOutline(cr, hex(0xfffbf0), hex(0x5a4a3a), 0.9);
    }
    // Head.
    for (double s : {-1.0, 1.0}) {
        ellipse(cr, s * 26, -2, 5, 7);
        skinFill(cr, s * 26, -2, 7);
    }
    ellipse(cr, 0, -4, 26, 27);
    skinFill(cr, 0, -4, 27);
    // Short dark beard along the jaw, a grin showing through.
    cairo_move_to(cr, -25, -2);
    cairo_curve_to(cr, -24, 18, -12, 24, 0, 24);
    cairo_curve_to(cr, 12, 24, 24, 18, 25, -2);
    cairo_curve_to(cr, 20, 6, 14, 8, 8, 6);
    cairo_curve_to(cr, 4, 5, -4, 5, -8, 6);
    cairo_curve_to(cr, -14, 8, -20, 6, -25, -2);
    cairo_close_path(cr);
    linear(cr, 0, -2, 0, 24, {{0, hex(0x4a2c1a)}, {1, hex(0x2a160c)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a0c04), 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, -8, 12);
    cairo_curve_to(cr, -4, 16, 4, 16, 8, 12);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0xfff4ec), hex(0x2a140a), 1.1);
    eye(cr, -10, -6, 4, 4.8, hex(0x3a5a8a), false);
    eye(cr, 10, -6, 4, 4.8, hex(0x3a5a8a), false);
    for (double s : {-1.0, 1.0}) {
        // The inner ends at y = -11 are lower than the outer ends at y = -15, which gives him a
        // stern slant.
        cairo_move_to(cr, s * 17, -15);
        cairo_line_to(cr, s * 5, -11);
        setSource(cr, hex(0x2a160c));
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, -1, -2);
    cairo_curve_to(cr, -3, 3, 0, 5, 3, 3);
    setSource(cr, kSkinLine);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Wolf-pelt hood with ears and a brow band of fur.
    cairo_move_to(cr, -31, -4);
    cairo_curve_to(cr, -34, -30, -24, -40, -20, -46);
    cairo_line_to(cr, -12, -36);
    cairo_curve_to(cr, -4, -39, 4, -39, 12, -36);
    cairo_line_to(cr, 20, -46);
    cairo_curve_to(cr, 24, -40, 34, -30, 31, -4);
    cairo_curve_to(cr, 26, -18, 14, -22, 0, -22);
    cairo_curve_to(cr, -14, -22, -26, -18, -31, -4);
    cairo_close_path(cr);
    linear(cr, 0, -46, 0, -4, {{0, hex(0xd0c4b4)}, {0.6, hex(0x9a8c7a)}, {1, hex(0x6a5c4c)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x2e241a), 1.8);
    cairo_new_path(cr);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, s * 19, -42);
        cairo_line_to(cr, s * 14, -34);
        cairo_line_to(cr, s * 22, -34);
        cairo_close_path(cr);
        setSource(cr, hex(0xe8a0a0));
        cairo_fill(cr);
    }
    // The red band is an open stroke 4.5 wide whose middle reaches y = -21. The ornament at y =
    // -20 is drawn after it and so sits on the band.
    cairo_move_to(cr, -28, -12);
    cairo_curve_to(cr, -16, -24, 16, -24, 28, -12);
    setSource(cr, hex(0xc23a2a));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    star(cr, 0, -20, 4, 1.8, 4);
    fillAndOutline(cr, hex(0xffe070), hex(0x6a4000), 0.8);
}

// Xueqing: the lively girl with twin buns, a snowflake pin and a sky-blue dress.
void xueqing(cairo_t* cr) {
    for (double s : {-1.0, 1.0}) {
        ellipse(cr, s * 30, 14, 9, 20);
        // Both locks share one vertical gradient, from y = -6 to 34, which is exactly the span of
        // an ellipse centred at 14 with a half-height of 20.
        linear(cr, 0, -6, 0, 34, {{0, hex(0x5a3422)}, {1, hex(0x2e1a10)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x1a0c06), 1.4);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, -38, 50);
    cairo_curve_to(cr, -38, 32, -26, 23, -12, 21);
    cairo_line_to(cr, 12, 21);
    cairo_curve_to(cr, 26, 23, 38, 32, 38, 50);
    cairo_close_path(cr);
    linear(cr, 0, 20, 0, 50, {{0, hex(0xa8dcff)}, {1, hex(0x3a8ae0)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a3a6a), 1.6);
    cairo_new_path(cr);
    // Lace collar and a bow.
    for (double s : {-1.0, 1.0}) {
        // Each collar half starts and ends on the centre line, and the sign s mirrors it. The bow
        // and its knot follow, covering the seam where the halves meet.
        cairo_move_to(cr, 0, 22);
        cairo_curve_to(cr, s * 8, 22, s * 18, 24, s * 20, 30);
        cairo_curve_to(cr, s * 12, 34, s * 4, 31, 0, 26);
        cairo_close_path(cr);
        fillAndOutline(cr, hex(0xffffff), hex(0x6a8ab0), 1.1);
    }
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, 27);
        cairo_line_to(cr, s * 8, 23);
        cairo_line_to(cr, s * 8, 31);
        cairo_close_path(cr);
        fillAndOutline(cr, hex(0xff6a8a), hex(0x8a1a3a), 1.0);
    }
    ellipse(cr, 0, 27, 2.4, 2.4);
    fillAndOutline(cr, hex(0xff8aa4), hex(0x8a1a3a), 0.9);
    // Hair behind, buns, face, bangs.
    ellipse(cr, 0, -6, 31, 30);
    linear(cr, 0, -36, 0, 24, {{0, hex(0x6a4028)}, {1, hex(0x2e1a10)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a0c06), 1.6);
    cairo_new_path(cr);
    for (double s : {-1.0, 1.0}) {
        ellipse(cr, s * 23, -31, 11, 10);
        linear(cr, 0, -41, 0, -21, {{0, hex(0x7a4a30)}, {1, hex(0x3a2214)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x1a0c06), 1.6);
        cairo_new_path(cr);
        ellipse(cr, s * 21, -34, 4, 2.5);
        setSource(cr, withAlpha(kWhite, 0.35));
        cairo_fill(cr);
    }
    ellipse(cr, 0, -2, 24, 24);
    skinFill(cr, 0, -2, 24);
    // The fringe goes over the face. Its upper edge follows the crown, and its lower edge returns
    // from right to left in uneven scallops, whose points between y = -17 and -10 form the
    // separate strands.
    cairo_move_to(cr, -27, 0);
    cairo_curve_to(cr, -30, -26, -12, -36, 0, -35);
    cairo_curve_to(cr, 12, -36, 30, -26, 27, 0);
    cairo_curve_to(cr, 24, -10, 20, -14, 16, -16);
    cairo_curve_to(cr, 13, -10, 9, -10, 6, -11);
    cairo_curve_to(cr, 4, -16, 2, -17, 0, -17);
    cairo_curve_to(cr, -3, -12, -7, -10, -10, -11);
    cairo_curve_to(cr, -12, -14, -15, -16, -17, -16);
    cairo_curve_to(cr, -21, -12, -24, -8, -27, 0);
    cairo_close_path(cr);
    linear(cr, 0, -36, 0, 0, {{0, hex(0x7a4a30)}, {1, hex(0x3e2416)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x1a0c06), 1.6);
    cairo_new_path(cr);
    cairo_move_to(cr, -14, -30);
    cairo_curve_to(cr, -6, -33, 4, -33, 10, -30);
    setSource(cr, withAlpha(kWhite, 0.3));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Snowflake hairpin.
    for (int i = 0; i < 3; ++i) {
        Saved s(cr);
        cairo_translate(cr, 18, -20);
        cairo_rotate(cr, i * kPi / 3);
        cairo_move_to(cr, -6, 0);
        cairo_line_to(cr, 6, 0);
        setSource(cr, hex(0x1a4a8a));
        cairo_set_line_width(cr, 3.2);
        // Keeps the path so that the same bar can be stroked again in a lighter colour. The 3.2
        // stroke under the 1.6 one leaves a dark border of 0.8 on each side.
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0xe8f8ff));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // The eyes come after the fringe so that no strand can cover them, and the lash curves go on
    // last, just above each eye's top edge.
    eye(cr, -9, 1, 5.2, 6.6, hex(0x4a7ac8), false);
    eye(cr, 9, 1, 5.2, 6.6, hex(0x4a7ac8), false);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, s * 14.5, -5);
        cairo_curve_to(cr, s * 11, -8.5, s * 6, -8.5, s * 3.8, -5.5);
        setSource(cr, hex(0x1a0a04));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    cheeks(cr, 15, 9);
    cairo_move_to(cr, -5, 11);
    cairo_curve_to(cr, -3, 17, 3, 17, 5, 11);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0xe8506a), hex(0x6a1a20), 1.1);
    // The mouth's curve bottoms out at (2 * 11 + 6 * 17) / 8 = 15.5, and the tongue ends at 14.3 +
    // 1.2 = 15.5, so it rests on the lower lip without spilling over.
    ellipse(cr, 0, 14.3, 2.4, 1.2);
    setSource(cr, hex(0xff9aa8));
    cairo_fill(cr);
}

// Expects the caller to have set up the 100-unit box. Any value other than Langya draws Xueqing,
// so a further advisor would need its own branch here.
void drawCharacter(cairo_t* cr, Advisor who) {
    if (who == Advisor::Langya)
        langya(cr);
    else
        xueqing(cr);
}

// Draws `paint` as a flat dark shape with a faint cool rim.
template <typename Paint>
void asSilhouette(Canvas& canvas, Paint paint) {
    cairo_t* cr = canvas.cr();
    cairo_push_group(cr);
    paint();
    cairo_pattern_t* shape = cairo_pop_group(cr);
    // Set after the pop because closing the group restores the earlier graphics state. Partly
    // clear areas stay partly clear: something painted at alpha 0.55 ends up at about 0.55 * 0.94
    // = 0.52.
    setSource(cr, hex(0x1c2234, 0.94));
    cairo_mask(cr, shape);
    // cairo_pop_group hands over a reference to the pattern, which has to be released here.
    cairo_pattern_destroy(shape);
}

}  // namespace

// `size` is the side of the whole 100-unit box, not the width of the face, and (cx, cy) is the
// middle of that box. A head of half-width 26 therefore comes out 0.52 * size wide.
void drawAdvisorHead(Canvas& canvas, Advisor who, double cx, double cy, double size,
                     const CharacterLook& look) {
    cairo_t* cr = canvas.cr();
    // The Local lives inside the lambda so that its transform is undone before asSilhouette closes
    // its group.
    auto paint = [&] {
        Local local(cr, cx, cy, size);
        drawCharacter(cr, who);
    };
    if (look.silhouette)
        asSilhouette(canvas, paint);
    else
        paint();
}

namespace {

// Full portraits for the advisors screen, with the skill each one casts.
void paintPortrait(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const std::string& n = job.row.name;
    // "skill_sp" is eight characters long, so index 8 is the advisor's digit: '0' is Langya and
    // '1' is Xueqing. The pattern registered for this painter ensures that the digit is there.
    const Advisor who = n[8] == '0' ? Advisor::Langya : Advisor::Xueqing;
    const bool hired = n.find("_no") == std::string::npos;
    const double w = job.w, h = job.h;
    // Everything belonging to the figure is in this lambda, so it can be painted directly or
    // turned into a shadow as a whole, halo included. It draws through both job.cr and job.canvas,
    // which must share one context for the shadow to catch it all.
    auto figure = [&] {
        // A halo of the skill's colour behind the figure.
        const Rgba aura = who == Advisor::Langya ? hex(0x9a7aff) : hex(0x6ae8ff);
        ellipse(cr, w / 2, h * 0.42, w * 0.46, h * 0.38);
        radial(cr, w / 2, h * 0.42, w * 0.46,
               {{0, withAlpha(aura, 0.55)}, {0.7, withAlpha(aura, 0.2)}, {1, withAlpha(aura, 0)}});
        cairo_fill(cr);
        // The body below the bust: a cloak for him, a flared dress for her.
        if (who == Advisor::Langya) {
            cairo_move_to(cr, w * 0.06, h);
            cairo_curve_to(cr, w * 0.08, h * 0.72, w * 0.2, h * 0.6, w * 0.5, h * 0.58);
            cairo_curve_to(cr, w * 0.8, h * 0.6, w * 0.92, h * 0.72, w * 0.94, h);
            cairo_close_path(cr);
            linear(cr, 0, h * 0.58, 0, h, {{0, hex(0x8a2a22)}, {1, hex(0x4a1210)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0x2a0806), 1.6);
            cairo_new_path(cr);
            // Staff with a crackling orb.
            cairo_move_to(cr, w * 0.84, h * 0.98);
            cairo_line_to(cr, w * 0.8, h * 0.22);
            setSource(cr, hex(0x3a200c));
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            setSource(cr, hex(0xa0683a));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // The soft glow must come before the solid orb, whose radius of 9 covers the middle of
            // the 12-unit glow and leaves a halo around it.
            job.canvas.blurred(
                [&](cairo_t* c) {
                    ellipse(c, w * 0.8, h * 0.18, 12, 12);
                    cairo_fill(c);
                },
                0, 0, 4, hex(0xb08aff, 0.9));
            ellipse(cr, w * 0.8, h * 0.18, 9, 9);
            radial(cr, w * 0.8 - 3, h * 0.18 - 3, 0, w * 0.8, h * 0.18, 9,
                   {{0, kWhite}, {0.5, hex(0xc8b0ff)}, {1, hex(0x6a3ae0)}});
            cairo_fill(cr);
            lightningIcon(cr, w * 0.8, h * 0.18, 7, hex(0xfff080), hex(0x5a3a00));
        } else {
            cairo_move_to(cr, w * 0.14, h);
            cairo_curve_to(cr, w * 0.2, h * 0.78, w * 0.3, h * 0.62, w * 0.5, h * 0.6);
            cairo_curve_to(cr, w * 0.7, h * 0.62, w * 0.8, h * 0.78, w * 0.86, h);
            cairo_close_path(cr);
            linear(cr, 0, h * 0.6, 0, h, {{0, hex(0x8fd2ff)}, {1, hex(0x2a78d0)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0x1a3a6a), 1.6);
            cairo_new_path(cr);
            // Five pale dots near the hem, from 0.28 to 0.72 of the width, evenly spaced and
            // centred on the middle.
            for (int i = 0; i < 5; ++i) {
                const double x = w * (0.28 + 0.11 * i), y = h * 0.93;
                ellipse(cr, x, y, 3, 3);
                setSource(cr, withAlpha(kWhite, 0.8));
                cairo_fill(cr);
            }
        }
        // The bust goes over the cloak or dress, hiding its top edge. The box is 0.82 * w on a
        // side, so its bottom lies 0.41 * w below h * 0.4.
        drawAdvisorHead(job.canvas, who, w / 2, h * 0.4, w * 0.82);
        if (who == Advisor::Xueqing) {
            // A little hourglass floating in the glow of her magic.
            job.canvas.blurred(
                [&](cairo_t* c) {
                    ellipse(c, w * 0.85, h * 0.68, 13, 13);
                    cairo_fill(c);
                },
                0, 0, 4, hex(0x80f0ff, 0.9));
            hourglassIcon(cr, w * 0.85, h * 0.68, 12, hex(0xe8fcff), hex(0x3a2410));
        }
    };
    if (hired) {
        figure();
        return;
    }
    // Only the figure is darkened. The sign, its cord and the question mark are drawn afterwards
    // and keep their own colours.
    asSilhouette(job.canvas, figure);
    // The hire sign hangs in front of the shadowy figure.
    const Box sign{w * 0.2, h * 0.62, w * 0.6, h * 0.2};
    // The cord runs from 8 units inside each top corner of the board up to a point 16 above its
    // middle.
    cairo_move_to(cr, sign.x + 8, sign.y);
    cairo_line_to(cr, w / 2, sign.y - 16);
    cairo_line_to(cr, sign.x + sign.w - 8, sign.y);
    setSource(cr, hex(0x3a2010));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The caption is fitted to the box that woodBoard returns, not to the outer sign, so the
    // lettering follows the frame's settings.
    Box in = woodBoard(job.canvas, sign, 5, 3, Interior::None);
    drawFitted(cr, job.row.caption, in.x, in.y, in.w, in.h, woodTextStyle(in.h * 0.7));
    TextStyle q = woodTextStyle(40);
    q.top = hex(0xc8d0e0, 0.8);
    q.bottom = hex(0x8a94a8, 0.8);
    q.outline = hex(0x0a0e18, 0.8);
    drawText(cr, "?", w / 2, h * 0.3, q);
}

// Round head buttons: the face in a ring; a gold glowing ring when selected.
void paintHeadButton(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const std::string& n = job.row.name;
    // Two name forms arrive here. In "skill_sp1_h0.png" the first digit is the advisor and the
    // second the selection; "skill_h1.png" has only the selection digit and stands for an advisor
    // not hired. Searching for "_h1" works for both forms, and the "skill_sp" prefix tells them
    // apart.
    const bool selected = n.find("_h1") != std::string::npos;
    const bool hired = n.rfind("skill_sp", 0) == 0;
    // The 2.5 margin leaves room outside the ring for the glow or drop shadow. A 50-wide button
    // gets r = 22.5 and an inner disc of 18.45.
    const double cx = job.w / 2, cy = job.h / 2, r = job.w / 2 - 2.5;
    if (selected) {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy, r + 1, r + 1);
                cairo_fill(c);
            },
            0, 0, 2, hex(0xffe060, 0.95));
    } else {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy + 1, r, r);
                cairo_fill(c);
            },
            0, 0, 1.2, withAlpha(kBlack, 0.45));
    }
    ellipse(cr, cx, cy, r, r);
    if (selected)
        linear(cr, cx - r, cy - r, cx + r, cy + r,
               {{0, hex(0xfff6b0)}, {0.5, hex(0xffc420)}, {1, hex(0xb07000)}});
    else
        linear(cr, cx - r, cy - r, cx + r, cy + r,
               {{0, hex(0xf0f2f4)}, {0.5, hex(0xa8b0b8)}, {1, hex(0x5a646e)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, selected ? hex(0x6a4000) : hex(0x2a3038), 1.2);
    cairo_new_path(cr);
    const double ir = r * 0.82;
    // Holds the clip set below until the function returns, so anything added after this point is
    // cut to the inner disc.
    Saved s(cr);
    ellipse(cr, cx, cy, ir, ir);
    if (hired)
        radial(cr, cx, cy - ir * 0.4, 0, cx, cy, ir, {{0, hex(0xd8f2ff)}, {1, hex(0x5aa8e8)}});
    else
        radial(cr, cx, cy - ir * 0.4, 0, cx, cy, ir, {{0, hex(0x8a92a0)}, {1, hex(0x3a404c)}});
    // The disc's path is kept because cairo_clip needs it, and cairo_clip then consumes it.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    if (hired) {
        const Advisor who = n[8] == '0' ? Advisor::Langya : Advisor::Xueqing;
        // At 2.3 * ir the box is larger than the disc, so the clip trims the shoulders: the box
        // ends 0.28 + 1.15 = 1.43 * ir below the centre. The downward shift puts the face near the
        // middle, and the hood's ear tips reach 0.46 * 2.3 - 0.28 = 0.78 * ir above it, still
        // inside the disc.
        drawAdvisorHead(job.canvas, who, cx, cy + ir * 0.28, ir * 2.3);
    } else {
        CharacterLook shadow;
        shadow.silhouette = true;
        // Langya's outline stands in for any advisor not hired, since this name form carries no
        // advisor digit.
        drawAdvisorHead(job.canvas, Advisor::Langya, cx, cy + ir * 0.28, ir * 2.3, shadow);
        TextStyle q;
        q.size = ir * 1.1;
        q.top = hex(0xfff4c0);
        q.bottom = hex(0xffc040);
        q.outline = hex(0x3a2000);
        q.outlineWidth = 1.2;
        drawText(cr, "?", cx, cy - ir * 0.05, q);
    }
}

// The hub's beckoning advisor: peeks around the advisors button and waves.
void paintBeckoning(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // Selects one of two frames. Between them only the hand heights and the sparkles change, so
    // head and shoulders stay still in the animation.
    const bool up = job.row.name == "mentor0.png";
    const double w = job.w, h = job.h;
    auto arm = [&](double shoulderX, double shoulderY, double handX, double handY) {
        cairo_move_to(cr, shoulderX, shoulderY);
        // The control points make the arm leave the shoulder level and reach the hand vertically,
        // which bends it like an elbow.
        cairo_curve_to(cr, (shoulderX + handX) / 2, shoulderY, handX, (shoulderY + handY) / 2, handX, handY);
        setSource(cr, hex(0x1a3a6a));
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0x6ab8ff));
        cairo_set_line_width(cr, 6.5);
        cairo_stroke(cr);
        // The palm covers the open end of the sleeve stroke, and the three fingers then overlap
        // the top of the palm.
        ellipse(cr, handX, handY, 5, 5);
        skinFill(cr, handX, handY, 5);
        for (int f = -1; f <= 1; ++f) {
            ellipse(cr, handX + f * 2.8, handY - 4.6, 1.5, 2.4);
            skinFill(cr, handX + f * 2.8, handY - 4.6, 2.4);
        }
    };
    // Head peeking over the top edge, then both arms around the sides.
    drawAdvisorHead(job.canvas, Advisor::Xueqing, w / 2, h * 0.48, h * 0.95);
    // The arms move against each other: in the first frame the right hand is at 0.18 * h and the
    // left at 0.45 * h, in the other 0.36 and 0.3. The hands stay 6 from the side edges, which
    // leaves 1 unit beyond a palm of radius 5.
    arm(w * 0.72, h * 0.7, w - 6, up ? h * 0.18 : h * 0.36);
    arm(w * 0.28, h * 0.7, 6, up ? h * 0.45 : h * 0.3);
    for (int i = 0; i < 3; ++i) {
        const double x = w - 14 + i * 4, y = (up ? 8 : 14) + i * 7;
        star(cr, x, y, 2.6 - i * 0.5, 0.9, 4);
        setSource(cr, hex(0xfff080));
        cairo_fill(cr);
    }
}

// Title mascots.
void paintAppleMascot(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // The second frame differs only in its closed eyes.
    const bool blink = job.row.name == "menu_sp11.png";
    const double cx = job.w / 2, cy = job.h * 0.5, s = job.w * 0.86;
    // Little legs and waving arms behind the fruit.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + side * s * 0.14, cy + s * 0.35);
        cairo_line_to(cr, cx + side * s * 0.17, cy + s * 0.5);
        setSource(cr, hex(0x4a2a10));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        ellipse(cr, cx + side * s * 0.2, cy + s * 0.51, 6, 3.5);
        fillAndOutline(cr, hex(0xffe040), hex(0x6a4a00), 1.2);
        cairo_move_to(cr, cx + side * s * 0.4, cy + s * 0.05);
        cairo_curve_to(cr, cx + side * s * 0.5, cy - s * 0.02, cx + side * s * 0.52, cy - s * 0.12,
                       cx + side * s * 0.5, cy - s * 0.2);
        setSource(cr, hex(0x4a2a10));
        cairo_stroke(cr);
        ellipse(cr, cx + side * s * 0.5, cy - s * 0.22, 4, 4);
        fillAndOutline(cr, kWhite, hex(0x4a2a10), 1.2);
    }
    // Drawn over the limbs so that the fruit hides where they start, and before the face, which
    // must lie on top of it.
    drawFruit(job.canvas, Fruit::Apple, cx, cy, s);
    eye(cr, cx - s * 0.13, cy + s * 0.02, s * 0.06, s * 0.08, hex(0x3a2a20), blink);
    eye(cr, cx + s * 0.13, cy + s * 0.02, s * 0.06, s * 0.08, hex(0x3a2a20), blink);
    cheeks(cr, 0, 0);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * s * 0.25, cy + s * 0.14, s * 0.06, s * 0.035);
        setSource(cr, hex(0xff9a9a, 0.7));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - s * 0.1, cy + s * 0.16);
    cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.28, cx + s * 0.05, cy + s * 0.28, cx + s * 0.1,
                   cy + s * 0.16);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0x8a1a1a), hex(0x3a0808), 1.4);
    // The mouth's lowest point is (2 * 0.16 + 6 * 0.28) / 8 = 0.25 * s below cy, where the tongue
    // also ends (0.225 + 0.025).
    ellipse(cr, cx, cy + s * 0.225, s * 0.045, s * 0.025);
    setSource(cr, hex(0xff8a9a));
    cairo_fill(cr);
}

void paintBird(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool wingsUp = job.row.name == "menu_sp20.png";
    // All parts are measured in r, which comes from the height alone, so a wider canvas adds space
    // at the sides without stretching the bird.
    const double cx = job.w * 0.48, cy = job.h * 0.55, r = job.h * 0.3;
    const Rgba body = hex(0x4ab8f0), belly = hex(0xfff2c0), edge = hex(0x123a5a);
    // Tail, far wing, body, near wing.
    cairo_move_to(cr, cx - r * 0.9, cy);
    cairo_line_to(cr, cx - r * 1.7, cy - r * 0.5);
    cairo_line_to(cr, cx - r * 1.55, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 1.75, cy + r * 0.4);
    cairo_close_path(cr);
    fillAndOutline(cr, darker(body, 0.2), edge, 1.4);
    // Builds one wing around its shoulder: the origin moves there first and is then rotated, so
    // the joint stays put while the wing swings. The frame changes nothing but this angle, and
    // Saved keeps the transform from reaching the next shape.
    auto wing = [&](double dx, Rgba c) {
        Saved s(cr);
        cairo_translate(cr, cx + dx, cy - r * 0.1);
        cairo_rotate(cr, wingsUp ? -0.9 : 0.5);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -r * 0.4, -r * 0.9, -r * 1.1, -r * 1.0, -r * 1.4, -r * 0.7);
        cairo_curve_to(cr, -r * 1.0, -r * 0.5, -r * 1.05, -r * 0.2, -r * 0.7, r * 0.1);
        cairo_close_path(cr);
        linear(cr, 0, -r, 0, 0, {{0, lighter(c, 0.3)}, {1, c}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, edge, 1.4);
        cairo_new_path(cr);
    };
    // The far wing is darker and sits 0.25 * r further forward than the near one. Painting the
    // body between the two calls is what gives the bird depth.
    wing(r * 0.2, darker(body, 0.15));
    ellipse(cr, cx, cy, r, r * 0.9);
    radial(cr, cx - r * 0.3, cy - r * 0.4, 0, cx, cy, r * 1.1,
           {{0, lighter(body, 0.45)}, {0.7, body}, {1, darker(body, 0.2)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, edge, 1.6);
    cairo_new_path(cr);
    ellipse(cr, cx + r * 0.2, cy + r * 0.35, r * 0.55, r * 0.45);
    setSource(cr, belly);
    cairo_fill(cr);
    wing(-r * 0.05, body);
    eye(cr, cx + r * 0.45, cy - r * 0.2, r * 0.14, r * 0.18, hex(0x1a1a2a), false);
    cairo_move_to(cr, cx + r * 0.85, cy - r * 0.08);
    cairo_line_to(cr, cx + r * 1.35, cy + r * 0.05);
    cairo_line_to(cr, cx + r * 0.85, cy + r * 0.22);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0xffa020), hex(0x6a3a00), 1.2);
    ellipse(cr, cx + r * 0.5, cy + r * 0.15, r * 0.14, r * 0.08);
    setSource(cr, hex(0xff8aa0, 0.7));
    cairo_fill(cr);
    // The legs start at 0.85 * r, just inside the body's lower edge at about 0.9 * r, so no gap
    // can show between them.
    for (double dx : {-0.15, 0.2}) {
        cairo_move_to(cr, cx + dx * r, cy + r * 0.85);
        cairo_line_to(cr, cx + dx * r, cy + r * 1.15);
        setSource(cr, hex(0xe08a20));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void paintOrangeMascot(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool hop = job.row.name == "menu_sp31.png";
    const double s = job.w * 0.9;
    // The hop lifts the centre by a tenth of the height, and every part placed from cx and cy
    // rises with it.
    const double cx = job.w / 2, cy = job.h * (hop ? 0.4 : 0.5);
    for (double side : {-1.0, 1.0}) {
        // Standing feet are tied to the canvas bottom: with a half-height of 3.2 they end 1.8
        // above it. In the hop they hang from the body instead and spread wider.
        const double footY = hop ? cy + s * 0.56 : job.h - 5;
        cairo_move_to(cr, cx + side * s * 0.14, cy + s * 0.36);
        cairo_line_to(cr, cx + side * s * (hop ? 0.24 : 0.16), footY - 2);
        setSource(cr, hex(0x4a2a10));
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        ellipse(cr, cx + side * s * (hop ? 0.27 : 0.19), footY, 5.5, 3.2);
        fillAndOutline(cr, hex(0x5ab8ff), hex(0x123a5a), 1.1);
    }
    // Waving arm up when hopping.
    cairo_move_to(cr, cx + s * 0.42, cy + s * 0.05);
    if (hop)
        cairo_curve_to(cr, cx + s * 0.55, cy - s * 0.05, cx + s * 0.55, cy - s * 0.25, cx + s * 0.5,
                       cy - s * 0.38);
    else
        cairo_curve_to(cr, cx + s * 0.52, cy + s * 0.1, cx + s * 0.55, cy + s * 0.2, cx + s * 0.5,
                       cy + s * 0.28);
    setSource(cr, hex(0x4a2a10));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    // Places the hand 0.02 * s beyond the end of the arm curve, above it in the hop and below it
    // at rest. A change to the curve's end point has to be repeated here.
    const double hy = hop ? cy - s * 0.4 : cy + s * 0.3;
    ellipse(cr, cx + s * 0.5, hy, 4, 4);
    fillAndOutline(cr, kWhite, hex(0x4a2a10), 1.1);
    drawFruit(job.canvas, Fruit::Orange, cx, cy, s);
    // Cheeky wink and a tongue-out grin.
    eye(cr, cx - s * 0.14, cy + s * 0.02, s * 0.065, s * 0.085, hex(0x2a1a10), false);
    eye(cr, cx + s * 0.14, cy + s * 0.02, s * 0.065, s * 0.085, hex(0x2a1a10), hop);
    cairo_move_to(cr, cx - s * 0.14, cy + s * 0.17);
    cairo_curve_to(cr, cx - s * 0.06, cy + s * 0.3, cx + s * 0.08, cy + s * 0.3, cx + s * 0.15,
                   cy + s * 0.15);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0x8a1a10), hex(0x3a0a04), 1.3);
    // The tongue reaches 0.255 + 0.04 = 0.295 * s below cy, while the mouth ends at about 0.265 *
    // s there, so it sticks out over the lip. It must therefore follow the mouth.
    ellipse(cr, cx + s * 0.04, cy + s * 0.255, s * 0.05, s * 0.04);
    fillAndOutline(cr, hex(0xff7a8a), hex(0x8a1a20), 0.9);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * s * 0.27, cy + s * 0.12, s * 0.06, s * 0.035);
        setSource(cr, hex(0xff6a5a, 0.55));
        cairo_fill(cr);
    }
}

// The title logo: the game's name in chunky fruit-coloured letters.
void paintLogo(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool shine = job.row.name == "menu_title0.png";
    const double w = job.w, h = job.h;
    const std::string title = job.row.caption.empty() ? "果园" : job.row.caption;
    // Leaves and fruit tucked around the letters.
    drawFruit(job.canvas, Fruit::Apple, w * 0.12, h * 0.3, h * 0.36);
    drawFruit(job.canvas, Fruit::Grapes, w * 0.9, h * 0.26, h * 0.34);
    drawFruit(job.canvas, Fruit::Orange, w * 0.86, h * 0.66, h * 0.26);
    drawFruit(job.canvas, Fruit::Pear, w * 0.14, h * 0.7, h * 0.26);
    TextStyle base;
    base.size = h * 0.62;
    base.bold = true;
    // A longer name (the English one) is shrunk to leave room for the fruit and its outline.
    if (measure(cr, title, base.size).width > w * 0.8)
        base.size = fitSize(cr, title, w * 0.8, h * 0.62, base.size);
    // Measured again because the size may just have changed, and both the centring and the colour
    // gradient depend on the final ink box.
    const TextInk ink = measure(cr, title, base.size);
    // Centres the visible ink rather than the pen position by subtracting the ink's offset from
    // the pen. With w = 400, ink.width = 200 and ink.x = 6, the pen starts at 94 and the ink
    // covers 100 to 300.
    const double x = w / 2 - ink.width / 2 - ink.x, y = h * 0.44 - ink.height / 2 - ink.y;
    // Rebuilds the glyph path for each use and selects the font each time, because the blur
    // callback works on the context handed to it, not necessarily on `cr`.
    auto titlePath = [&](cairo_t* c, double dx, double dy) {
        useFont(c, base.size, true);
        cairo_move_to(c, x + dx, y + dy);
        cairo_text_path(c, title.c_str());
    };
    job.canvas.blurred(
        [&](cairo_t* c) {
            titlePath(c, 0, 3);
            cairo_set_line_width(c, 12);
            cairo_stroke_preserve(c);
            cairo_fill(c);
        },
        0, 0, 2.5, withAlpha(hex(0x3a1a00), 0.5));
    // One path is painted three times, widest first. A stroke is centred on the outline, so the
    // brown reaches 6 outwards and the white 3.5, leaving a brown band of 2.5. The fill comes last
    // to cover the halves of both strokes that fall inside the letters.
    titlePath(cr, 0, 0);
    setSource(cr, hex(0x5a2400));
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setSource(cr, kWhite);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    linear(cr, 0, h * 0.44 - ink.height / 2, 0, h * 0.44 + ink.height / 2,
           {{0, hex(0xfff27a)}, {0.45, hex(0xffa820)}, {1, hex(0xf0541a)}});
    cairo_fill(cr);
    // Glossy highlight on the upper half of the glyphs.
    {
        // Limits the letter-shaped clip to this block; the sparkles and subtitle below need to be
        // drawn outside the glyphs.
        Saved s(cr);
        titlePath(cr, 0, 0);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, h * 0.44 - ink.height * 0.05);
        setSource(cr, withAlpha(kWhite, 0.32));
        cairo_fill(cr);
        if (shine) {
            // A slanted band, 0.14 * w wide, that leans left by 0.12 * w on its way down. Its
            // gradient runs horizontally across the band's whole extent and is brightest at 0.43 *
            // w; the clip keeps it on the letters.
            cairo_move_to(cr, w * 0.42, 0);
            cairo_line_to(cr, w * 0.56, 0);
            cairo_line_to(cr, w * 0.44, h);
            cairo_line_to(cr, w * 0.3, h);
            cairo_close_path(cr);
            linear(cr, w * 0.3, 0, w * 0.56, 0,
                   {{0, withAlpha(kWhite, 0)}, {0.5, withAlpha(kWhite, 0.95)}, {1, withAlpha(kWhite, 0)}});
            cairo_fill(cr);
        }
    }
    if (shine) {
        for (const auto& p : {std::pair{0.3, 0.18}, std::pair{0.7, 0.62}}) {
            star(cr, w * p.first, h * p.second, 7, 1.4, 4);
            setSource(cr, kWhite);
            cairo_fill(cr);
        }
    }
    TextStyle sub = captionStyle(h * 0.13, hex(0x3a8a20));
    sub.top = hex(0xfffbe0);
    sub.bottom = hex(0xd8ffb0);
    drawText(cr, said(job, "O R C H A R D", "F R U I T   P U Z Z L E"), w / 2, h * 0.86, sub);
}

}  // namespace

void registerCharacterPainters(PainterRegistry& registry) {
    // The portrait and head button patterns cannot match the same name: after "skill_sp" and the
    // digit, one needs "_no" or the extension and the other "_h". The painters read digits and
    // suffixes from fixed places in these names, so a renamed picture needs both its pattern and
    // its painter's checks changed.
    registry.add(R"(skill_sp[01](_no)?\.png)", paintPortrait);
    registry.add(R"(skill_sp[01]_h[01]\.png|skill_h[01]\.png)", paintHeadButton);
    registry.add(R"(mentor[01]\.png)", paintBeckoning);
    registry.add(R"(menu_sp1[01]\.png)", paintAppleMascot);
    registry.add(R"(menu_sp2[01]\.png)", paintBird);
    registry.add(R"(menu_sp3[01]\.png)", paintOrangeMascot);
    registry.add(R"(menu_title[01]\.png)", paintLogo);
}

}  // namespace artgen

/*
 * Draws the fruits and the gold coin as Cairo vector art in a 100-unit box that is scaled to the
 * requested size. drawFruit lays the optional halo in the caller's coordinates, then enters the
 * box through Local and hands over to the painter of the kind. The painters build up from back to
 * front: shadow, shaded body, outline, then light and gloss, so reordering their steps changes
 * what covers what. The apple, orange and pear paths serve for filling, clipping and the
 * silhouette alike, so editing a curve moves all three. FruitLook reaches the base colours through
 * shade().
 */
#include "painters/fruit_art.h"

#include <cmath>
#include <numbers>

#include "core/rng.h"
#include "core/shapes.h"
#include "core/text.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Every kind keeps its own lightness band, so that the board reads in
// greyscale and with red-green colour blindness too: dark grapes, deep red
// apples, red-orange oranges, light yellow-green pears and a pale gold face.
// The centres of the board pieces must stay at least 15 apart (CIEDE2000,
// and L* in greyscale); orchard_piece_contrast measures them and the test
// piece_kinds_stay_apart holds the line. Recolour a kind only with it.

// Fruits are authored in a 100-unit box centred on the origin.
struct Local {
    // Maps the box onto `size`: with size 50 the scale is 0.5, so the apple's point (46, -14)
    // lands 23 right of cx and 7 above cy. Stroke widths set afterwards shrink and grow by the
    // same factor.
    Local(cairo_t* cr, double cx, double cy, double size) : cr(cr) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, size / 100.0, size / 100.0);
    }
    // cairo_restore brings back matrix, clip, source and line settings, but not the path, which
    // Cairo keeps outside the saved state. fruitSilhouette depends on that to leave its outline
    // for the caller.
    ~Local() { cairo_restore(cr); }
    // A copy would call cairo_restore a second time for one cairo_save.
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    cairo_t* cr;
};

// The dimming comes last, so it also greys whatever warmth and glow added. At dim 0.5 the colour
// is mixed with its grey at weight 0.5 and then darkened by 0.175. Colours that skip this
// function, such as the white gloss, do not react to the look.
Rgba shade(Rgba c, const FruitLook& look) {
    c = mix(c, hex(0xffa040), 0.22 * look.warmth);
    c = lighter(c, 0.14 * look.glow);
    if (look.dim > 0) c = darker(mix(c, greyed(c), look.dim), 0.35 * look.dim);
    return c;
}

// Runs from the dip at (0, -27) down the right side to the notch at (0, 42), then up the left with
// mirrored x values. Change both halves together or the apple turns lopsided.
void appleBody(cairo_t* cr) {
    cairo_move_to(cr, 0, -27);
    cairo_curve_to(cr, 12, -40, 41, -41, 46, -14);
    cairo_curve_to(cr, 51, 10, 39, 38, 22, 45);
    cairo_curve_to(cr, 14, 48, 6, 44, 0, 42);
    cairo_curve_to(cr, -6, 44, -14, 48, -22, 45);
    cairo_curve_to(cr, -39, 38, -51, 10, -46, -14);
    cairo_curve_to(cr, -41, -41, -12, -40, 0, -27);
    cairo_close_path(cr);
}

// The centre sits at y = 4, and the peel dimples in drawOrange repeat that offset by hand.
void orangeBody(cairo_t* cr) {
    ellipse(cr, 0, 4, 45, 43);
}

// The neck is 16 wide on either side at y = -12 and the belly 39 at y = 26; the left half mirrors
// the right.
void pearBody(cairo_t* cr) {
    cairo_move_to(cr, 0, -33);
    cairo_curve_to(cr, 10, -33, 14, -24, 16, -12);
    cairo_curve_to(cr, 19, 1, 39, 8, 39, 26);
    cairo_curve_to(cr, 39, 44, 22, 49, 0, 49);
    cairo_curve_to(cr, -22, 49, -39, 44, -39, 26);
    cairo_curve_to(cr, -39, 8, -19, 1, -16, -12);
    cairo_curve_to(cr, -14, -24, -10, -33, 0, -33);
    cairo_close_path(cr);
}

struct Berry {
    double x, y;
};
// Back row first so that lower berries overlap the ones above.
constexpr Berry kBerries[] = {{-27, -20}, {-9, -23}, {9, -23}, {27, -20}, {-18, 0},
                              {0, -2},    {18, 0},   {-9, 20}, {9, 20},   {0, 38}};
// Neighbours in a row are 18 apart, less than the diameter of 27, so the berries overlap and leave
// no gap between them.
constexpr double kBerryR = 13.5;

// Suited to filling under Cairo's default winding rule, which merges the overlapping circles into
// one bunch. An even-odd fill would punch holes in the overlaps, and a stroke would show the inner
// arcs.
void grapesBody(cairo_t* cr) {
    for (const Berry& b : kBerries) ellipse(cr, b.x, b.y, kBerryR, kBerryR);
}

// The coin's rim is scalloped into eight rounded lobes, so that even a
// thumbnail tells it from the round orange.
void coinRim(cairo_t* cr) {
    // 192 steps give 24 straight segments per lobe, so the crest and the valley of each lobe fall
    // exactly on a vertex.
    constexpr int kSteps = 192;
    for (int i = 0; i < kSteps; ++i) {
        const double a = 2 * kPi * i / kSteps;
        // The radius swings between 45.5 and 38.5: step 0 is a crest at the top of the coin, and
        // step 12, where 8a equals pi, is the first valley.
        const double r = 42 + 3.5 * std::cos(8 * a);
        const double x = r * std::sin(a), y = 2 - r * std::cos(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    // The loop stops one step short of the full turn; closing adds that last segment.
    cairo_close_path(cr);
}

void leaf(cairo_t* cr, double x0, double y0, double x1, double y1, double bulge, const FruitLook& look) {
    // A pointed leaf from its stalk (x0, y0) to its tip (x1, y1).
    double dx = x1 - x0, dy = y1 - y0;
    // (nx, ny) is the stalk-to-tip vector turned by a right angle and scaled by bulge, so the
    // width follows the length. The apple's leaf has dx = 26, dy = -11 and bulge 0.32, giving
    // (3.52, 8.32). The light end of the gradient lies on this side, so swapping stalk and tip
    // swaps the lit edge.
    double nx = -dy * bulge, ny = dx * bulge;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + dx * 0.3 + nx, y0 + dy * 0.3 + ny, x0 + dx * 0.75 + nx * 0.6,
                   y0 + dy * 0.75 + ny * 0.6, x1, y1);
    cairo_curve_to(cr, x0 + dx * 0.75 - nx * 0.6, y0 + dy * 0.75 - ny * 0.6, x0 + dx * 0.3 - nx,
                   y0 + dy * 0.3 - ny, x0, y0);
    cairo_close_path(cr);
    linear(cr, x0 + nx, y0 + ny, x0 - nx, y0 - ny,
           {{0, shade(hex(0xa8ea62), look)}, {1, shade(hex(0x3f9a26), look)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(hex(0x23601a), look), 2.6);
    // Drops the outline, which strokeKeep leaves in place, so that stroking the midrib does not
    // trace it again.
    cairo_new_path(cr);
    // The midrib runs from 12 to 88 percent of the length and so stays clear of both points.
    cairo_move_to(cr, x0 + dx * 0.12, y0 + dy * 0.12);
    cairo_curve_to(cr, x0 + dx * 0.4 + nx * 0.15, y0 + dy * 0.4 + ny * 0.15, x0 + dx * 0.7, y0 + dy * 0.7,
                   x0 + dx * 0.88, y0 + dy * 0.88);
    setSource(cr, withAlpha(shade(hex(0x2f7a1e), look), 0.8));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// One path is stroked twice: 7.5 wide in dark brown, then 4.2 in a lighter one, which leaves a
// dark edge of 1.65 on either side. The first stroke has to preserve the path for the second.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double bend, const FruitLook& look) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + bend, y0 - (y0 - y1) * 0.4, x1 - bend * 0.3, y1 + 4, x1, y1);
    setSource(cr, shade(hex(0x3d200c), look));
    cairo_set_line_width(cr, 7.5);
    cairo_stroke_preserve(cr);
    setSource(cr, shade(hex(0x8a5428), look));
    cairo_set_line_width(cr, 4.2);
    cairo_stroke(cr);
}

// A soft white highlight ellipse, rotated.
void gloss(cairo_t* cr, double x, double y, double rx, double ry, double angle, double alpha) {
    Saved s(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The gradient is a circle with the larger radius and the ellipse crops it. With radii 9 and
    // 15 the short sides cut it about 0.6 of the way out, where it is not yet transparent, so the
    // shine has a firmer edge there.
    ellipse(cr, 0, 0, rx, ry);
    radial(
        cr, -rx * 0.2, -ry * 0.3, 0, 0, 0, std::max(rx, ry),
        {{0, withAlpha(kWhite, alpha)}, {0.6, withAlpha(kWhite, alpha * 0.45)}, {1, withAlpha(kWhite, 0)}});
    cairo_fill(cr);
}

void lightRim(cairo_t* cr, const std::function<void(cairo_t*)>& body, const FruitLook& look) {
    if (look.glow <= 0) return;
    Saved s(cr);
    body(cr);
    // The clip hides the outer half of the 8-wide stroke, leaving a band 4 units deep inside the
    // body. Preserving the path here and in the stroke lets one outline serve clip, rim and bloom.
    cairo_clip_preserve(cr);
    setSource(cr, withAlpha(hex(0xfffbe0), 0.9 * look.glow));
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    // An inner bloom, as if the fruit were lit from inside.
    radial(cr, -8, -8, 0, 0, 0, 50,
           {{0, withAlpha(hex(0xfffff0), 0.3 * look.glow)}, {1, withAlpha(hex(0xfffff0), 0)}});
    cairo_fill(cr);
}

// Takes its measures in the 100-unit box, so Local must already be in place. It goes down before
// the body, which then covers all but the lower part.
void contactShadow(Canvas& canvas, double bottom, double halfWidth) {
    canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, 0, bottom, halfWidth, 7);
            cairo_fill(c);
        },
        0, 0, 1.2, withAlpha(hex(0x2a1a08), 0.35));
}

void drawApple(Canvas& canvas, const FruitLook& look) {
    cairo_t* cr = canvas.cr();
    if (look.shadow) contactShadow(canvas, 44, 30);
    appleBody(cr);
    // The small inner circle sits up and to the left of the outer one, which moves the brightest
    // spot there and darkens the opposite edge.
    radial(cr, -16, -18, 2, -4, 2, 62,
           {{0, shade(hex(0xd04a48), look)},
            {0.3, shade(hex(0x9a1624), look)},
            {0.72, shade(hex(0x720814), look)},
            {1, shade(hex(0x46020c), look)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(hex(0x4a050e), look), 3.4);
    cairo_new_path(cr);
    // Reflected light along the lower right, then the shine.
    {
        Saved s(cr);
        // The reflection reaches x = 42 at y = 30, past the apple's edge, so the body path is laid
        // again as a clip.
        appleBody(cr);
        cairo_clip(cr);
        ellipse(cr, 20, 30, 22, 14);
        radial(cr, 20, 30, 22, {{0, withAlpha(hex(0xffc0b0), 0.35)}, {1, withAlpha(hex(0xffc0b0), 0)}});
        cairo_fill(cr);
    }
    lightRim(cr, appleBody, look);
    gloss(cr, -23, -12, 9, 15, 0.45, 0.85);
    gloss(cr, -10, -28, 4, 3, 0, 0.8);
    // Stem and leaf come after the gloss to lie on top of it; the stem starts at (0, -26), just
    // inside the dip of appleBody.
    stem(cr, 0, -26, 5, -48, -5, look);
    leaf(cr, 5, -38, 31, -49, 0.32, look);
}

void drawOrange(Canvas& canvas, const FruitLook& look) {
    cairo_t* cr = canvas.cr();
    if (look.shadow) contactShadow(canvas, 45, 32);
    orangeBody(cr);
    radial(cr, -17, -14, 2, -3, 4, 60,
           {{0, shade(hex(0xff9a5a), look)},
            {0.28, shade(hex(0xc45614), look)},
            {0.7, shade(hex(0xae4408), look)},
            {1, shade(hex(0x8c3204), look)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(hex(0x5e2600), look), 3.4);
    cairo_new_path(cr);
    // Peel dimples: tiny dark pits, lighter where the light falls.
    {
        Saved s(cr);
        orangeBody(cr);
        cairo_clip(cr);
        // The generator starts from a fixed label and not from the look or size, so those do not
        // decide where the dimples fall.
        Rng rng("orange peel");
        for (int i = 0; i < 70; ++i) {
            // The square root spreads the dimples evenly over the disc; a plain radius would crowd
            // them in the middle. A draw of 0.25 gives r = 20, half the radius for a quarter of
            // the area.
            double a = rng.range(0, 2 * kPi), r = 40 * std::sqrt(rng.unit());
            double x = r * std::cos(a), y = 4 + r * std::sin(a);
            // True towards the upper left: (-17, -14) sums to -31 and gets a white dimple, while
            // the centre gets a dark one.
            bool lit = (x + y) < -20;
            ellipse(cr, x, y, 1.7, 1.5);
            setSource(cr, lit ? withAlpha(kWhite, 0.35) : withAlpha(shade(hex(0xb04a00), look), 0.35));
            cairo_fill(cr);
        }
        ellipse(cr, 18, 28, 24, 14);
        radial(cr, 18, 28, 24, {{0, withAlpha(hex(0xffe0a0), 0.3)}, {1, withAlpha(hex(0xffe0a0), 0)}});
        cairo_fill(cr);
    }
    lightRim(cr, orangeBody, look);
    gloss(cr, -21, -16, 10, 14, 0.6, 0.8);
    // Star-shaped calyx with its navel, and one broad leaf.
    leaf(cr, -2, -37, -32, -50, 0.34, look);
    // Painted after the leaf so that the calyx overlaps its stalk end, 4 units from the star's
    // centre.
    star(cr, 2, -37, 9, 4, 5, 0.3);
    fillAndOutline(cr, shade(hex(0x6cbf3a), look), shade(hex(0x2f6a18), look), 2.2);
    ellipse(cr, 2, -37, 2.6, 2.3);
    setSource(cr, shade(hex(0x5a3a10), look));
    cairo_fill(cr);
}

// Stem, tendril and leaf go first so that the berries cover their lower ends. The bunch is not
// painted through grapesBody, because each berry needs its own shading and outline; both read
// kBerries, which keeps picture and silhouette in step.
void drawGrapes(Canvas& canvas, const FruitLook& look) {
    cairo_t* cr = canvas.cr();
    if (look.shadow) contactShadow(canvas, 48, 18);
    stem(cr, 0, -30, 3, -47, 4, look);
    // Vine leaf behind the top berries, curly tendril on the other side.
    {
        Saved s(cr);
        cairo_move_to(cr, -6, -36);
        cairo_curve_to(cr, -18, -50, -30, -44, -26, -36);
        cairo_curve_to(cr, -23, -31, -16, -38, -20, -42);
        setSource(cr, shade(hex(0x3f8a22), look));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    leaf(cr, 4, -38, 36, -44, 0.4, look);
    for (const Berry& b : kBerries) {
        ellipse(cr, b.x, b.y, kBerryR, kBerryR);
        radial(cr, b.x - 5, b.y - 5, 1, b.x, b.y, kBerryR + 2,
               {{0, shade(hex(0x381e68), look)},
                {0.35, shade(hex(0x16063a), look)},
                {0.78, shade(hex(0x120332), look)},
                {1, shade(hex(0x0e0228), look)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, shade(hex(0x1a0438), look), 2.6);
        cairo_new_path(cr);
        if (look.glow > 0) {
            // Stands in for lightRim. The ring covers radii 9.8 to 12.2 and so meets the inner
            // edge of the berry's outline, which is 13.5 less half of 2.6.
            ellipse(cr, b.x, b.y, kBerryR - 2.5, kBerryR - 2.5);
            setSource(cr, withAlpha(hex(0xfff6ff), 0.6 * look.glow));
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
        }
        gloss(cr, b.x - 5, b.y - 5.5, 3.6, 5, 0.6, 0.55);
    }
}

void drawPear(Canvas& canvas, const FruitLook& look) {
    cairo_t* cr = canvas.cr();
    if (look.shadow) contactShadow(canvas, 48, 28);
    pearBody(cr);
    radial(cr, -14, -2, 2, -2, 10, 58,
           {{0, shade(hex(0xd2ec66), look)},
            {0.3, shade(hex(0x94b920), look)},
            {0.72, shade(hex(0x6e9517), look)},
            {1, shade(hex(0x4a7410), look)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(hex(0x2c560c), look), 3.4);
    cairo_new_path(cr);
    {
        Saved s(cr);
        pearBody(cr);
        cairo_clip(cr);
        Rng rng("pear speckles");
        for (int i = 0; i < 26; ++i) {
            // The range is a plain rectangle wider than the pear's neck; speckles that land
            // outside the body are removed by the clip, so fewer than 26 may show.
            double x = rng.range(-32, 32), y = rng.range(-5, 44);
            ellipse(cr, x, y, 1.1, 1.1);
            setSource(cr, withAlpha(shade(hex(0x6a5a10), look), 0.35));
            cairo_fill(cr);
        }
        ellipse(cr, -18, 34, 26, 12);
        radial(cr, -18, 34, 26, {{0, withAlpha(hex(0xfff080), 0.35)}, {1, withAlpha(hex(0xfff080), 0)}});
        cairo_fill(cr);
    }
    lightRim(cr, pearBody, look);
    gloss(cr, -19, 16, 8, 15, 0.35, 0.8);
    gloss(cr, -7, -18, 3, 6, 0.2, 0.7);
    stem(cr, 0, -32, -5, -50, 6, look);
    leaf(cr, -2, -40, 24, -50, 0.33, look);
}

}  // namespace

// Only adds to the path and never clears it, so an earlier path on `cr` stays part of the result.
// The points are transformed as they are added and keep their place after Local restores the
// matrix.
void fruitSilhouette(cairo_t* cr, Fruit fruit, double cx, double cy, double size) {
    Local local(cr, cx, cy, size);
    // A new Fruit value needs a case here and in drawFruit; without one, no outline is added and
    // no body is painted.
    switch (fruit) {
        case Fruit::Apple:
            appleBody(cr);
            break;
        case Fruit::Orange:
            orangeBody(cr);
            break;
        case Fruit::Grapes:
            grapesBody(cr);
            break;
        case Fruit::Pear:
            pearBody(cr);
            break;
    }
}

void drawFruit(Canvas& canvas, Fruit fruit, double cx, double cy, double size, const FruitLook& look) {
    cairo_t* cr = canvas.cr();
    if (look.glow > 0) {
        // A light halo just outside the silhouette.
        canvas.blurred(
            [&](cairo_t* c) {
                // Must run before Local, since cx and cy are in the caller's coordinates. The
                // outline is 4 percent larger than the fruit and the blur grows with it: size 100
                // gives 104 and a blur of 5.
                fruitSilhouette(c, fruit, cx, cy, size * 1.04);
                cairo_fill(c);
            },
            0, 0, size * 0.05, withAlpha(hex(0xffee90), 1.0 * look.glow));
    }
    Local local(cr, cx, cy, size);
    // Set inside Local so that the round joins and caps end with it. Stems, leaves and outlines
    // rely on them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (fruit) {
        case Fruit::Apple:
            drawApple(canvas, look);
            break;
        case Fruit::Orange:
            drawOrange(canvas, look);
            break;
        case Fruit::Grapes:
            drawGrapes(canvas, look);
            break;
        case Fruit::Pear:
            drawPear(canvas, look);
            break;
    }
}

void drawGoldCoin(Canvas& canvas, double cx, double cy, double size, double shine, double sparkle) {
    cairo_t* cr = canvas.cr();
    Local local(cr, cx, cy, size);
    canvas.blurred(
        [](cairo_t* c) {
            ellipse(c, 0, 45, 32, 6);
            cairo_fill(c);
        },
        0, 0, 1.2, withAlpha(hex(0x3a2400), 0.35));
    // Rim, then the sunken face, then the raised emblem.
    coinRim(cr);
    linear(cr, -30, -40, 30, 44,
           {{0, hex(0xfff2b8)}, {0.35, hex(0xf4cc5c)}, {0.7, hex(0xd4a032)}, {1, hex(0x9a6a14)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x3e2804), 3.4);
    cairo_new_path(cr);
    // The face radius of 34 stays within the rim's valleys at 38.5, so at least 4.5 units of
    // scalloped rim show all round.
    ellipse(cr, 0, 2, 34, 34);
    // Pale gold, brightest in the middle like polished metal.
    radial(cr, -4, -2, 0, 0, 2, 34,
           {{0, hex(0xfffef8)}, {0.45, hex(0xfff6d8)}, {0.8, hex(0xf2d88e)}, {1, hex(0xe2bc60)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, withAlpha(hex(0x8a621a), 0.9), 2.2);
    cairo_new_path(cr);
    // Emboss: the character for gold, dark below and light above.
    TextStyle emboss;
    emboss.size = 40;
    emboss.top = emboss.bottom = withAlpha(hex(0xffffff), 0.9);
    // The character is drawn three times: white shifted up and left, dark gold shifted down and
    // right, then the pale face between them. The last pass must stay last, as it leaves only
    // slivers of the others visible.
    drawText(cr, "金", -1.0, 0.9, emboss);
    emboss.top = emboss.bottom = hex(0xba9440);
    drawText(cr, "金", 0.9, 3.4, emboss);
    emboss.top = hex(0xfffaea);
    emboss.bottom = hex(0xfcf2d8);
    drawText(cr, "金", 0, 2.2, emboss);
    // A leaf on top makes it the orchard's coin-fruit.
    FruitLook plain;
    // The coin takes no FruitLook, so its leaf gets a default one, which leaves the greens
    // unchanged.
    leaf(cr, 3, -41, 28, -52, 0.33, plain);
    gloss(cr, -24, -18, 7, 12, 0.6, 0.8);
    // The test admits 0, but nothing shows there: the band starts at x = -70, left of the coin,
    // crosses the middle at 0.5 and has left on the right at 1. A sweep therefore begins and ends
    // on a plain coin.
    if (shine >= 0) {
        Saved s(cr);
        coinRim(cr);
        cairo_clip(cr);
        const double x = -70 + 140 * shine;
        cairo_move_to(cr, x - 10, -50);
        cairo_line_to(cr, x + 10, -50);
        cairo_line_to(cr, x - 10, 55);
        cairo_line_to(cr, x - 30, 55);
        cairo_close_path(cr);
        // The band slants, and this level gradient is centred on x - 10, the band's middle at half
        // height.
        linear(cr, x - 25, 0, x + 5, 0,
               {{0, withAlpha(kWhite, 0)}, {0.5, withAlpha(kWhite, 0.85)}, {1, withAlpha(kWhite, 0)}});
        cairo_fill(cr);
    }
    if (sparkle > 0) {
        // At full sparkle the spikes reach 14 units from (28, -24). The glint's clip has ended by
        // now, so they may pass the rim.
        const double r = 14 * sparkle;
        star(cr, 28, -24, r, r * 0.18, 4);
        setSource(cr, withAlpha(kWhite, 0.95));
        cairo_fill(cr);
        ellipse(cr, 28, -24, r * 0.35, r * 0.35);
        setSource(cr, withAlpha(hex(0xfff6c0), 0.9));
        cairo_fill(cr);
    }
}

}  // namespace artgen

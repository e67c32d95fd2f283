// The game's own icon, for the desktop's menus and the window: an apple in
// front of an orange on a rounded sky-and-grass tile. Drawn in points on a
// square canvas, it stays readable from 16 px to 512 px: big simple shapes,
// no text, and an outline that holds at the smallest sizes.

#include "core/shapes.h"
#include "painters/families.h"
#include "painters/fruit_art.h"
#include "painters/kit.h"

namespace artgen {

namespace {

// The sky over the grass with a soft hill, over the square [x, x + side].
void paintScenery(cairo_t* cr, double s, double x, double side) {
    linear(cr, 0, x, 0, x + side,
           {{0.0, hex(0x8fd8ff)}, {0.55, hex(0xd8f3ff)}, {0.56, hex(0x86d04a)}, {1.0, hex(0x3f9a22)}});
    cairo_paint(cr);
    // Soft rolling hill behind the fruit.
    ellipse(cr, s * 0.5, s * 0.98, s * 0.75, s * 0.42);
    setSource(cr, hex(0x5cbf2a, 0.55));
    cairo_fill(cr);
}

// The apple in front of the orange, scaled by `k` about the canvas's centre.
void paintFruitPair(const PaintJob& job, double k) {
    const double s = job.w;
    auto at = [&](double f) { return s * (0.5 + (f - 0.5) * k); };
    drawFruit(job.canvas, Fruit::Orange, at(0.64), at(0.40), s * 0.42 * k);
    drawFruit(job.canvas, Fruit::Apple, at(0.42), at(0.58), s * 0.56 * k);
}

void paintAppIcon(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double s = job.w;
    const double margin = s * 0.04;
    const double side = s - 2 * margin;
    const double radius = side * 0.22;

    job.canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, margin, margin, side, side, radius);
            cairo_fill(c);
        },
        0, s * 0.012, s * 0.02, hex(0x000000, 0.35));
    {
        Saved saved(cr);
        roundedRect(cr, margin, margin, side, side, radius);
        cairo_clip(cr);
        paintScenery(cr, s, margin, side);
    }
    roundedRect(cr, margin, margin, side, side, radius);
    strokeKeep(cr, hex(0x2d6b16), s * 0.025);
    cairo_new_path(cr);

    paintFruitPair(job, 1.0);
}

// The phone's launcher cuts its own shape (circle, squircle) out of this
// one: the scenery fills the whole square, and the fruit keep inside the
// middle 80 % circle that every cut leaves.
void paintMaskableIcon(const PaintJob& job) {
    paintScenery(job.cr, job.w, 0, job.w);
    paintFruitPair(job, 0.72);
}

}  // namespace

void registerAppIconPainter(PainterRegistry& registry) {
    registry.add(R"(orchard\.png)", paintAppIcon);
    registry.add(R"(orchard_maskable\.png)", paintMaskableIcon);
}

}  // namespace artgen

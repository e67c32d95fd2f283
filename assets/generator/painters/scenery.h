#pragma once
// Scenery parts for the backgrounds and map decorations: sky, sun, clouds,
// hills, fruit trees, grass, flowers, fences and a farmhouse.

#include "core/canvas.h"
#include "core/colour.h"
#include "core/rng.h"

namespace artgen {

/// A vertical sky gradient over the rectangle.
void sky(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom);
/// A sun with a soft glow.
void sun(Canvas& canvas, double cx, double cy, double r);
/// A puffy cloud of width about 60 x scale.
void cloud(Canvas& canvas, double cx, double cy, double scale);
/// Rolling hills filling from a wavy top line at `y` down to `bottom`.
void hills(cairo_t* cr, double x0, double x1, double y, double amplitude, double wavelength, double phase,
           double bottom, Rgba top, Rgba low);
/// A round fruit tree standing on (x, baseY), `height` tall, with fruit of the colour.
void fruitTree(Canvas& canvas, double x, double baseY, double height, Rgba fruit, Rng& rng);
/// A few blades of grass around (x, y).
void grassTuft(cairo_t* cr, double x, double y, double size, Rgba colour);
/// A five-petal flower.
void flower(cairo_t* cr, double x, double y, double size, Rgba petals);
/// A wooden picket fence from x0 to x1 standing on y.
void fence(cairo_t* cr, double x0, double x1, double y, double height);
/// A small farmhouse standing on (x, baseY), `w` wide.
void farmhouse(Canvas& canvas, double x, double baseY, double w);
/// A horizontal wooden plank band (for behind the HUD), with nails.
void plankBand(Canvas& canvas, double x, double y, double w, double h, bool roundedBottom);

}  // namespace artgen

#pragma once
// The four fruits and the gold coin, drawn at any size: board pieces, help
// illustrations, icons and the title art all use these.

#include "core/canvas.h"

namespace artgen {

enum class Fruit { Apple = 0, Orange = 1, Grapes = 2, Pear = 3 };

/// How a fruit is lit.
struct FruitLook {
    double glow = 0;     ///< 0 rest, 1 highlighted (brighter colours and a light rim)
    double warmth = 0;   ///< 0 natural, 1 strongly lit by flames
    double dim = 0;      ///< 0 natural, 1 fully greyed and darkened
    bool shadow = true;  ///< a soft contact shadow under the fruit
};

/// Draws a fruit whose bounding box is `size` points, centred on (cx, cy).
void drawFruit(Canvas& canvas, Fruit fruit, double cx, double cy, double size, const FruitLook& look = {});
/// Adds the fruit's outline (without stem and leaf) to the path, for glows and clips.
void fruitSilhouette(cairo_t* cr, Fruit fruit, double cx, double cy, double size);

/// Draws the gold coin-fruit. `shine` in [0, 1] sweeps a glint across the
/// face; a negative value draws the resting coin. `sparkle` in [0, 1] sizes
/// the twinkle at its rim.
void drawGoldCoin(Canvas& canvas, double cx, double cy, double size, double shine = -1, double sparkle = 0);

}  // namespace artgen

// The colour maths behind the piece contrast measurement: sRGB to L*a*b*,
// CIEDE2000, and the colour-blindness and greyscale simulations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "colour_metrics.h"

namespace {

using colour::Lab;
using colour::LinearRgb;
using colour::Vision;

TEST(ColourMetrics, SrgbPrimariesAndWhiteGiveTheirKnownLab) {
    struct Case {
        colour::Rgb rgb;
        Lab lab;
    };
    const Case cases[] = {
        {{1, 1, 1}, {100, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1, 0, 0}, {53.2408, 80.0925, 67.2032}},
        {{0, 1, 0}, {87.7347, -86.1827, 83.1793}},
        {{0, 0, 1}, {32.2970, 79.1875, -107.8602}},
        {{0.5, 0.5, 0.5}, {53.3890, 0, 0}},
    };
    for (const Case& c : cases) {
        const Lab lab = colour::toLab(colour::toLinear(c.rgb));
        EXPECT_NEAR(lab.L, c.lab.L, 0.01) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(lab.a, c.lab.a, 0.02) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(lab.b, c.lab.b, 0.02) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
    }
}

// Pairs from the published CIEDE2000 test data, chosen for the hue wrap
// around 0 and 360 degrees, neutral colours, very dark and very light pairs.
TEST(ColourMetrics, Ciede2000MatchesThePublishedTestPairs) {
    struct Case {
        Lab x, y;
        double expected;
    };
    const Case cases[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(colour::ciede2000(c.x, c.y), c.expected, 1e-4) << c.x.L << " " << c.x.a << " " << c.x.b;
        EXPECT_NEAR(colour::ciede2000(c.y, c.x), c.expected, 1e-4) << "swapped " << c.x.L << " " << c.x.a;
    }
}

TEST(ColourMetrics, EverySimulationKeepsGreysAndEveryViewSeesNoDifferenceInOneColour) {
    for (Vision v : colour::kVisions) {
        for (double level : {0.0, 0.05, 0.18, 0.5, 1.0}) {
            const LinearRgb seen = colour::seenWith(v, {level, level, level});
            EXPECT_NEAR(seen.r, level, 1e-5) << colour::visionName(v);
            EXPECT_NEAR(seen.g, level, 1e-5) << colour::visionName(v);
            EXPECT_NEAR(seen.b, level, 1e-5) << colour::visionName(v);
        }
        const LinearRgb c{0.6, 0.2, 0.05};
        EXPECT_EQ(colour::difference(v, c, c), 0) << colour::visionName(v);
    }
}

// A dichromat sees every colour on a confusion line as one colour: each
// simulation has a direction along which colours stop changing, and the
// two deficiencies confuse different colours.
TEST(ColourMetrics, EachDeficiencyMergesItsOwnConfusionPair) {
    const LinearRgb grey{0.3, 0.3, 0.3};
    auto confusionDirection = [&](Vision v) {
        // The simulation is linear near a mid grey: read its matrix off small steps.
        std::array<std::array<double, 3>, 3> m{};
        const double step = 0.01;
        const LinearRgb base = colour::seenWith(v, grey);
        for (int j = 0; j < 3; ++j) {
            LinearRgb moved = grey;
            (j == 0 ? moved.r : j == 1 ? moved.g : moved.b) += step;
            const LinearRgb seen = colour::seenWith(v, moved);
            m[0][j] = (seen.r - base.r) / step;
            m[1][j] = (seen.g - base.g) / step;
            m[2][j] = (seen.b - base.b) / step;
        }
        // Two rows span what the viewer can tell apart; their cross product is what it cannot.
        LinearRgb n{m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                    m[0][0] * m[1][1] - m[0][1] * m[1][0]};
        const double scale = 0.2 / std::max({std::abs(n.r), std::abs(n.g), std::abs(n.b)});
        return LinearRgb{n.r * scale, n.g * scale, n.b * scale};
    };
    struct Case {
        Vision deficiency, other;
    };
    for (const Case& c :
         {Case{Vision::Deuteranopia, Vision::Protanopia}, Case{Vision::Protanopia, Vision::Deuteranopia}}) {
        const LinearRgb n = confusionDirection(c.deficiency);
        const LinearRgb x{grey.r + n.r, grey.g + n.g, grey.b + n.b};
        const LinearRgb y{grey.r - n.r, grey.g - n.g, grey.b - n.b};
        const auto name = colour::visionName(c.deficiency);
        EXPECT_GT(colour::difference(Vision::Normal, x, y), 30) << name;
        EXPECT_LT(colour::difference(c.deficiency, x, y), 0.5) << name;
        EXPECT_GT(colour::difference(c.other, x, y), 5) << name;
    }
}

TEST(ColourMetrics, GreyscaleComparesLightnessOnly) {
    // Equal luminance, very different hue: one grey.
    const double y = 0.2;
    const LinearRgb greenish{0, y / 0.7151522, 0};
    const LinearRgb reddish{y / 0.2126729 * 0.5, (y - 0.5 * y) / 0.7151522, 0};
    EXPECT_NEAR(colour::difference(Vision::Greyscale, greenish, reddish), 0, 1e-6);
    // Greys 18% and 50% are L* 49.50 and 76.07 apart by 26.57.
    EXPECT_NEAR(colour::difference(Vision::Greyscale, {0.18, 0.18, 0.18}, {0.5, 0.5, 0.5}), 26.57, 0.01);
}

}  // namespace

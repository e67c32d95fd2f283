/*
 * Colours pass through here in one direction: encoded sRGB to linear light, then through a
 * simulated vision, then to L*a*b*, where two of them are compared. The simulation has to come
 * before the Lab step because its matrices work on linear channels. The functions keep no state,
 * and difference() runs the whole chain from linear light onwards.
 */
#include "colour_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colour {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

LinearRgb apply(const Matrix& m, LinearRgb c) {
    // The matrices have negative entries, so saturated colours can leave the gamut: pure green
    // under kProtanopia gives 1.052583 in red and -0.048116 in blue, clamped to 1 and 0.
    auto row = [&](int i) { return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.0, 1.0); };
    return {row(0), row(1), row(2)};
}

// Each row sums to one, so greys and white pass through unchanged.
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

double luminance(LinearRgb c) {
    return 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

// piece_contrast.cpp matches these words against its command line and prints data() as a C string,
// so they must stay null-terminated literals.
std::string_view visionName(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Greyscale:
            return "greyscale";
    }
    return "?";
}

double toLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

LinearRgb toLinear(Rgb c) {
    return {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
}

Lab toLab(LinearRgb c) {
    // sRGB primaries to XYZ, relative to the D65 white.
    const double x = (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
    // Luminance is already the Y row of the matrix, and white has Y = 1, so no division is needed.
    const double y = luminance(c);
    const double z = (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
    auto f = [](double t) {
        // The two branches meet at e: k * e is 8, and (8 + 16) / 116 equals the cube root of e,
        // 6/29. At t = 0 the line gives 16/116, which makes L* zero for black.
        constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
        return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

LinearRgb seenWith(Vision vision, LinearRgb c) {
    switch (vision) {
        case Vision::Normal:
            return c;
        case Vision::Deuteranopia:
            return apply(kDeuteranopia, c);
        case Vision::Protanopia:
            return apply(kProtanopia, c);
        case Vision::Greyscale: {
            const double y = luminance(c);
            return {y, y, y};
        }
    }
    return c;
}

double ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Close to 0.5 for near-greys and close to 0 for vivid colours, so only the a axis of dull
    // colours is stretched. The constant 25^7 keeps the divisor above zero when both chromas are
    // 0.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double hp1 = hue(x.b, a1), hp2 = hue(y.b, a2);

    const double dL = y.L - x.L, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
        // A grey has no hue, so dh stays 0 if either chroma is zero.
        dh = hp2 - hp1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));

    const double lMean = (x.L + y.L) / 2.0, cpMean = (cp1 + cp2) / 2.0;
    // With a grey on one side the sum is left unhalved: the grey's hue counts as 0, so the sum is
    // the other colour's hue.
    double hMean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::abs(hp1 - hp2) <= 180)
            hMean /= 2.0;
        else
            hMean = hMean < 360 ? (hMean + 360) / 2.0 : (hMean - 360) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                     0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
    const double lShift = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * lShift / std::sqrt(20.0 + lShift);
    const double sc = 1.0 + 0.045 * cpMean;
    const double sh = 1.0 + 0.015 * cpMean * t;
    // Couples chroma and hue differences around hue 275, in the blues, where dTheta peaks at 30
    // degrees; far from there it fades to almost nothing.
    const double rt = -std::sin(radians(2.0 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double difference(Vision vision, LinearRgb x, LinearRgb y) {
    const Lab seenX = toLab(seenWith(vision, x)), seenY = toLab(seenWith(vision, y));
    // Both colours are neutral here, so the L* distance is returned directly, without the
    // lightness weighting sl that ciede2000 would apply.
    if (vision == Vision::Greyscale) return std::abs(seenX.L - seenY.L);
    return ciede2000(seenX, seenY);
}

}  // namespace colour

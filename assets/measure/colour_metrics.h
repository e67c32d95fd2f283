#pragma once
// How far apart two colours look: CIE L*a*b* and CIEDE2000, as seen with
// normal vision, with full red-green colour blindness (deuteranopia or
// protanopia, simulated in linear RGB) and in greyscale.

#include <array>
#include <string_view>

namespace colour {

/// An sRGB colour, gamma-encoded, each channel in [0, 1].
struct Rgb {
    double r = 0, g = 0, b = 0;
};

/// Light intensities of the sRGB primaries, each in [0, 1].
struct LinearRgb {
    double r = 0, g = 0, b = 0;
};

/// CIE L*a*b* under the D65 white.
struct Lab {
    double L = 0, a = 0, b = 0;
};

enum class Vision { Normal, Deuteranopia, Protanopia, Greyscale };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia,
                                                   Vision::Greyscale};
[[nodiscard]] std::string_view visionName(Vision vision);

[[nodiscard]] double toLinear(double encoded);
[[nodiscard]] LinearRgb toLinear(Rgb colour);
[[nodiscard]] Lab toLab(LinearRgb colour);

/// The colour a viewer with `vision` sees: the deficiency simulations are
/// the full-severity matrices of Machado, Oliveira and Fernandes (2009);
/// greyscale keeps the luminance.
[[nodiscard]] LinearRgb seenWith(Vision vision, LinearRgb colour);

/// CIEDE2000 colour difference (kL = kC = kH = 1).
[[nodiscard]] double ciede2000(const Lab& x, const Lab& y);

/// How far apart two colours look to a viewer with `vision`: CIEDE2000,
/// except in greyscale, where only lightness is left and the difference is
/// the plain distance in L*.
[[nodiscard]] double difference(Vision vision, LinearRgb x, LinearRgb y);

}  // namespace colour

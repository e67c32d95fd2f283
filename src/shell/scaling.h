#pragma once
// Every layout constant of the screens is a point of a 320 × 480 portrait
// design frame; these functions turn such points into window points of the
// logical window the director reports after start-up.

#include "engine/core/geometry.h"

namespace eng {
class Sprite;
}

/// The design frame, portrait: every layout constant is a point of it, and a
/// picture drawn for it at twice its size fills a 640-wide window.
inline constexpr eng::Size kDesignFrame{320.0f, 480.0f};

/// The point at `a` percent of `size`'s width and `b` percent of its height.
[[nodiscard]] eng::Vec2 percentPoint(eng::Size size, float a, float b);
/// percentPoint of the current logical window size.
[[nodiscard]] eng::Vec2 winPercentPoint(float a, float b);
/// A design-frame point as a window point: the frame is stretched onto the
/// whole window, read as 480 × 320 when the window is landscape.
[[nodiscard]] eng::Vec2 designPoint(float x, float y);

/// The tallest phone shape the pictures are drawn for (16:9). A picture that is
/// not stretched with the window keeps its size on a taller phone (19.5:9,
/// 20:9), so what is laid out on it keeps this shape's pitch.
inline constexpr float kTallestDrawnRatio = 16.0f / 9.0f;
/// A design-frame point inside a picture that is not stretched with the
/// window (a panel, a list frame), in the picture's own window points: as
/// designPoint up to the 16:9 shape, and at that shape's pitch upright on taller ones.
[[nodiscard]] eng::Vec2 pictureDesignPoint(float x, float y);
/// designPoint(x, y) for a point laid out below or above `anchorY` on such a
/// picture: its distance from the anchor keeps the 16:9 pitch.
[[nodiscard]] eng::Vec2 designPointFrom(float anchorY, float x, float y);

/// How much further apart designPoint places points upright than a picture
/// that keeps its size spans: 1 up to the 16:9 shape, more on taller phones.
/// A picture that must span several rows of the board is stretched by it.
[[nodiscard]] float tallWindowStretch();

/// Long side / short side of `size`, in single precision.
[[nodiscard]] float aspectRatio(eng::Size size);
/// aspectRatio of the current logical window size. Screens compare it for
/// exact equality with kRatio3x2 and kRatioTall.
[[nodiscard]] float windowAspectRatio();

/// The 640 × 960 shape.
inline constexpr float kRatio3x2 = 1.5f;
/// The 640 × 1136 shape (a 720 × 1280 window is slightly off it).
inline constexpr float kRatioTall = 1.775f;

/// Centres a full-screen background and scales it uniformly so that it covers
/// the whole window; the side that overflows is cut by the window edge.
void fitBackground(eng::Sprite* background);

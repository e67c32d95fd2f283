#pragma once
// One picture being painted: a cairo image surface of the target pixel size
// whose context is scaled so that painters draw in design points (origin at
// the top left, y downwards). The same painting code serves both resource
// sets; only the scale differs.

#include <cairo.h>

#include <filesystem>
#include <functional>

#include "core/colour.h"

namespace artgen {

class Canvas {
  public:
    /// A transparent picture of `pixelWidth` x `pixelHeight` showing `widthPt` x `heightPt` points.
    Canvas(int pixelWidth, int pixelHeight, double widthPt, double heightPt);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] cairo_t* cr() const { return cr_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    /// Size in design points.
    [[nodiscard]] double width() const { return widthPt_; }
    [[nodiscard]] double height() const { return heightPt_; }
    [[nodiscard]] int pixelWidth() const { return pixelWidth_; }
    [[nodiscard]] int pixelHeight() const { return pixelHeight_; }
    /// Pixels per point along x (the finer of the two when they differ).
    [[nodiscard]] double pixelsPerPoint() const;

    /// Paints what `shape` draws, blurred by `blurPt` points and offset by
    /// (dx, dy) points, as a single colour: soft shadows and glows. Only the
    /// alpha of the shape matters.
    void blurred(const std::function<void(cairo_t*)>& shape, double dx, double dy, double blurPt,
                 Rgba colour);

    /// Writes the picture as a PNG; false when the file cannot be written.
    [[nodiscard]] bool writePng(const std::filesystem::path& file) const;

  private:
    int pixelWidth_;
    int pixelHeight_;
    double widthPt_;
    double heightPt_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

/// Blurs the alpha (and colour) of an ARGB32 surface in place: three box
/// passes each way approximate a Gaussian of the given radius in pixels.
void blurSurface(cairo_surface_t* surface, double radiusPx);

}  // namespace artgen

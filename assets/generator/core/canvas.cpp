/*
 * Owns a cairo surface with a context scaled to points, and blurs directly on the surface's
 * pixels. A shadow is drawn as a mask on a separate layer of the same pixel size, blurred there by
 * blurSurface, and then used to paint one colour onto the picture. Each pass of blurSurface runs
 * boxLine over the rows and then the columns, through a scratch line.
 */
#include "core/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artgen {

// surface_ must be declared before cr_, since members are initialised in declaration order and the
// context is made from the surface. Cairo reports a failed creation through the context's status,
// not by an exception.
Canvas::Canvas(int pixelWidth, int pixelHeight, double widthPt, double heightPt)
    : pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      widthPt_(widthPt),
      heightPt_(heightPt),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight)),
      cr_(cairo_create(surface_)) {
    cairo_scale(cr_, pixelWidth / widthPt, pixelHeight / heightPt);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

double Canvas::pixelsPerPoint() const {
    return std::max(pixelWidth_ / widthPt_, pixelHeight_ / heightPt_);
}

void Canvas::blurred(const std::function<void(cairo_t*)>& shape, double dx, double dy, double blurPt,
                     Rgba colour) {
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The layer takes over the current matrix, so the shape lands where cr_ would draw it. The
    // translation comes after it and is therefore measured in the same units as the shape.
    cairo_set_matrix(lc, &m);
    cairo_translate(lc, dx, dy);
    cairo_set_source_rgba(lc, 0, 0, 0, 1);
    cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(lc, CAIRO_LINE_CAP_ROUND);
    shape(lc);
    cairo_destroy(lc);
    blurSurface(layer, blurPt * pixelsPerPoint());

    cairo_save(cr_);
    // The layer is already in device pixels; under the point scale it would be enlarged a second
    // time. A clip set on cr_ still limits the result.
    cairo_identity_matrix(cr_);
    setSource(cr_, colour);
    cairo_mask_surface(cr_, layer, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(layer);
}

bool Canvas::writePng(const std::filesystem::path& file) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// One running-sum box pass over a line of premultiplied pixels (`in` read
// every `stride` pixels, `out` written densely).
void boxLine(const std::uint32_t* in, int stride, std::uint32_t* out, int n, int r) {
    // An empty line would give std::clamp an upper bound below its lower one.
    if (n <= 0) return;
    const double scale = 1.0 / (2 * r + 1);
    double sum[4] = {0, 0, 0, 0};
    auto channel = [](std::uint32_t p, int c) { return static_cast<double>((p >> (8 * c)) & 0xff); };
    // Reads beyond either end repeat the edge pixel, so the window always holds 2r + 1 samples.
    auto at = [&](int i) { return in[std::clamp(i, 0, n - 1) * stride]; };
    for (int i = -r; i <= r; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += channel(at(i), c);
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = 0;
        for (int c = 0; c < 4; ++c) {
            auto v = static_cast<std::uint32_t>(std::lround(std::clamp(sum[c] * scale, 0.0, 255.0)));
            p |= v << (8 * c);
        }
        out[i] = p;
        // Slides the window by one pixel. With r = 1 a channel of 0, 0, 255, 255 becomes 0, 85,
        // 170, 255. The pixel that leaves was already output, which is why `out` must not overlap
        // `in`.
        for (int c = 0; c < 4; ++c) sum[c] += channel(at(i + r + 1), c) - channel(at(i - r), c);
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radiusPx) {
    if (radiusPx < 0.5) return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Counted in pixels, not bytes; a row may be longer in memory than the picture is wide.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    // Three box passes of this radius give about the requested Gaussian spread.
    const int r = std::max(1, static_cast<int>(std::lround(radiusPx / 1.7)));
    std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            boxLine(row, 1, line.data(), w, r);
            std::copy(line.begin(), line.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(data + x, stride, line.data(), h, r);
            for (int y = 0; y < h; ++y) data[static_cast<std::ptrdiff_t>(y) * stride + x] = line[y];
        }
    }
    // Cairo must be told that the pixels changed behind its back, just as the flush above was
    // needed before reading them.
    cairo_surface_mark_dirty(surface);
}

}  // namespace artgen

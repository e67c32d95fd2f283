// Measures how far apart the board pieces look: the mean colour of the
// centre of each kind's rest picture, and CIEDE2000 between every two kinds
// with normal vision, with deuteranopia, with protanopia and in greyscale.
//
//   orchard_piece_contrast --res DIR [--screenshot FILE]... [--radius PT] [--check [--min D]]
//   orchard_piece_contrast --see VISION IN.png OUT.png
//
// --res reads frame 0 of each kind from the hd and normal sheets under DIR.
// --screenshot measures a play-screen picture the same way: every cell's
// centre is given to the kind whose picture it is closest to, and each
// kind's cells are averaged. --check exits with 1 when two kinds of either
// resource set are less than --min (15) apart in any column. --see writes a
// picture as a viewer with deuteranopia or protanopia, or in greyscale, sees it.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colour_metrics.h"

namespace {

using colour::LinearRgb;
using colour::Vision;

struct Kind {
    const char* name;
    const char* frame;
};
constexpr std::array<Kind, 5> kKinds = {{{"apple", "sp0_0.png"},
                                         {"orange", "sp1_0.png"},
                                         {"grape", "sp2_0.png"},
                                         {"pear", "sp3_0.png"},
                                         {"gold piece", "sp5_0.png"}}};
using KindColours = std::array<LinearRgb, kKinds.size()>;

// The board's cells in the 320 x 480 design frame, which the play screen
// stretches onto the whole window: centres at x 36 + 41 column and
// y 106 + 41 row, row 0 at the bottom.
constexpr int kBoardSide = 7;
constexpr double kDesignWidth = 320, kDesignHeight = 480, kPitch = 41;
constexpr double kFirstCellX = 36, kFirstCellY = 106;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface loadPng(const std::string& file) {
    Surface s(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "piece_contrast: cannot read %s as a PNG\n", file.c_str());
        return nullptr;
    }
    cairo_surface_flush(s.get());
    return s;
}

/// The mean colour, in linear light and weighted by coverage, of the
/// ellipse of radii (rx, ry) pixels around (cx, cy).
std::optional<LinearRgb> meanColour(cairo_surface_t* s, double cx, double cy, double rx, double ry) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1) continue;
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const double alpha = format == CAIRO_FORMAT_ARGB32 ? (pixel >> 24) / 255.0 : 1.0;
            if (alpha <= 0) continue;
            // Cairo keeps colour premultiplied by alpha.
            const double channels[3] = {((pixel >> 16) & 0xff) / 255.0, ((pixel >> 8) & 0xff) / 255.0,
                                        (pixel & 0xff) / 255.0};
            for (int i = 0; i < 3; ++i)
                sum[i] += alpha * colour::toLinear(std::min(1.0, channels[i] / alpha));
            weight += alpha;
        }
    }
    if (weight <= 0) return std::nullopt;
    return LinearRgb{sum[0] / weight, sum[1] / weight, sum[2] / weight};
}

struct SheetFrames {
    std::string texture;
    std::map<std::string, std::array<int, 4>> frames;
};

std::optional<SheetFrames> readSheet(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "piece_contrast: cannot open %s\n", file.c_str());
        return std::nullopt;
    }
    SheetFrames sheet;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string keyword, name;
        words >> keyword;
        std::array<int, 4> rect{};
        if (keyword == "texture")
            words >> sheet.texture;
        else if (keyword == "frame" && words >> name >> rect[0] >> rect[1] >> rect[2] >> rect[3])
            sheet.frames[name] = rect;
    }
    return sheet;
}

/// Frame 0 of every kind in one resource set, measured within `radiusPt`
/// points of the frame's centre. The sheets hold 41-point pieces.
std::optional<KindColours> measureSet(const std::string& dir, double radiusPt) {
    const auto sheet = readSheet(dir + "/img_game.plist");
    if (!sheet) return std::nullopt;
    const Surface atlas = loadPng(dir + "/" + sheet->texture);
    if (!atlas) return std::nullopt;
    KindColours out{};
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const auto found = sheet->frames.find(kKinds[k].frame);
        if (found == sheet->frames.end()) {
            std::fprintf(stderr, "piece_contrast: %s has no frame %s\n", dir.c_str(), kKinds[k].frame);
            return std::nullopt;
        }
        const auto& [x, y, w, h] = found->second;
        const double scale = w / kPitch;
        const auto mean =
            meanColour(atlas.get(), x + w / 2.0, y + h / 2.0, radiusPt * scale, radiusPt * scale);
        if (!mean) {
            std::fprintf(stderr, "piece_contrast: the centre of %s is transparent\n", kKinds[k].frame);
            return std::nullopt;
        }
        out[k] = *mean;
    }
    return out;
}

std::size_t nearestKind(LinearRgb c, const KindColours& references) {
    std::size_t best = 0;
    double bestDistance = 1e9;
    for (std::size_t k = 0; k < references.size(); ++k) {
        const double d = colour::difference(Vision::Normal, c, references[k]);
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best;
}

/// The kinds' mean centre colours on a play-screen picture, each cell given
/// to its nearest reference kind; kinds with no cell stay unmeasured.
std::optional<std::array<std::optional<LinearRgb>, kKinds.size()>> measureScreenshot(
    const std::string& file, const KindColours& references, double radiusPt,
    std::array<int, kKinds.size()>& cells) {
    const Surface shot = loadPng(file);
    if (!shot) return std::nullopt;
    const double w = cairo_image_surface_get_width(shot.get()),
                 h = cairo_image_surface_get_height(shot.get());
    const double sx = w / kDesignWidth, sy = h / kDesignHeight;
    std::array<LinearRgb, kKinds.size()> sums{};
    cells.fill(0);
    for (int row = 0; row < kBoardSide; ++row) {
        for (int col = 0; col < kBoardSide; ++col) {
            const double cx = (kFirstCellX + kPitch * col) * sx;
            const double cy = h - (kFirstCellY + kPitch * row) * sy;
            const auto mean = meanColour(shot.get(), cx, cy, radiusPt * sx, radiusPt * sy);
            if (!mean) continue;
            const std::size_t k = nearestKind(*mean, references);
            sums[k].r += mean->r, sums[k].g += mean->g, sums[k].b += mean->b;
            ++cells[k];
        }
    }
    std::array<std::optional<LinearRgb>, kKinds.size()> out;
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (cells[k] > 0)
            out[k] = LinearRgb{sums[k].r / cells[k], sums[k].g / cells[k], sums[k].b / cells[k]};
    return out;
}

int encoded(double linear) {
    const double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

std::optional<Vision> visionNamed(const std::string& name) {
    for (Vision v : colour::kVisions)
        if (colour::visionName(v) == name) return v;
    return std::nullopt;
}

/// Writes `in` as a viewer with `vision` sees it; alpha is kept.
int writeSeen(Vision vision, const std::string& in, const std::string& out) {
    const Surface picture = loadPng(in);
    if (!picture) return 2;
    cairo_surface_t* s = picture.get();
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool hasAlpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const std::uint32_t a = hasAlpha ? pixel >> 24 : 255;
            if (a == 0) continue;
            const double alpha = a / 255.0;
            auto channel = [&](int shift) {
                return colour::toLinear(std::min(1.0, ((pixel >> shift) & 0xff) / 255.0 / alpha));
            };
            const LinearRgb seen = colour::seenWith(vision, {channel(16), channel(8), channel(0)});
            auto premultiplied = [&](double linear) {
                return static_cast<std::uint32_t>(std::lround(encoded(linear) * alpha));
            };
            pixel = (a << 24) | (premultiplied(seen.r) << 16) | (premultiplied(seen.g) << 8) |
                    premultiplied(seen.b);
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(s);
    if (cairo_surface_write_to_png(s, out.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "piece_contrast: cannot write %s\n", out.c_str());
        return 2;
    }
    return 0;
}

/// Prints the kinds' colours and the table of differences; returns the
/// smallest difference in it.
double printTable(const std::array<std::optional<LinearRgb>, kKinds.size()>& colours, double min) {
    std::printf("| kind | centre (sRGB) | L* |\n| --- | --- | --- |\n");
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (!colours[k]) {
            std::printf("| %s | not on the board | |\n", kKinds[k].name);
            continue;
        }
        const LinearRgb c = *colours[k];
        std::printf("| %s | #%02x%02x%02x | %.1f |\n", kKinds[k].name, encoded(c.r), encoded(c.g),
                    encoded(c.b), colour::toLab(c).L);
    }
    std::printf("\n| pair |");
    for (Vision v : colour::kVisions) std::printf(" %s |", colour::visionName(v).data());
    std::printf("\n| --- |");
    for (std::size_t i = 0; i < colour::kVisions.size(); ++i) std::printf(" --- |");
    std::printf("\n");
    double smallest = 1e9;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        for (std::size_t j = i + 1; j < kKinds.size(); ++j) {
            if (!colours[i] || !colours[j]) continue;
            std::printf("| %s – %s |", kKinds[i].name, kKinds[j].name);
            for (Vision v : colour::kVisions) {
                const double d = colour::difference(v, *colours[i], *colours[j]);
                smallest = std::min(smallest, d);
                std::printf(d < min ? " **%.1f** |" : " %.1f |", d);
            }
            std::printf("\n");
        }
    }
    std::printf("\n");
    return smallest;
}

int usage() {
    std::fprintf(stderr,
                 "usage: orchard_piece_contrast --res DIR [--screenshot FILE]... [--radius PT] "
                 "[--check [--min D]]\n"
                 "       orchard_piece_contrast --see deuteranopia|protanopia|greyscale IN.png OUT.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--see") {
        const auto vision = visionNamed(argv[2]);
        if (!vision) return usage();
        return writeSeen(*vision, argv[3], argv[4]);
    }
    std::string res;
    std::vector<std::string> screenshots;
    double radius = 4, min = 15;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--res" && hasValue)
            res = argv[++i];
        else if (arg == "--screenshot" && hasValue)
            screenshots.emplace_back(argv[++i]);
        else if (arg == "--radius" && hasValue)
            radius = std::atof(argv[++i]);
        else if (arg == "--min" && hasValue)
            min = std::atof(argv[++i]);
        else if (arg == "--check")
            check = true;
        else
            return usage();
    }
    if (res.empty() || !(radius > 0)) return usage();

    bool apart = true;
    std::optional<KindColours> reference;
    for (const char* set : {"hd", "normal"}) {
        const auto colours = measureSet(res + "/" + set, radius);
        if (!colours) return 2;
        if (!reference) reference = colours;
        std::printf("## %s set: frame 0 of each kind, centre disc of radius %g pt\n\n", set, radius);
        std::array<std::optional<LinearRgb>, kKinds.size()> shown;
        for (std::size_t k = 0; k < kKinds.size(); ++k) shown[k] = (*colours)[k];
        if (printTable(shown, min) < min) apart = false;
    }
    for (const std::string& file : screenshots) {
        std::array<int, kKinds.size()> cells{};
        const auto colours = measureScreenshot(file, *reference, radius, cells);
        if (!colours) return 2;
        std::printf("## %s: mean of each kind's cell centres (cells:", file.c_str());
        for (std::size_t k = 0; k < kKinds.size(); ++k) std::printf(" %s %d", kKinds[k].name, cells[k]);
        std::printf(")\n\n");
        printTable(*colours, min);
    }
    if (check && !apart) {
        std::printf("Two kinds are less than %g apart.\n", min);
        return 1;
    }
    return 0;
}

/*
 * Paints the inventory's pictures in both sets and gathers the frames into atlases.
 * writePictureSets first expands the rows into jobs and stops if one has no painter, before it
 * touches the output folders. It then paints in parallel, writing pictures that are not frames
 * straight to disk and keeping the canvases in memory. The atlas stage runs only after that pool
 * has finished, because it copies from those canvases. Failures from both stages are collected and
 * reported together at the end.
 */
#include "core/picture_sets.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "core/atlas_packer.h"
#include "core/parallel.h"

namespace artgen {

namespace fs = std::filesystem;

PixelSize pixelSizeIn(const InventoryRow& row, ResourceSet set) {
    return set == ResourceSet::Hd ? row.hd : row.normal;
}

namespace {

constexpr ResourceSet kSets[] = {ResourceSet::Hd, ResourceSet::Normal};
constexpr int kAtlasPadding = 2;

const char* dirName(ResourceSet set) {
    return set == ResourceSet::Hd ? "hd" : "normal";
}

bool hasInk(const Canvas& canvas) {
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int y = 0; y < canvas.pixelHeight(); ++y) {
        // Rows are found by stride, which may be larger than four bytes times the width. Each
        // pixel is a native-endian 32-bit word with alpha in the top byte, hence the shift by 24.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < canvas.pixelWidth(); ++x)
            if ((row[x] >> 24) != 0) return true;
    }
    return false;
}

std::string sheetTextureName(const std::string& sheet) {
    return fs::path(sheet).replace_extension(".png").string();
}

// The outcome of one job in one set: either the canvas is present or problem says why not. The
// atlas stage tells success from failure by the canvas alone.
struct Painted {
    std::unique_ptr<Canvas> canvas;
    std::string problem;
};

}  // namespace

bool writePictureSets(const Inventory& inventory, const PainterRegistry& painters, const fs::path& outDir,
                      std::string& error) {
    // One painting per picture name, language and set: a frame listed in two
    // sheets is painted once and placed in both atlases. A captioned picture
    // is painted in every language, each into its language's folder of the
    // set; every other picture is painted once and shared.
    struct Job {
        InventoryRow row;    ///< a copy holding the caption of the language painted
        std::string folder;  ///< under the set: "" (shared), "zh" or "en"
    };
    std::vector<Job> jobs;
    std::map<std::string, std::size_t> indexOf;  ///< folder + "/" + name → job
    for (const auto& row : inventory.rows) {
        // Both keys are tried because a picture is filed under "/" when shared and under "zh/" and
        // "en/" when captioned; testing "zh/" is enough, as the language entries are added
        // together. The first row of a name is the one painted.
        if (!row.isPicture() || indexOf.count("/" + row.name) || indexOf.count("zh/" + row.name)) continue;
        if (!row.isCaptioned()) {
            indexOf["/" + row.name] = jobs.size();
            jobs.push_back({row, ""});
            continue;
        }
        for (Language language : kLanguages) {
            Job job{row, folderOf(language)};
            // The painter sees only the row it is handed, so language and caption are set on the
            // copy and the inventory keeps its own values.
            job.row.language = language;
            job.row.caption = row.captions[static_cast<std::size_t>(language)];
            indexOf[job.folder + "/" + row.name] = jobs.size();
            jobs.push_back(std::move(job));
        }
    }

    // Every job is checked before any painting, so a gap in the painters costs no work and leaves
    // the earlier output in place. It also lets the painting loop dereference find without a test.
    std::vector<std::string> missing;
    for (const Job& job : jobs)
        if (!painters.find(job.row))
            missing.push_back("line " + std::to_string(job.row.line) + ": no painter draws " + job.row.name);
    if (!missing.empty()) {
        error = "these inventory rows were not produced:";
        for (const auto& m : missing) error += "\n  " + m;
        return false;
    }

    for (ResourceSet set : kSets) {
        // Written whole each time: a picture that moved (into a language's folder) leaves no stale copy.
        std::error_code ignored;
        fs::remove_all(outDir / dirName(set), ignored);
        fs::create_directories(outDir / dirName(set));
        for (Language language : kLanguages)
            fs::create_directories(outDir / dirName(set) / folderOf(language));
    }

    // Two slots per job, hd at the even index and normal at the odd one: job 3 owns slots 6 and 7.
    // The vector is sized up front and each call writes only its own slot, so this loop needs no
    // lock.
    std::vector<Painted> painted(jobs.size() * 2);
    parallelFor(painted.size(), [&](std::size_t i) {
        const Job& job = jobs[i / 2];
        const InventoryRow& row = job.row;
        const ResourceSet set = kSets[i % 2];
        const PixelSize px = pixelSizeIn(row, set);
        // For a uniform row the height in points follows the pixels, so both axes get one scale.
        // "208x300 (hd 416x740 px, uniform)" gives 740 * 208 / 416 = 370 points in hd, 2 px per
        // point each way, while normal stays at 300.
        const double heightPt =
            row.uniformScale ? px.height * row.widthPt / std::max(1, px.width) : row.heightPt;
        auto canvas = std::make_unique<Canvas>(px.width, px.height, row.widthPt, heightPt);
        PaintJob paint{row, *canvas, canvas->cr(), row.widthPt, heightPt};
        (*painters.find(row))(paint);
        if (cairo_status(canvas->cr()) != CAIRO_STATUS_SUCCESS) {
            painted[i].problem =
                row.name + ": drawing failed (" + cairo_status_to_string(cairo_status(canvas->cr())) + ")";
            return;
        }
        // A blank picture counts as a failure, so a painter that matches a name but draws nothing
        // is reported instead of leaving an empty image.
        if (!hasInk(*canvas)) {
            painted[i].problem = row.name + ": the painter drew nothing";
            return;
        }
        // Frames get no file of their own; they reach the disk only inside an atlas.
        if (row.kind != RowKind::Frame) {
            const fs::path file = outDir / dirName(set) / job.folder / row.name;
            if (!canvas->writePng(file)) {
                painted[i].problem = "cannot write " + file.string();
                return;
            }
        }
        painted[i].canvas = std::move(canvas);
    });
    std::vector<std::string> problems;
    for (const auto& p : painted)
        if (!p.problem.empty()) problems.push_back(p.problem);

    // Atlases: one job per sheet part and set. A sheet's uncaptioned frames
    // are its shared part (SET/SHEET); its captioned frames form one part per
    // language (SET/zh/SHEET, SET/en/SHEET), each with its own picture.
    struct Part {
        const InventoryRow* sheet;
        std::string folder;
        std::vector<const InventoryRow*> frames;
    };
    // Parts point at rows of the inventory, which must stay unchanged until the atlases are done.
    std::vector<Part> parts;
    for (const InventoryRow* sheet : inventory.sheets()) {
        const auto frames = inventory.framesOf(sheet->name);
        if (frames.empty()) {
            problems.push_back(sheet->name + ": the sheet has no frames");
            continue;
        }
        Part shared{sheet, "", {}};
        for (const InventoryRow* frame : frames)
            if (!frame->isCaptioned()) shared.frames.push_back(frame);
        if (!shared.frames.empty()) parts.push_back(std::move(shared));
        for (Language language : kLanguages) {
            Part captions{sheet, folderOf(language), {}};
            for (const InventoryRow* frame : frames)
                if (frame->isCaptioned()) captions.frames.push_back(frame);
            if (!captions.frames.empty()) parts.push_back(std::move(captions));
        }
    }
    // Unlike the painting loop, atlas jobs append to one shared vector, so report takes this lock.
    std::mutex problemLock;
    parallelFor(parts.size() * 2, [&](std::size_t i) {
        const Part& part = parts[i / 2];
        const InventoryRow& sheet = *part.sheet;
        const ResourceSet set = kSets[i % 2];
        auto report = [&](const std::string& what) {
            std::lock_guard<std::mutex> lock(problemLock);
            problems.push_back(what);
        };
        std::vector<PackItem> items;
        for (const InventoryRow* frame : part.frames) {
            PixelSize px = pixelSizeIn(*frame, set);
            items.push_back({px.width, px.height});
        }
        PackResult pack = packAtlas(items, kAtlasPadding);
        // A width of 0 is read as the packer having found no layout.
        if (pack.width == 0) return report(sheet.name + ": the frames do not fit an atlas");

        cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pack.width, pack.height);
        cairo_t* cr = cairo_create(atlas);
        std::string descriptor = "# orchard sheet 1\ntexture " + sheetTextureName(sheet.name) + "\n";
        bool complete = true;
        for (std::size_t f = 0; f < part.frames.size(); ++f) {
            // The set is the same parity of i as in the painting loop, so adding i % 2 to twice
            // the job index picks the canvas of this set. With job 3 and an odd i that is slot 7,
            // the normal one.
            const Painted& p = painted[indexOf.at(part.folder + "/" + part.frames[f]->name) * 2 + (i % 2)];
            if (!p.canvas) {
                complete = false;
                continue;
            }
            const PackPlace at = pack.places[f];
            cairo_set_source_surface(cr, p.canvas->surface(), at.x, at.y);
            // SOURCE copies the pixels with their alpha instead of blending them. The rectangle
            // limits the copy to the frame's own place, so neighbours and padding stay untouched.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_rectangle(cr, at.x, at.y, items[f].width, items[f].height);
            cairo_fill(cr);
            descriptor += "frame " + part.frames[f]->name + " " + std::to_string(at.x) + " " +
                          std::to_string(at.y) + " " + std::to_string(items[f].width) + " " +
                          std::to_string(items[f].height) + "\n";
        }
        cairo_destroy(cr);
        const fs::path dir = outDir / dirName(set) / part.folder;
        // One failed frame holds back both the atlas and its descriptor, so neither is written
        // with a hole in it. The frame's own problem was already recorded while painting.
        if (complete) {
            cairo_surface_flush(atlas);
            if (cairo_surface_write_to_png(atlas, (dir / sheetTextureName(sheet.name)).c_str()) !=
                CAIRO_STATUS_SUCCESS)
                report("cannot write the atlas of " + sheet.name);
            std::ofstream out(dir / sheet.name, std::ios::binary | std::ios::trunc);
            out << descriptor;
            if (!out) report("cannot write " + (dir / sheet.name).string());
        }
        cairo_surface_destroy(atlas);
    });

    if (!problems.empty()) {
        error = "these inventory rows were not produced:";
        for (const auto& p : problems) error += "\n  " + p;
        return false;
    }
    return true;
}

}  // namespace artgen

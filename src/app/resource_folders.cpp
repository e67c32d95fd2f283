#include "app/resource_folders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

// The install's data folder: absolute, and relative to the installed program's folder.
#ifndef ORCHARD_INSTALL_RES_DIR
#define ORCHARD_INSTALL_RES_DIR "/usr/local/share/orchard/res"
#endif
#ifndef ORCHARD_INSTALL_RES_FROM_BIN
#define ORCHARD_INSTALL_RES_FROM_BIN "../share/orchard/res"
#endif
// The build's own folder, for programs run inside the build tree (tests, benchmarks).
#ifndef ORCHARD_BUILD_RES_DIR
#define ORCHARD_BUILD_RES_DIR ""
#endif
#ifndef ORCHARD_BUILD_TREE
#define ORCHARD_BUILD_TREE ""
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

bool isInside(const fs::path& file, const fs::path& folder) {
    // Compared as text, without reading the disk: /b/app/game against /b gives app/game, inside;
    // /c/game gives ../c/game, outside. An absolute path against a relative folder gives an empty
    // result, which counts as outside.
    const fs::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<ResourcePlace> resourcePlaces(const fs::path& program) {
    if (const char* env = std::getenv("ORCHARD_RES"); env != nullptr && *env != '\0')
        return {{"$ORCHARD_RES", env}};
    std::vector<ResourcePlace> places;
    if (!program.empty()) {
        const fs::path folder = program.parent_path();
        places.push_back({"beside the program", folder / "res"});
        // The folder this build installs into first, then the other usual layout: a tree
        // installed as a program (bin/, share/orchard) or as a distribution's game
        // (games/, share/games/orchard) still finds its data after it is moved.
        for (const char* relative :
             {ORCHARD_INSTALL_RES_FROM_BIN, "../share/orchard/res", "../share/games/orchard/res"}) {
            const fs::path data = (folder / relative).lexically_normal();
            if (std::none_of(places.begin(), places.end(),
                             [&](const auto& place) { return place.path == data; }))
                places.push_back({"the installed data folder", data});
        }
    }
    const fs::path installed = ORCHARD_INSTALL_RES_DIR;
    if (places.empty() || places.back().path != installed)
        places.push_back({"the installed data folder", installed});
    // An installed copy never reaches back into the tree it was built in.
    const fs::path build = ORCHARD_BUILD_RES_DIR;
    if (!build.empty() && (program.empty() || isInside(program, ORCHARD_BUILD_TREE)))
        places.push_back({"the build folder", build});
    return places;
}

bool isResourceFolder(const fs::path& dir) {
    // With an error code is_directory() returns false instead of throwing, so an unreadable folder
    // counts as missing.
    std::error_code error;
    for (const char* set : {"hd", "normal", "sound"})
        if (!fs::is_directory(dir / set, error)) return false;
    return true;
}

bool holdsPictures(const fs::path& dir) {
    std::error_code error;
    return fs::is_directory(dir / "hd", error) || fs::is_directory(dir / "normal", error);
}

ResourceLookup findResources(const std::vector<ResourcePlace>& places) {
    for (const auto& place : places)
        if (isResourceFolder(place.path)) return {place.path, {}};
    ResourceLookup lookup;
    if (!places.empty()) lookup.root = places.front().path;
    // Set even when `places` is empty, since found() goes by this text alone.
    lookup.problem =
        "the game's pictures and sounds were not found (a folder holding hd/, normal/ and sound/); looked in";
    for (std::size_t i = 0; i < places.size(); ++i)
        lookup.problem += (i == 0 ? " " : ", ") + places[i].path.string() + " (" + places[i].why + ")";
    lookup.problem += ". Set ORCHARD_RES or pass --res-dir to the folder, or reinstall the game.";
    return lookup;
}

fs::path programFile() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path{} : exe;
}

}  // namespace app

#pragma once
// Where the game finds its pictures and sounds. In order: $ORCHARD_RES (or
// --res-dir, which sets it), res/ beside the program, the install's data
// folder (found from the program's own place first, so a tree installed into
// any prefix finds its data, then the prefix it was built for), and last,
// for a program inside the build tree (tests, benchmarks), the build's own
// folder. A folder counts only when it holds hd/, normal/ and
// sound/; when none does the player is told where the game looked.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// One place looked at, with how the player would name it.
struct ResourcePlace {
    std::string why;  ///< "$ORCHARD_RES", "beside the program", ...
    std::filesystem::path path;
};

/// What the search found: `root` is the folder to load from (the first place
/// when none held resources, so loading shows placeholders); `problem` is
/// empty when resources were found, else a message for the player.
struct ResourceLookup {
    std::filesystem::path root;
    std::string problem;
    [[nodiscard]] bool found() const { return problem.empty(); }
};

/// The places in search order. An explicit $ORCHARD_RES is the only place:
/// a wrong folder asked for by name is reported, never passed over silently.
[[nodiscard]] std::vector<ResourcePlace> resourcePlaces(const std::filesystem::path& programFile);

/// True when `dir` holds the three resource sets hd/, normal/ and sound/.
[[nodiscard]] bool isResourceFolder(const std::filesystem::path& dir);
/// True when `dir` holds at least one picture set (hd/ or normal/): a page
/// that fetches its resources brings one set, and the sounds after the start.
[[nodiscard]] bool holdsPictures(const std::filesystem::path& dir);

/// Searches `places` in order.
[[nodiscard]] ResourceLookup findResources(const std::vector<ResourcePlace>& places);

/// The running program's file (from /proc/self/exe); empty when unknown.
[[nodiscard]] std::filesystem::path programFile();

}  // namespace app

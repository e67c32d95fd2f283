// The architecture in one place: which folder of src/ may include which.
// Folders are listed bottom-up; a folder includes only folders below it, and
// only those it is given here. A new folder needs a row before it builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#ifndef ORCHARD_SOURCE_DIR
#error "ORCHARD_SOURCE_DIR must name the src/ folder"
#endif

namespace {

struct Layer {
    std::string folder;
    std::vector<std::string> mayInclude;
};

const std::vector<Layer> kLayers = {
    {"engine/core", {}},
    {"engine/backends", {"engine/core"}},
    {"json", {}},
    // The game's languages and its compiled text catalogues.
    {"lang", {}},
    {"host", {"engine/core", "engine/backends", "lang"}},
    {"data", {}},
    // The lowest game layer: the board's rules as plain values, for the board and for searches.
    {"rules", {"data"}},
    {"shell", {"engine/core", "lang", "host", "data"}},
    {"profile", {"engine/core", "lang", "host", "data", "shell"}},
    // What screens are drawn with: the screen base, buttons, numbers, popups, sounds.
    {"ui", {"engine/core", "lang", "host", "data", "shell", "profile"}},
    // The board asks its screen through hooks, so it never includes play/.
    {"board", {"engine/core", "lang", "host", "data", "rules", "shell", "profile", "ui"}},
    {"play", {"engine/core", "lang", "host", "data", "rules", "shell", "profile", "ui", "board"}},
    // Screens never include each other (the play screen included): they change by id.
    {"screens", {"engine/core", "lang", "host", "data", "shell", "profile", "ui"}},
    {"harness",
     {"engine/core", "engine/backends", "json", "lang", "host", "data", "rules", "shell", "profile", "ui",
      "board", "play", "screens"}},
    {"app",
     {"engine/core", "engine/backends", "json", "lang", "host", "data", "rules", "shell", "profile", "ui",
      "board", "play", "screens", "harness"}},
};

/// The folder of the table holding `path` (relative to src/); empty when none does.
std::string folderOf(const std::string& path) {
    for (const Layer& layer : kLayers) {
        if (path.rfind(layer.folder + "/", 0) == 0) return layer.folder;
    }
    return {};
}

const Layer* layerOf(const std::string& folder) {
    for (const Layer& layer : kLayers) {
        if (layer.folder == folder) return &layer;
    }
    return nullptr;
}

struct Include {
    std::string file;  ///< the including file, relative to src/
    int line;
    std::string target;  ///< as written between the quotes or the angle brackets
};

/// What one source line includes: the target and whether it was written in
/// angle brackets; nothing for a line that includes nothing.
struct Named {
    std::string target;
    bool angled = false;
};
std::optional<Named> includeOn(const std::string& line) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::smatch match;
    if (!std::regex_search(line, match, kInclude)) return std::nullopt;
    if (match[1].matched) return Named{match[1], false};
    return Named{match[2], true};
}

/// Every include of the game's own files: quoted ones, and angled ones that
/// name a file under src/ (the compiler finds those there as well, so
/// `#include <play/zq_game.h>` is as much an arrow as the quoted form).
std::vector<Include> includesOfSources(const std::filesystem::path& root) {
    std::vector<Include> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            const auto named = includeOn(text);
            if (!named) continue;
            if (named->angled && !std::filesystem::is_regular_file(root / named->target)) continue;
            found.push_back({entry.path().lexically_relative(root).generic_string(), number, named->target});
        }
    }
    std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

/// The folder an include names: its own folder for a bare file name.
std::string targetFolder(const Include& include) {
    if (include.target.find('/') == std::string::npos) return folderOf(include.file);
    return folderOf(include.target);
}

}  // namespace

TEST(IncludeRules, EveryIncludeFollowsAnAllowedArrow) {
    const std::filesystem::path root = ORCHARD_SOURCE_DIR;
    const auto includes = includesOfSources(root);
    ASSERT_FALSE(includes.empty()) << "no sources found under " << root;

    std::vector<std::string> broken;
    for (const Include& include : includes) {
        const std::string where = "src/" + include.file + ":" + std::to_string(include.line) + ": ";
        const std::string from = folderOf(include.file);
        if (from.empty()) {
            broken.push_back(where + "its folder has no row in the table");
            continue;
        }
        const std::string to = targetFolder(include);
        if (to.empty()) {
            broken.push_back(where + "includes \"" + include.target +
                             "\", which lies in no folder of the table");
            continue;
        }
        if (to == from) continue;
        const auto& allowed = layerOf(from)->mayInclude;
        if (std::find(allowed.begin(), allowed.end(), to) == allowed.end())
            broken.push_back(where + from + " may not include " + to + " (\"" + include.target + "\")");
    }
    std::string report;
    for (const auto& line : broken) report += line + "\n";
    EXPECT_TRUE(broken.empty()) << report;
}

TEST(IncludeRules, IncludesAreReadInEitherSpelling) {
    struct Case {
        const char* line;
        const char* target;  ///< null: the line includes nothing
        bool angled;
    };
    const Case cases[] = {
        {R"(#include "board/zq_board.h")", "board/zq_board.h", false},
        {"#include <play/zq_game.h>", "play/zq_game.h", true},
        {"  #  include <vector>", "vector", true},
        {"#include\"profile/zq_app.h\"", "profile/zq_app.h", false},
        {"// #include <play/zq_game.h>", nullptr, false},
        {"#define INCLUDE <play/zq_game.h>", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto named = includeOn(c.line);
        if (c.target == nullptr) {
            EXPECT_FALSE(named.has_value());
            continue;
        }
        ASSERT_TRUE(named.has_value());
        EXPECT_EQ(named->target, c.target);
        EXPECT_EQ(named->angled, c.angled);
    }
}

TEST(IncludeRules, TheTableOnlyPointsDownwards) {
    // A folder may include only folders above it in the table, so the layers have no cycle.
    for (std::size_t i = 0; i < kLayers.size(); ++i) {
        for (const std::string& to : kLayers[i].mayInclude) {
            const Layer* target = layerOf(to);
            ASSERT_NE(target, nullptr) << kLayers[i].folder << " names an unknown folder " << to;
            const auto targetIndex = static_cast<std::size_t>(target - kLayers.data());
            EXPECT_LT(targetIndex, i) << kLayers[i].folder << " → " << to << " points upwards";
        }
    }
}

TEST(IncludeRules, EveryFolderOfTheSourcesHasARow) {
    const std::filesystem::path root = ORCHARD_SOURCE_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        EXPECT_FALSE(folderOf(file).empty()) << "src/" << file << " lies in no folder of the table";
    }
}

// Where the game looks for its pictures and sounds, and what it says when
// they are nowhere.

#include "app/resource_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> pathsOf(const std::vector<app::ResourcePlace>& places) {
    std::vector<fs::path> out;
    for (const auto& p : places) out.push_back(p.path);
    return out;
}

class ResourceFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        ::unsetenv("ORCHARD_RES");
        root_ = fs::temp_directory_path() / ("orchard-res-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path folderWith(const std::string& name, std::initializer_list<const char*> sets) {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        for (const char* set : sets) fs::create_directories(dir / set);
        return dir;
    }

    fs::path root_;
};

// The build's resources sit beside the test program's folder.
const fs::path kBuildRes = ORCHARD_TEST_RES_DIR;
const fs::path kInBuildTree = kBuildRes.parent_path() / "tests" / "orchard_tests";

}  // namespace

TEST_F(ResourceFolders, SearchOrderFollowsWhereTheProgramIs) {
    // An installed program: beside it, then its prefix's data folder, then the configured one.
    const auto installed = pathsOf(app::resourcePlaces("/opt/game/bin/orchard"));
    ASSERT_GE(installed.size(), 2u);
    EXPECT_EQ(installed[0], fs::path("/opt/game/bin/res"));
    EXPECT_EQ(installed[1], fs::path("/opt/game/share/orchard/res"));
    EXPECT_EQ(installed.back().filename(), "res");
    EXPECT_EQ(installed.back().parent_path().filename(), "orchard");
    // ... and never the build tree's folder.
    for (const auto& p : installed) EXPECT_NE(p, kBuildRes);

    // A program inside the build tree falls back on the build's folder, last.
    const auto inBuild = pathsOf(app::resourcePlaces(kInBuildTree));
    ASSERT_FALSE(inBuild.empty());
    EXPECT_EQ(inBuild.front(), kInBuildTree.parent_path() / "res");
    EXPECT_EQ(inBuild.back(), kBuildRes);
}

TEST_F(ResourceFolders, ADistributionsGamesLayoutIsFoundBesideTheProgram) {
    // /usr/games/orchard with its data in /usr/share/games/orchard, moved anywhere.
    const auto places = pathsOf(app::resourcePlaces("/srv/root/usr/games/orchard"));
    EXPECT_NE(std::find(places.begin(), places.end(), fs::path("/srv/root/usr/share/games/orchard/res")),
              places.end());
    // Each folder is looked in once, whichever layout this build installs.
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i], places[j]);
}

TEST_F(ResourceFolders, AFolderNamedInTheEnvironmentIsTheOnlyPlace) {
    ::setenv("ORCHARD_RES", "/nowhere/res", 1);
    const auto places = app::resourcePlaces(kInBuildTree);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].path, fs::path("/nowhere/res"));
    // Asked for by name and wrong: reported, not passed over for another folder.
    const app::ResourceLookup lookup = app::findResources(places);
    EXPECT_FALSE(lookup.found());
    EXPECT_EQ(lookup.root, fs::path("/nowhere/res"));
    EXPECT_NE(lookup.problem.find("/nowhere/res ($ORCHARD_RES)"), std::string::npos) << lookup.problem;
}

TEST_F(ResourceFolders, TheFirstCompleteFolderWins) {
    const fs::path noSound = folderWith("a", {"hd", "normal"});
    const fs::path complete = folderWith("b", {"hd", "normal", "sound"});
    const fs::path alsoComplete = folderWith("c", {"hd", "normal", "sound"});
    struct Case {
        std::vector<app::ResourcePlace> places;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {{{"first", complete}, {"second", alsoComplete}}, complete},
        {{{"first", noSound}, {"second", complete}}, complete},
        {{{"first", root_ / "missing"}, {"second", noSound}, {"third", alsoComplete}}, alsoComplete},
    };
    for (const auto& c : cases) {
        const app::ResourceLookup lookup = app::findResources(c.places);
        EXPECT_TRUE(lookup.found()) << lookup.problem;
        EXPECT_EQ(lookup.root, c.expected);
    }
}

TEST_F(ResourceFolders, NothingFoundNamesEveryPlaceTried) {
    const fs::path noSound = folderWith("a", {"hd", "normal"});
    const app::ResourceLookup lookup =
        app::findResources({{"beside the program", noSound}, {"the installed data folder", root_ / "gone"}});
    EXPECT_FALSE(lookup.found());
    EXPECT_EQ(lookup.root, noSound);  // loading then shows placeholders from the first place
    for (const std::string& part :
         {noSound.string() + " (beside the program)",
          (root_ / "gone").string() + " (the installed data folder)", std::string("--res-dir")})
        EXPECT_NE(lookup.problem.find(part), std::string::npos) << part << " in " << lookup.problem;
}

TEST_F(ResourceFolders, AFolderGivenByNameNeedsOnlyOnePictureSet) {
    // A page that fetches its resources brings one picture set, and the sounds later.
    struct Case {
        const char* name;
        std::initializer_list<const char*> sets;
        bool pictures;
        bool complete;
    };
    const Case cases[] = {
        {"both", {"hd", "normal", "sound"}, true, true},
        {"hd-only", {"hd"}, true, false},
        {"normal-only", {"normal"}, true, false},
        {"sound-only", {"sound"}, false, false},
        {"empty", {}, false, false},
    };
    for (const Case& c : cases) {
        const fs::path dir = folderWith(c.name, c.sets);
        EXPECT_EQ(app::holdsPictures(dir), c.pictures) << c.name;
        EXPECT_EQ(app::isResourceFolder(dir), c.complete) << c.name;
    }
}

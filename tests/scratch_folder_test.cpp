// Scratch folders live only in a parent the game made for this user; a link,
// a shared folder or a file in that place is never swept or followed, so
// nothing outside the game's own scratch is ever removed.

#include "engine/core/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/file_lock.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

bool logHas(std::string_view words) {
    for (const auto& line : eng::LogCapture::shared().lines())
        if (line.find(words) != std::string::npos) return true;
    return false;
}

class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orchard-scratch-folder-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tmp_ = pattern;
        // The player's own files, which a sweep must never reach.
        victim_ = tmp_ / "player-data";
        fs::create_directories(victim_ / "orchard");
        std::ofstream(victim_ / "orchard" / "profile.sqlite") << "progress";
        fs::create_directories(victim_ / "another-program");
        fs::last_write_time(victim_ / "orchard", fs::file_time_type::clock::now() - std::chrono::hours(24));
        ::setenv("TMPDIR", tmp_.c_str(), 1);
        eng::LogCapture::shared().clear();
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        std::error_code ec;
        fs::permissions(tmp_ / parentName(), fs::perms::owner_all, fs::perm_options::replace, ec);
        fs::remove_all(tmp_, ec);
    }
    static std::string parentName() { return eng::ScratchFolder::parentPath("scratch").filename().string(); }
    void expectVictimWhole() const {
        EXPECT_TRUE(fs::exists(victim_ / "orchard" / "profile.sqlite"));
        EXPECT_TRUE(fs::exists(victim_ / "another-program"));
    }

    fs::path tmp_;
    fs::path victim_;
};

TEST_F(ScratchFolderTest, TheParentIsMadeForThisUserAloneAndHoldsTheFolders) {
    auto folder = eng::ScratchFolder::make("scratch", "session");
    ASSERT_TRUE(folder);
    const fs::path parent = eng::ScratchFolder::parentPath("scratch");
    EXPECT_EQ(folder->path().parent_path(), parent);
    EXPECT_EQ(parent.parent_path(), tmp_);
    EXPECT_EQ(fs::status(parent).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(eng::ScratchFolder::distrust(parent).has_value());
    const fs::path made = folder->path();
    std::ofstream(made / "profile.sqlite") << "x";
    folder.reset();
    EXPECT_FALSE(fs::exists(made));
}

// Whatever stands where the parent should be, nothing of the player's is
// removed and a folder is still made, on its own beside it.
TEST_F(ScratchFolderTest, AParentThatIsNotTheGamesOwnIsNeverSweptNorUsed) {
    const fs::path parent = tmp_ / parentName();
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    const Case cases[] = {
        {"a link to the player's folder", [&] { fs::create_directory_symlink(victim_, parent); },
         "is a link"},
        {"a link to a folder that holds a link to the player's folder",
         [&] {
             fs::create_directories(tmp_ / "other");
             fs::create_directory_symlink(victim_, tmp_ / "other" / "session-abcdef");
             fs::create_directory_symlink(tmp_ / "other", parent);
         },
         "is a link"},
        {"a folder anyone may write",
         [&] {
             fs::create_directories(parent / "session-foreign");
             fs::permissions(parent, fs::perms::all);
         },
         "may be written by other users"},
        {"a file", [&] { std::ofstream(parent) << "x"; }, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        eng::LogCapture::shared().clear();
        {
            const auto folder = eng::ScratchFolder::make("scratch", "session");
            ASSERT_TRUE(folder);
            EXPECT_NE(folder->path().parent_path(), parent);
            EXPECT_EQ(folder->path().parent_path(), tmp_);
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder->path())));
            EXPECT_TRUE(logHas(c.said));
            EXPECT_EQ(eng::ScratchFolder::sweep(parent), 0);
        }
        expectVictimWhole();
        if (fs::is_directory(fs::symlink_status(parent))) {
            EXPECT_TRUE(fs::exists(parent / "session-foreign"));
        }
        std::error_code ec;
        fs::permissions(parent, fs::perms::owner_all, fs::perm_options::replace, ec);
        fs::remove_all(parent, ec);
        fs::remove_all(tmp_ / "other", ec);
        // Only the player's folder is left beside the parent: each folder went with its owner.
        int left = 0;
        for (const auto& entry : fs::directory_iterator(tmp_)) left += entry.path() != victim_;
        EXPECT_EQ(left, 0);
    }
}

// In the game's own parent, what a killed program left goes at once, however
// far it got; a link inside is removed itself, never followed.
TEST_F(ScratchFolderTest, FoldersLeftByKilledProgramsGoAndLinksInsideAreNotFollowed) {
    const fs::path parent = eng::ScratchFolder::parentPath("scratch");
    ASSERT_TRUE(eng::ScratchFolder::make("scratch", "first"));  // makes the parent
    fs::create_directories(parent / "session-nolock1");         // killed before its lock was made
    fs::create_directories(parent / "session-unlock");
    std::ofstream(parent / "session-unlock" / ".in-use");  // killed while it lived
    fs::create_directory_symlink(victim_, parent / "session-unlock" / "link");
    fs::create_directory_symlink(victim_, parent / "session-linked");
    fs::create_directories(parent / "session-inuse1");
    eng::FileLock busy;
    ASSERT_EQ(busy.tryTake(parent / "session-inuse1" / ".in-use"), eng::FileLock::Outcome::Taken);

    const auto folder = eng::ScratchFolder::make("scratch", "session");
    ASSERT_TRUE(folder);
    EXPECT_FALSE(fs::exists(parent / "session-nolock1"));
    EXPECT_FALSE(fs::exists(parent / "session-unlock"));
    EXPECT_TRUE(fs::exists(parent / "session-inuse1"));
    EXPECT_TRUE(fs::is_symlink(parent / "session-linked"));
    expectVictimWhole();
    EXPECT_TRUE(logHas("removed 2 folders"));
}

}  // namespace

// What stands beside the store file must be a regular file of the game's: a
// pipe, a folder or a link at the journal, its index, the rollback journal or
// the lock file is moved aside (kept) and said, never followed, never waited
// on. The store file itself is never written through a link, an empty one is
// said, a path SQLite cannot take is named as such, and a failed sync is told
// like a failed write.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "crashing_vfs.h"
#include "engine/core/settings_store.h"
#include "store_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

class SideFilesTest : public StoreFolderTest {
  protected:
    SideFilesTest() : StoreFolderTest("side-files") {}
    void TearDown() override {
        crashing_vfs::uninstall();
        StoreFolderTest::TearDown();
    }
    [[nodiscard]] fs::path store() const { return dir_ / "profile.sqlite"; }
    [[nodiscard]] fs::path victim() const { return dir_ / "another-programs-file"; }
    void makeVictim() const { writeBytes(victim(), "another program's bytes"); }
};

TEST_F(SideFilesTest, AnythingButARegularFileBesideTheStoreIsSetAsideAndSaid) {
    struct Kind {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    };
    const Kind kinds[] = {
        {"a pipe (FIFO)", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
        {"a link", [this](const fs::path& p) { fs::create_symlink(victim(), p); }, fs::file_type::symlink},
    };
    for (const char* side : {"-wal", "-shm", "-journal", ".lock"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(side) + " is " + kind.what);
            fs::remove_all(dir_);
            fs::create_directories(dir_);
            makeVictim();
            {
                eng::SettingsStore first;
                ASSERT_TRUE(first.open(store()));
                first.setInt("g_n", 45);
            }
            const fs::path odd = dir_ / ("profile.sqlite" + std::string(side));
            fs::remove(odd);  // the lock file stays when its store closes
            kind.make(odd);

            eng::SettingsStore s;
            ASSERT_TRUE(s.open(store()));
            EXPECT_FALSE(s.inMemory());
            EXPECT_EQ(s.getInt("g_n"), 45);
            s.setInt("g_n", 46);
            ASSERT_EQ(s.oddFilesSetAside().size(), 1u);
            EXPECT_EQ(s.oddFilesSetAside()[0].path, odd);
            EXPECT_EQ(s.oddFilesSetAside()[0].what, kind.what);
            EXPECT_FALSE(s.foreignJournal().has_value()) << "no journal of another profile was found";
            EXPECT_EQ(
                fs::symlink_status(dir_ / ("profile.sqlite" + std::string(side) + ".not-a-file-1")).type(),
                kind.type);
            EXPECT_EQ(readBytes(victim()), "another program's bytes");
            if (std::string(side) == ".lock") {
                // The lock is a real one again: a second owner is refused.
                eng::SettingsStore second;
                EXPECT_FALSE(second.open(store()));
                EXPECT_TRUE(second.inUseElsewhere());
            }
            s.close();
            eng::SettingsStore again;
            ASSERT_TRUE(again.open(store()));
            EXPECT_EQ(again.getInt("g_n"), 46);
        }
    }
}

TEST_F(SideFilesTest, AStoreThatIsALinkIsNeverWrittenThroughAndItsValuesAreKept) {
    {
        eng::SettingsStore elsewhere;
        ASSERT_TRUE(elsewhere.open(dir_ / "elsewhere" / "profile.sqlite"));
        elsewhere.setInt("g_n", 45);
    }
    const std::string before = readBytes(dir_ / "elsewhere" / "profile.sqlite");
    fs::create_symlink(dir_ / "elsewhere" / "profile.sqlite", store());
    eng::SettingsStore s;
    ASSERT_TRUE(s.open(store()));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store())));
    EXPECT_TRUE(s.setAside().has_value());
    EXPECT_EQ(s.getInt("g_n"), 45);
    s.setInt("g_n", 50);
    s.close();
    EXPECT_EQ(readBytes(dir_ / "elsewhere" / "profile.sqlite"), before);
}

TEST_F(SideFilesTest, AnEmptyStoreIsSaidUnlessItsJournalHoldsItsPages) {
    writeBytes(store(), "");
    {
        eng::SettingsStore s;
        ASSERT_TRUE(s.open(store()));
        EXPECT_TRUE(s.foundEmpty());
        s.setInt("g_n", 3);
    }
    eng::SettingsStore s;
    ASSERT_TRUE(s.open(store()));
    EXPECT_FALSE(s.foundEmpty());
    EXPECT_EQ(s.getInt("g_n"), 3);
}

TEST_F(SideFilesTest, ASavePathTooLongForTheStoreIsNamedAsSuch) {
    fs::path deep = dir_;
    while (deep.string().size() <= eng::SettingsStore::kLongestPath) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    eng::SettingsStore s;
    EXPECT_FALSE(s.open(deep / "profile.sqlite"));
    EXPECT_TRUE(s.inMemory());
    EXPECT_NE(s.problemCause().find("bytes long"), std::string::npos) << s.problemCause();
}

TEST_F(SideFilesTest, AFailedSyncIsToldLikeAFailedWrite) {
    crashing_vfs::install();
    struct Case {
        const char* what;
        eng::Durability durability;
    };
    for (const Case& c : {Case{"folding the journal in at close", eng::Durability::Normal},
                          Case{"each commit waiting for the disk", eng::Durability::Full}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(store());
        eng::SettingsStore s;
        ASSERT_TRUE(s.open(store(), c.durability));
        s.setInt("g_n", 1);
        crashing_vfs::failSyncs(true);
        s.setInt("g_n", 2);
        s.close();
        EXPECT_GT(crashing_vfs::state().failedSyncs, 0);
        EXPECT_FALSE(s.problem().empty());
        crashing_vfs::failSyncs(false);
    }
}

TEST_F(SideFilesTest, AScratchStoreNeverWaitsForTheDiskAndStillKeepsItsSets) {
    // Every sync fails here: a scratch store must not ask for one, even when
    // it folds its journal in at close, and what it wrote is read back.
    crashing_vfs::install();
    {
        eng::SettingsStore s;
        crashing_vfs::failSyncs(true);
        ASSERT_TRUE(s.open(store(), eng::Durability::Scratch));
        s.setInt("g_n", 7);
        s.flush();
        s.close();
        EXPECT_EQ(crashing_vfs::state().failedSyncs, 0);
        EXPECT_TRUE(s.problem().empty()) << s.problem();
        crashing_vfs::failSyncs(false);
    }
    eng::SettingsStore again;
    ASSERT_TRUE(again.open(store()));
    EXPECT_EQ(again.getInt("g_n"), 7);
}

}  // namespace

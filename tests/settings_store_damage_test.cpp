// Damaged store files: each is either set aside (kept byte for byte) with a
// fresh store in its place, or repaired with the values that survive. None is
// used as it stands, none hangs the start, and none is lost.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "store_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

/// Replaces the first `from` in the file with `to` (same length).
void replaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::string bytes = readBytes(file);
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(from.size(), to.size());
    bytes.replace(at, from.size(), to);
    writeBytes(file, bytes);
}

void setByte(const fs::path& file, std::size_t at, unsigned char value) {
    std::string bytes = readBytes(file);
    ASSERT_LT(at, bytes.size());
    bytes[at] = static_cast<char>(value);
    writeBytes(file, bytes);
}

class StoreDamageTest : public StoreFolderTest {
  protected:
    StoreDamageTest() : StoreFolderTest("damage-test") {}
    [[nodiscard]] fs::path file() const { return dir_ / "profile.sqlite"; }

    /// A real store holding a few of the game's values, closed cleanly.
    void writeGoodStore() const {
        eng::SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        store.setInt("g_n", 777);
        store.setInt("lv_open1", 1);
        store.setInt("lv_star0", 3);
        store.setString("name", "小柯");
        store.setBool("isHaveSaveFileXml", true);
        store.close();
        ASSERT_FALSE(fs::exists(file().string() + "-wal"));
    }
};

TEST_F(StoreDamageTest, EachDamageIsSetAsideAndWhatSurvivesIsKept) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        /// Values the repaired store must hold; empty: a fresh store.
        std::map<std::string, int> survivors;
    };
    const Case cases[] = {
        // A key out of order: the quick check misses it, and lookups go wrong.
        {"a key renamed out of order",
         [](const fs::path& f) { replaceInFile(f, "g_n", "z_n"); },
         {{"lv_open1", 1}, {"lv_star0", 3}}},
        // SQLite would open this read-only, every start, without a word.
        {"header byte 18 (write format)",
         [](const fs::path& f) { setByte(f, 18, 3); },
         {{"g_n", 777}, {"lv_open1", 1}, {"lv_star0", 3}}},
        // The checks pass; the first write fails on the damaged schema text.
        {"a damaged word in the schema",
         [](const fs::path& f) {
             replaceInFile(f, "(writes",
                           "(wri\xff"
                           "es");
         },
         {{"g_n", 777}, {"lv_open1", 1}, {"lv_star0", 3}}},
        {"header byte 19 (read format)",
         [](const fs::path& f) { setByte(f, 19, 9); },
         {{"g_n", 777}, {"lv_open1", 1}, {"lv_star0", 3}}},
        {"schema format bytes",
         [](const fs::path& f) { setByte(f, 47, 9); },
         {{"g_n", 777}, {"lv_open1", 1}, {"lv_star0", 3}}},
        {"page size bytes",
         [](const fs::path& f) { setByte(f, 16, 3); },
         {{"g_n", 777}, {"lv_open1", 1}, {"lv_star0", 3}}},
        {"truncated to its first page", [](const fs::path& f) { fs::resize_file(f, 4096); }, {}},
        {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 60); }, {}},
        {"a pipe in the file's place",
         [](const fs::path& f) {
             fs::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
         },
         {}},
        {"a folder in the file's place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeGoodStore();
        c.damage(file());
        const bool regular = fs::is_regular_file(file());
        const std::string original = regular ? readBytes(file()) : std::string();

        eng::SettingsStore store;
        EXPECT_TRUE(store.open(file()));
        EXPECT_FALSE(store.inMemory());
        ASSERT_TRUE(store.setAside().has_value());
        EXPECT_EQ(*store.setAside(), fs::path(file().string() + ".damaged-1"));
        if (regular) {
            EXPECT_EQ(readBytes(*store.setAside()), original);
        } else {
            EXPECT_TRUE(fs::exists(fs::symlink_status(*store.setAside())));
        }

        EXPECT_EQ(store.salvagedValues() > 0, !c.survivors.empty());
        for (const auto& [key, value] : c.survivors) {
            EXPECT_EQ(store.getInt(key, -1), value) << key;
        }
        if (c.survivors.empty()) {
            EXPECT_TRUE(store.dump().empty());
        }

        // The repaired or fresh store is a good one from now on.
        store.setInt("j_n", 5);
        store.close();
        ASSERT_TRUE(store.open(file()));
        EXPECT_FALSE(store.setAside().has_value());
        EXPECT_EQ(store.getInt("j_n"), 5);
    }
}

/// A store whose last values are still in its journal, as a killed program leaves it.
void leaveJournal(const fs::path& file, int gold) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::SettingsStore store;
        if (!store.open(file)) ::_exit(2);
        store.setInt("g_n", gold);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Another store's journal beside a good file would replace the file's values
// with its own; the store knows its own journal by its salt and keeps a
// stranger's aside.
TEST_F(StoreDamageTest, AJournalOfAnotherStoreIsSetAsideAndNotReplayed) {
    writeGoodStore();
    const fs::path other = dir_ / "other" / "profile.sqlite";
    leaveJournal(other, 5);
    fs::copy_file(other.string() + "-wal", file().string() + "-wal");
    const std::string journal = readBytes(file().string() + "-wal");

    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("g_n"), 777);
    EXPECT_EQ(store.getString("name"), "小柯");
    ASSERT_TRUE(store.foreignJournal().has_value());
    EXPECT_EQ(readBytes(*store.foreignJournal()), journal);
    EXPECT_FALSE(store.setAside().has_value());
}

// A pipe where the journal belongs would hang every start; it is moved aside.
TEST_F(StoreDamageTest, APipeInTheJournalsPlaceIsSetAside) {
    writeGoodStore();
    ASSERT_EQ(::mkfifo((file().string() + "-wal").c_str(), 0644), 0);
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("g_n"), 777);
    // Said as what it is, not as a journal of another profile.
    EXPECT_FALSE(store.foreignJournal().has_value());
    ASSERT_EQ(store.oddFilesSetAside().size(), 1u);
    EXPECT_TRUE(fs::is_fifo(file().string() + "-wal.not-a-file-1"));
}

// A name for a file kept aside is free only when its journal's name is free
// too: a journal left under a free name would be replayed into the file kept
// there (and the leftover lost under it).
TEST_F(StoreDamageTest, AKeptFileNeverLandsBesideALeftoverJournal) {
    struct Case {
        const char* what;
        std::function<std::optional<fs::path>(const fs::path&)> keep;
    };
    const Case cases[] = {
        {"a damaged file set aside on opening",
         [](const fs::path& f) {
             writeBytes(f, std::string(8192, 'x'));
             eng::SettingsStore store;
             EXPECT_TRUE(store.open(f));
             return store.setAside();
         }},
        {"a copy kept of a store the game does not know",
         [](const fs::path& f) {
             eng::SettingsStore store;
             EXPECT_TRUE(store.open(f));
             store.setInt("another_program", 1);
             return store.keepCopy();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path leftover = file().string() + ".damaged-1-wal";
        writeBytes(leftover, "an older journal");

        const auto kept = c.keep(file());
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, fs::path(file().string() + ".damaged-2"));
        EXPECT_FALSE(fs::exists(file().string() + ".damaged-1"));
        EXPECT_EQ(readBytes(leftover), "an older journal");
    }
}

// The store's own journal, left by a kill, is replayed as before.
TEST_F(StoreDamageTest, ItsOwnJournalIsReplayed) {
    writeGoodStore();
    leaveJournal(file(), 901);
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("g_n"), 901);
    EXPECT_EQ(store.getInt("lv_star0"), 3);
    EXPECT_FALSE(store.foreignJournal().has_value());
}

// A store of the older format (no salt) is upgraded in place, its values kept.
TEST_F(StoreDamageTest, AnOlderFormatIsUpgradedInPlace) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL;"
                           "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                           "WITHOUT ROWID;"
                           "INSERT INTO settings VALUES ('g_n', 'int', 42);"
                           "PRAGMA application_id = 1330791240; PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.foundFormatVersion(), 1);
    EXPECT_EQ(store.getInt("g_n"), 42);
    store.close();
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.foundFormatVersion(), eng::SettingsStore::kFormatVersion);
    EXPECT_EQ(store.getInt("g_n"), 42);
}

// A store written by a newer version of the game is read but never changed.
TEST_F(StoreDamageTest, ANewerFormatIsReadAndLeftUntouched) {
    writeGoodStore();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string original = readBytes(file());

    eng::SettingsStore store;
    EXPECT_FALSE(store.open(file()));
    EXPECT_TRUE(store.inMemory());
    EXPECT_FALSE(store.problem().empty());
    EXPECT_EQ(store.getInt("g_n"), 777);
    store.setInt("g_n", 1);
    store.close();
    EXPECT_EQ(readBytes(file()), original);
}

}  // namespace

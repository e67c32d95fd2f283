// The settings store: typed values that survive a restart byte for byte, and
// a bad file that is set aside (kept) instead of locking the player out.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "store_folder_fixture.h"

namespace fs = std::filesystem;

namespace {

// Exercises a key-value store kept in an SQLite file: values are set through one opening of the
// store and read back through a later one, so that what is compared has come from the file. A path
// that another store still holds is refused, so the first store is closed or leaves its scope
// before the next opens. Bad files are put in place before the store opens them, and a sudden end
// of the program is played by a forked child that leaves with _exit. The log is shared by the
// whole process, so a match may stem from an earlier step.
bool logHas(std::string_view part) {
    for (const std::string& line : eng::LogCapture::shared().lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

class SettingsStoreTest : public StoreFolderTest {
  protected:
    SettingsStoreTest() : StoreFolderTest("store-test") {}
    [[nodiscard]] fs::path file() const { return dir_ / "saves" / "profile.sqlite"; }
};

TEST_F(SettingsStoreTest, EveryTypeSurvivesCloseAndReopen) {
    const std::string name = "\xE5\xB0\x8F\xE6\x9F\xAF";            // 小柯
    const std::string emoji = "\xF0\x9F\x8D\x8E \xF0\x9F\x8D\x8A";  // 🍎 🍊, four bytes each
    {
        // The block ends this store's life before the second one opens the same path; while both
        // lived, the second would be refused.
        eng::SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        EXPECT_FALSE(store.inMemory());
        store.setInt("g_n", 12345);
        store.setInt("low", INT_MIN);
        store.setInt("high", INT_MAX);
        store.setBool("sound", true);
        store.setBool("music", false);
        store.setString("name", name);
        store.setString("emoji", emoji);
        store.setString("empty", "");
        store.setInt("g_n", 777);  // the later set wins
        store.flush();
    }
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("g_n"), 777);
    EXPECT_EQ(store.getInt("low"), INT_MIN);
    EXPECT_EQ(store.getInt("high"), INT_MAX);
    EXPECT_TRUE(store.getBool("sound"));
    // The fallback is the opposite of the stored value, so false can only have been read from the
    // store.
    EXPECT_FALSE(store.getBool("music", true));
    EXPECT_EQ(store.getString("name"), name);
    EXPECT_EQ(store.getString("emoji"), emoji);
    // An empty text is a stored value, not an absence, so the read ignores the caller's fallback.
    EXPECT_TRUE(store.has("empty"));
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_FALSE(store.setAside().has_value());
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheFallbacks) {
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_FALSE(store.has("lv_open3"));
    EXPECT_EQ(store.getInt("lv_open3"), 0);
    EXPECT_EQ(store.getInt("lv_open3", 7), 7);
    EXPECT_FALSE(store.getBool("isHaveSaveFileXml"));
    EXPECT_TRUE(store.getBool("isHaveSaveFileXml", true));
    EXPECT_EQ(store.getString("name"), "");
    EXPECT_EQ(store.getString("name", "x"), "x");
}

TEST_F(SettingsStoreTest, ValuesReadAcrossTypesWhereThatMakesSense) {
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("flag", 1);
    store.setInt("zero", 0);
    store.setBool("yes", true);
    store.setString("twelve", "12");
    store.setString("word", "abc");
    store.setString("truth", "true");

    EXPECT_TRUE(store.getBool("flag"));
    EXPECT_FALSE(store.getBool("zero", true));
    EXPECT_EQ(store.getInt("yes"), 1);
    EXPECT_EQ(store.getInt("twelve"), 12);
    EXPECT_EQ(store.getInt("word", 5), 5);
    EXPECT_TRUE(store.getBool("word", true));
    EXPECT_FALSE(store.getBool("word", false));
    EXPECT_TRUE(store.getBool("truth"));
    EXPECT_EQ(store.getString("flag"), "1");
    // A flag reads as 1 when asked for an int but as the word true when asked for text.
    EXPECT_EQ(store.getString("yes"), "true");

    // A key set again under another type takes the new type.
    store.setString("flag", "text now");
    EXPECT_EQ(store.getString("flag"), "text now");
    // The new text is no number, so -3 comes back; a 1 here would mean the old int was left
    // behind.
    EXPECT_EQ(store.getInt("flag", -3), -3);
}

TEST_F(SettingsStoreTest, TextIsReadAsANumberOrAFlagOnlyWhenItIsOneWhole) {
    // A text value read as another type: the whole text must be the number or
    // the word, else the caller's fallback comes back (a fallback of 5 / -5
    // and true / false tells the fallback from a value read).
    struct Case {
        const char* text;
        std::optional<int> asInt;    ///< nullopt: the fallback
        std::optional<bool> asBool;  ///< nullopt: the fallback
    };
    // The long row of nines exceeds an int and is clamped to INT_MAX, not answered with the
    // fallback. A leading space or trailing letters spoil the whole text, so " 12" and "12abc" are
    // neither number nor flag. As a flag, a whole number is false when it is 0 and true otherwise,
    // which makes -7 true.
    const Case cases[] = {
        {"12", 12, true},
        {"0", 0, false},
        {"-7", -7, true},
        {"99999999999", INT_MAX, true},
        {"true", std::nullopt, true},
        {"false", std::nullopt, false},
        {"12abc", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {" 12", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored text \"") + c.text + "\"");
        store.setString("value", c.text);
        EXPECT_EQ(store.getInt("value", 5), c.asInt.value_or(5));
        EXPECT_EQ(store.getInt("value", -5), c.asInt.value_or(-5));
        EXPECT_EQ(store.getBool("value", true), c.asBool.value_or(true));
        EXPECT_EQ(store.getBool("value", false), c.asBool.value_or(false));
    }
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlAreStoredAsPlainKeys) {
    // Pasted into an SQL statement, the first key would close the literal and drop the table; used
    // as a format string, the third would be expanded. All four must reach the table as plain
    // data.
    const std::string keys[] = {"x'); DROP TABLE settings; --", "a\"b'c", "%d %s", "key with\nnewline"};
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("g_n", 5);
    int value = 100;
    for (const std::string& key : keys) store.setInt(key, value++);
    store.close();

    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("g_n"), 5);
    value = 100;
    for (const std::string& key : keys) EXPECT_EQ(store.getInt(key), value++) << key;
    // g_n and the four odd keys make five rows: nothing was dropped, merged or stored twice.
    EXPECT_EQ(store.dump().size(), 5u);
}

TEST_F(SettingsStoreTest, SetManyWritesEverythingAtOnce) {
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setMany({{"g_n", 0}, {"m_v", 20}}, {{"sound", true}, {"r0_o", false}}, {{"name", "小柯"}});
    store.close();
    ASSERT_TRUE(store.open(file()));
    // dump() gives the rows sorted by key, whatever their type or the order of setting: name comes
    // before r0_o although it was set last. Values are shown as text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"g_n", "0"}, {"m_v", "20"}, {"name", "小柯"}, {"r0_o", "false"}, {"sound", "true"}};
    EXPECT_EQ(store.dump(), expected);
}

// A page keeps the store in memory and copies it out when the count moves:
// every committed set moves it once, a store in memory never does.
TEST_F(SettingsStoreTest, EveryCommitToTheFileIsCountedOnce) {
    eng::SettingsStore memory;
    // The count belongs to the class and not to one store, so other tests in the same process may
    // have moved it; the checks compare with a value read beforehand.
    const auto start = eng::SettingsStore::fileCommitCount();
    memory.setInt("g_n", 3);
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), start);

    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    const auto opened = eng::SettingsStore::fileCommitCount();
    store.setInt("g_n", 1);
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), opened + 1);
    // Four values in three lists make one commit, while the two single sets after it make one
    // each: 1 + 1 + 2 = 4.
    store.setMany({{"m_v", 20}, {"g_n", 2}}, {{"sound", true}}, {{"name", "小柯"}});
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), opened + 2);
    store.setString("name", "果园");
    store.setBool("sound", false);
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), opened + 4);
    store.flush();
    store.close();
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), opened + 4);
}

// A set that leaves the stored value as it is reaches nothing: no commit, no
// journal growth. A change of value or of type is a real write.
TEST_F(SettingsStoreTest, ASetOfTheValueAlreadyStoredWritesNothing) {
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("n", 1);
    store.setBool("b", true);
    store.setString("t", "1");
    store.setString("e", "");
    struct Case {
        const char* what;
        std::function<void()> set;
        bool writes;
    };
    // The rows run in order and build on each other: "another int" leaves n at 2, which the
    // batches below set again, and "the new text again" is silent because the row before stored
    // it. An int 1 over the text "1" is a write, as the type is part of what is compared.
    const Case cases[] = {
        {"the same int", [&] { store.setInt("n", 1); }, false},
        {"the same bool", [&] { store.setBool("b", true); }, false},
        {"the same text", [&] { store.setString("t", "1"); }, false},
        {"the same empty text", [&] { store.setString("e", ""); }, false},
        {"another int", [&] { store.setInt("n", 2); }, true},
        {"an int where a bool was", [&] { store.setInt("b", 1); }, true},
        {"an int where its text was", [&] { store.setInt("t", 1); }, true},
        {"text where nothing was", [&] { store.setString("new", ""); }, true},
        {"the new text again", [&] { store.setString("new", ""); }, false},
    };
    // In write-ahead mode SQLite appends commits to a file of this name. fs::file_size throws when
    // the file is missing, so the sets above must have created the journal before the loop starts.
    const fs::path journal = file().string() + "-wal";
    for (const Case& c : cases) {
        const auto commits = eng::SettingsStore::fileCommitCount();
        const auto journalBytes = fs::file_size(journal);
        c.set();
        EXPECT_EQ(eng::SettingsStore::fileCommitCount() != commits, c.writes) << c.what;
        // The size is compared for silent sets alone: a real write may reuse room in a journal
        // already copied back, so its size need not change.
        if (!c.writes) {
            EXPECT_EQ(fs::file_size(journal), journalBytes) << c.what;
        }
    }
    const auto commits = eng::SettingsStore::fileCommitCount();
    {
        const eng::SettingsStore::Batch unchanged(store);
        for (int i = 0; i < 100; ++i) store.setInt("n", 2);
    }
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), commits) << "a batch of unchanged sets";
    {
        const eng::SettingsStore::Batch oneChange(store);
        for (int i = 0; i < 100; ++i) store.setInt("n", 2);
        store.setBool("b", false);
    }
    EXPECT_EQ(eng::SettingsStore::fileCommitCount(), commits + 1) << "a batch with one change";
    store.close();
    eng::SettingsStore reopened;
    ASSERT_TRUE(reopened.open(file()));
    EXPECT_EQ(reopened.getInt("n"), 2);
    EXPECT_FALSE(reopened.getBool("b", true));
    EXPECT_EQ(reopened.getInt("t"), 1);
}

// A set is committed when it returns: a program that dies right after it,
// without flush or close, has still saved it.
TEST_F(SettingsStoreTest, ASetSurvivesTheProgramDyingAtOnce) {
    // The fork comes before this test opens any store: an SQLite connection must not be carried
    // over into a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::SettingsStore store;
        // Test macros in the child would record results in its own copy of the process, so it
        // answers with its exit status: 2 for a store that would not open, 0 for done.
        if (!store.open(file())) ::_exit(2);
        store.setInt("g_n", 4321);
        store.setString("name", "雪晴");
        ::_exit(0);  // no destructors, no close
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_EQ(store.getInt("g_n"), 4321);
    EXPECT_EQ(store.getString("name"), "雪晴");
}

// Saving on every change must not let the journal next to the file grow
// without end over a long session.
TEST_F(SettingsStoreTest, TheJournalStaysSmallOverManySaves) {
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    // The 24 keys are set in turn, each time to a new number, so that the sets are real writes and
    // not skipped as unchanged.
    for (int i = 0; i < 3000; ++i) {
        store.setInt("cj_open" + std::to_string(i % 24), i);
        store.flush();
    }
    // The limit is 1048576 bytes. If each save added even one page of 4096 bytes and no room were
    // reused, 3000 saves would come to about 12 million.
    EXPECT_LT(fs::file_size(file().string() + "-wal"), 1u << 20);
    EXPECT_EQ(store.getInt("cj_open23"), 2999);
}

// A linear congruential generator with a fixed start, so that a failure can be repeated with the
// same bytes. The unsigned state wraps on overflow, which is defined, and each byte is taken from
// bits 16 to 23 because the low bits of such a generator repeat after short periods.
std::string randomBytes() {
    std::string bytes(4096, '\0');
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// A database that starts like an SQLite file but whose pages are garbage.
std::string sqliteHeaderThenGarbage() {
    std::string bytes = randomBytes();
    // The length is given so that the closing zero byte, the sixteenth of the magic, is kept;
    // built from the literal alone, the string would end after 15.
    const std::string magic("SQLite format 3\0", 16);
    bytes.replace(0, magic.size(), magic);
    // Bytes 16 and 17 hold the page size with the high byte first, so 0x10 0x00 is 4096, the
    // length of the whole file; the header looks plausible up to here.
    bytes[16] = 0x10;  // page size 4096
    bytes[17] = 0x00;
    return bytes;
}

// Builds a healthy SQLite database with another table in it. SQLite opens such a file without
// complaint, so the store has to notice by its contents that it is not its own.
void writeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE contacts (id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO contacts (name) VALUES ('someone else''s data');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, BadFilesAreSetAsideKeptAndAFreshStoreWorks) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"random bytes", [](const fs::path& f) { writeBytes(f, randomBytes()); }},
        {"garbage after an SQLite header",
         [](const fs::path& f) { writeBytes(f, sqliteHeaderThenGarbage()); }},
        {"another program's database", writeForeignDatabase},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        fs::create_directories(file().parent_path());
        c.make(file());
        const std::string original = readBytes(file());

        // Without clearing, the message of an earlier round would satisfy the log check of a later
        // one.
        eng::LogCapture::shared().clear();
        eng::SettingsStore store;
        EXPECT_TRUE(store.open(file()));
        EXPECT_FALSE(store.inMemory());
        ASSERT_TRUE(store.setAside().has_value());
        // Each bad file gets a name of its own; none is overwritten.
        EXPECT_EQ(*store.setAside(), fs::path(file().string() + ".damaged-" + std::to_string(round)));
        EXPECT_EQ(readBytes(*store.setAside()), original);
        EXPECT_TRUE(logHas("started a fresh store"));

        EXPECT_FALSE(store.has("g_n"));
        store.setInt("g_n", round);
        store.close();
        ASSERT_TRUE(store.open(file()));
        EXPECT_FALSE(store.setAside().has_value());
        EXPECT_EQ(store.getInt("g_n"), round);
        store.close();
        // The live store and its two companions are removed, but not the damaged files, so the
        // next round has to find a free number. fs::remove merely returns false when a companion
        // is already gone.
        fs::remove(file());
        fs::remove(file().string() + "-wal");
        fs::remove(file().string() + "-shm");
    }
}

// The journal of a bad file goes aside with it: left behind, it would be
// replayed into the fresh store.
TEST_F(SettingsStoreTest, ABadFilesJournalMovesAsideWithIt) {
    fs::create_directories(file().parent_path());
    writeBytes(file(), randomBytes());
    writeBytes(file().string() + "-wal", "stale journal");
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    ASSERT_TRUE(store.setAside().has_value());
    EXPECT_EQ(readBytes(store.setAside()->string() + "-wal"), "stale journal");
    store.setBool("sound", true);
    EXPECT_TRUE(store.getBool("sound"));
}

TEST_F(SettingsStoreTest, AnEmptyFileIsTakenAsANewStore) {
    fs::create_directories(file().parent_path());
    // SQLite itself treats a zero-length file as a new database, and there are no bytes to keep,
    // so nothing is set aside.
    writeBytes(file(), "");
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    EXPECT_FALSE(store.setAside().has_value());
    store.setInt("j_n", 3);
    EXPECT_EQ(store.getInt("j_n"), 3);
}

TEST_F(SettingsStoreTest, AnUnusableFolderFallsBackToMemory) {
    // A plain file stands where a folder is needed, so the path is unusable even for the
    // super-user.
    writeBytes(dir_ / "not-a-folder", "x");
    eng::SettingsStore store;
    EXPECT_FALSE(store.open(dir_ / "not-a-folder" / "profile.sqlite"));
    // open() gave false, yet the store counts as open: no file is behind it, but sets and reads go
    // on in memory.
    EXPECT_TRUE(store.isOpen());
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(logHas("kept in memory only"));
    store.setString("name", "小柯");
    store.flush();
    EXPECT_EQ(store.getString("name"), "小柯");
}

TEST_F(SettingsStoreTest, AReadOnlyStoreIsCopiedIntoMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
    {
        eng::SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        store.setInt("g_n", 900);
    }
    fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file(), fs::perms::owner_read);
    eng::SettingsStore store;
    EXPECT_FALSE(store.open(file()));
    EXPECT_TRUE(store.inMemory());
    EXPECT_EQ(store.getInt("g_n"), 900);
    store.setInt("g_n", 901);
    EXPECT_EQ(store.getInt("g_n"), 901);
    // Without write permission on the folder its contents cannot be deleted. The checks above are
    // EXPECTs, which carry on after a failure, so this line is still reached.
    fs::permissions(file().parent_path(), fs::perms::owner_all);
}

TEST_F(SettingsStoreTest, SetsBeforeOpenAreKeptInMemory) {
    eng::SettingsStore store;
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.getInt("g_n", 9), 9);
    store.setInt("g_n", 10);
    EXPECT_TRUE(store.inMemory());
    EXPECT_EQ(store.getInt("g_n"), 10);
    EXPECT_TRUE(logHas("before it was opened"));
}

// The sets of a batch reach the file together when the outermost batch ends:
// a program killed inside one keeps none of its sets, and one killed after it
// keeps them all.
TEST_F(SettingsStoreTest, AKillInsideABatchKeepsNoneOfItsSets) {
    struct Case {
        const char* what;
        void (*play)(eng::SettingsStore&);
        bool kept;
    };
    const Case cases[] = {
        {"killed between two sets of one batch",
         [](eng::SettingsStore& s) {
             const eng::SettingsStore::Batch step(s);
             s.setInt("g_n", 50);
             // A flush inside a batch must not commit it early: g_n still has to be 10 afterwards.
             s.flush();
             s.setInt("lv_play0", 1);
             ::_exit(0);
         },
         false},
        {"killed after an inner batch ended inside an outer one",
         [](eng::SettingsStore& s) {
             const eng::SettingsStore::Batch step(s);
             {
                 const eng::SettingsStore::Batch inner(s);
                 s.setInt("g_n", 50);
             }
             s.setInt("lv_play0", 1);
             ::_exit(0);
         },
         false},
        {"killed right after the batch ended",
         [](eng::SettingsStore& s) {
             {
                 const eng::SettingsStore::Batch step(s);
                 s.setInt("g_n", 50);
                 s.setInt("lv_play0", 1);
             }
             ::_exit(0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from a new store where g_n is 10 and lv_play0 is absent, so the
        // leftovers of one case cannot decide the next.
        fs::remove_all(file().parent_path());
        {
            eng::SettingsStore store;
            ASSERT_TRUE(store.open(file()));
            store.setInt("g_n", 10);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::SettingsStore store;
            if (!store.open(file())) ::_exit(2);
            // Each play ends the child itself with status 0. Coming back would reach status 3,
            // which the parent takes for a failure, like the 2 above.
            c.play(store);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        eng::SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        EXPECT_EQ(store.getInt("g_n"), c.kept ? 50 : 10);
        EXPECT_EQ(store.has("lv_play0"), c.kept);
    }
}

// Inside a batch the store reads back what the batch has set so far.
TEST_F(SettingsStoreTest, ABatchReadsItsOwnSets) {
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    // Declared after the store, the batch is destroyed first, while the store it refers to still
    // exists.
    const eng::SettingsStore::Batch step(store);
    store.setInt("g_n", 3);
    store.setString("name", "雪晴");
    EXPECT_TRUE(store.inBatch());
    EXPECT_EQ(store.getInt("g_n"), 3);
    EXPECT_EQ(store.getString("name"), "雪晴");
}

// One process owns a store: a second opener is refused at once, and the first
// keeps its values; once the first lets go the store opens again.
TEST_F(SettingsStoreTest, ASecondOwnerIsRefusedWhileTheFirstHoldsTheStore) {
    eng::SettingsStore first;
    ASSERT_TRUE(first.open(file()));
    first.setInt("g_n", 12);

    eng::SettingsStore second;
    // A store held elsewhere is refused outright, without the fallback to memory that an unusable
    // folder gets, and its file is not mistaken for a damaged one.
    EXPECT_FALSE(second.open(file()));
    EXPECT_TRUE(second.inUseElsewhere());
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(second.setAside().has_value());
    first.setInt("g_n", 13);
    EXPECT_EQ(first.getInt("g_n"), 13);

    first.close();
    ASSERT_TRUE(second.open(file()));
    EXPECT_FALSE(second.inUseElsewhere());
    EXPECT_EQ(second.getInt("g_n"), 13);
}

// A store that cannot keep progress says so, and says it to whoever listens.
TEST_F(SettingsStoreTest, AStoreThatCannotSaveSaysSo) {
    writeBytes(dir_ / "not-a-folder", "x");
    eng::SettingsStore store;
    std::string heard;
    // The listener is attached before open(), because the failure is announced during that call.
    store.setProblemListener([&](const std::string& text) { heard = text; });
    EXPECT_FALSE(store.open(dir_ / "not-a-folder" / "profile.sqlite"));
    EXPECT_NE(store.problem().find("progress cannot be saved"), std::string::npos);
    EXPECT_EQ(heard, store.problem());

    eng::SettingsStore good;
    EXPECT_TRUE(good.open(file()));
    EXPECT_TRUE(good.problem().empty());
}

}  // namespace

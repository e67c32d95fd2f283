// What start-up tells the player: missing pictures, a save folder that cannot
// be written, a damaged profile set aside, and a second copy of the game on
// a profile already in use.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/boot.h"
#include "engine/core/settings_store.h"
#include "harness/headless_session.h"
#include "lang/language.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own in the temporary directory. The process id in the
// name keeps test programs running side by side apart, while the tests within one process use the
// same path in turn.
class BootNotices : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("orchard-notices-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left when it ended before
        // TearDown; remove_all does not mind a path that is not there.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Joins the notices, one to a line, for the failure messages, so that a failed check shows
    // what was really told.
    std::string allNotices() const {
        std::string all;
        for (const auto& n : app::bootNotices()) all += n + "\n";
        return all;
    }

    fs::path root_;
};

// Sets only the save folder and does not create it, so a caller can point the session at a folder
// that is missing or cannot exist.
harness::SessionOptions savingIn(const fs::path& saveDir) {
    harness::SessionOptions options;
    options.saveDir = saveDir;
    return options;
}

// A status of -1 means the program could not be started or did not exit by itself; real exit codes
// run from 0 to 255, so the two cannot be confused.
struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the game through the shell and waits for its end. The arguments are pasted in unquoted, so
// callers put paths in single quotes, and ORCHARD_BIN must be set: a null from getenv may not be
// added to a string, which is why the callers skip first.
RunResult runGame(const std::string& arguments) {
    RunResult result;
    const std::string command = std::string("'") + std::getenv("ORCHARD_BIN") + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    // Reading to the end comes first, as a child facing a full pipe would never finish. pclose
    // gives a wait status, not an exit code, hence the macros.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

// Runs all seven cases in two languages, with the store opened ahead and not: 7 x 2 x 2 = 28
// starts.
TEST_F(BootNotices, EachTroubleAtStartUpIsToldInTheGamesLanguageAndTheGameStillRuns) {
    // The prepare function both lays the trouble on disk and returns the options to start with.
    // The expected texts are functions because they contain paths under the folder of the current
    // round.
    struct Case {
        const char* name;
        std::function<harness::SessionOptions(const fs::path&)> prepare;
        /// The start of what the window shows, in English and in Chinese; empty: a clean start says nothing.
        std::function<std::string(const fs::path&)> english, chinese;
    };
    const Case cases[] = {
        {"clean start", [](const fs::path& in) { return savingIn(in / "clean"); },
         [](const fs::path&) { return ""; }, [](const fs::path&) { return ""; }},
        {"no resources",
         [](const fs::path& in) {
             fs::create_directories(in / "empty-res");
             harness::SessionOptions o = savingIn(in / "save1");
             o.resourceRoot = in / "empty-res";
             return o;
         },
         [](const fs::path& in) { return "no pictures in " + (in / "empty-res").string(); },
         [](const fs::path& in) { return (in / "empty-res").string() + " 中没有游戏图片"; }},
        {"unwritable save folder",
         [](const fs::path& in) {
             // A plain file stands where a parent folder is needed, so creating the folder fails
             // for every user, even one whom permission bits would not stop.
             std::ofstream(in / "a-file") << "not a folder";
             return savingIn(in / "a-file" / "orchard");
         },
         [](const fs::path& in) {
             return "the save folder " + (in / "a-file" / "orchard").string() + " cannot be written";
         },
         [](const fs::path& in) {
             return "存档文件夹 " + (in / "a-file" / "orchard").string() + " 无法写入";
         }},
        {"a pipe at the rollback journal",
         [](const fs::path& in) {
             fs::create_directories(in / "piped");
             // Opening a FIFO in the ordinary way waits for the other end, which nobody opens
             // here, so a start that simply opened the journal would hang. EXPECT is used because
             // ASSERT cannot stand in a function that returns a value.
             EXPECT_EQ(::mkfifo((in / "piped" / "profile.sqlite-journal").c_str(), 0600), 0);
             return savingIn(in / "piped");
         },
         [](const fs::path&) {
             return "beside the saved profile, profile.sqlite-journal was no file of the game's";
         },
         [](const fs::path&) { return "存档旁的 profile.sqlite-journal 不是游戏自己的文件"; }},
        {"an empty profile",
         [](const fs::path& in) {
             fs::create_directories(in / "empty");
             // Opening the stream and dropping it at once leaves a file of zero bytes.
             std::ofstream(in / "empty" / "profile.sqlite");
             return savingIn(in / "empty");
         },
         [](const fs::path& in) {
             return "the saved profile " + (in / "empty" / "profile.sqlite").string() + " was empty";
         },
         [](const fs::path& in) { return "存档 " + (in / "empty" / "profile.sqlite").string() + " 是空的"; }},
        {"a save path too long for the store",
         [](const fs::path& in) { return savingIn(in / std::string(300, 'd') / std::string(250, 'e')); },
         [](const fs::path& in) {
             // The two names alone make 300 + 1 + 250 = 551 characters. The notice wanted is the
             // one about the path's length, not the one about a folder that cannot be written.
             return "the save folder " + (in / std::string(300, 'd') / std::string(250, 'e')).string() +
                    " lies too deep for a save file";
         },
         [](const fs::path& in) {
             return "存档文件夹 " + (in / std::string(300, 'd') / std::string(250, 'e')).string() +
                    " 的路径太长";
         }},
        {"damaged profile",
         [](const fs::path& in) {
             fs::create_directories(in / "damaged");
             // Bytes that are no SQLite database; the same 4096 are compared with the kept file at
             // the end of the round.
             std::ofstream(in / "damaged" / "profile.sqlite") << std::string(4096, 'x');
             return savingIn(in / "damaged");
         },
         [](const fs::path& in) {
             return "the saved profile was damaged; it was kept as " +
                    (in / "damaged" / "profile.sqlite.damaged-1").string();
         },
         [](const fs::path& in) {
             return "存档已损坏，原文件保留为 " + (in / "damaged" / "profile.sqlite.damaged-1").string();
         }},
    };
    // The window opens the store on a thread of its own while it opens: what
    // it tells is the same as when boot() opens the store itself.
    for (const bool openedAhead : {false, true}) {
        for (const lang::Language language : {lang::Language::English, lang::Language::Chinese}) {
            // Each round needs a fresh folder: in a used one mkfifo would fail on the existing
            // pipe, and an earlier damaged-1 would already be there.
            const fs::path in =
                root_ / (openedAhead ? "ahead" : "at-boot") / std::string(lang::code(language));
            fs::create_directories(in);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + " in " + std::string(lang::code(language)) +
                             (openedAhead ? ", the store opened ahead" : ""));
                // The trouble has to be on disk before the store is opened, whether by the thread
                // below or by the session.
                harness::SessionOptions options = c.prepare(in);
                options.language = language;
                if (openedAhead) app::openStoreAhead(options.saveDir, eng::Durability::Normal);
                harness::HeadlessSession session(options);
                // Every trouble in the table must leave the game able to start; a failure here
                // ends the whole test, not just this case.
                ASSERT_TRUE(session.booted());
                const std::string expected =
                    language == lang::Language::English ? c.english(in) : c.chinese(in);
                if (expected.empty()) {
                    EXPECT_TRUE(app::bootNotices().empty()) << allNotices();
                } else {
                    // Exactly one notice, so one trouble is not told twice or joined by another;
                    // ASSERT also guards the index below.
                    ASSERT_EQ(app::bootNotices().size(), 1u) << allNotices();
                    // With position 0, rfind can match only at the very start, so this asks
                    // whether the notice begins with the expected text and leaves its ending free.
                    EXPECT_EQ(app::bootNotices()[0].rfind(expected, 0), 0u) << allNotices();
                }
            }
        }
        const fs::path damagedDir = root_ / (openedAhead ? "ahead" : "at-boot") / "en" / "damaged";
        // The damaged file is kept as it was.
        std::ifstream kept(damagedDir / "profile.sqlite.damaged-1");
        // The extra parentheses keep this from being read as a function declaration. A missing
        // file gives an empty string, which fails the comparison.
        std::string bytes((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(bytes, std::string(4096, 'x'));
    }
}

// Follows one profile through a start that takes the store opened ahead, a start on another
// folder, and no start at all, using lv_open5 and lv_open6 as marks. Each session sits in its own
// block so that it has let go of the profile before the next opening.
TEST_F(BootNotices, AStoreOpenedAheadServesOnlyTheFolderItWasOpenedFor) {
    const fs::path chosen = root_ / "chosen", other = root_ / "other";
    {
        harness::HeadlessSession first(savingIn(chosen));
        ASSERT_TRUE(first.booted());
        first.store().setInt("lv_open5", 1);
    }
    // Opened ahead and taken by the start on that folder: its values are there.
    app::openStoreAhead(chosen, eng::Durability::Normal);
    {
        harness::HeadlessSession session(savingIn(chosen));
        ASSERT_TRUE(session.booted());
        EXPECT_EQ(session.store().getInt("lv_open5"), 1);
        session.store().setInt("lv_open6", 1);
    }
    // Opened ahead for another folder than the start's: the start's own
    // profile is opened, and the other is let go.
    app::openStoreAhead(chosen, eng::Durability::Normal);
    {
        harness::HeadlessSession session(savingIn(other));
        ASSERT_TRUE(session.booted());
        // The chosen profile holds 1 here, so 0 shows that the values come from the other one.
        EXPECT_EQ(session.store().getInt("lv_open5"), 0);
        // Checked while the session still lives: the store opened ahead must be released by the
        // start itself, not merely at its end.
        EXPECT_FALSE(eng::SettingsStore::isInUse(app::profileFile(chosen)));
    }
    // A start that fails before its boot leaves the profile free.
    app::openStoreAhead(chosen, eng::Durability::Normal);
    app::abandonStoreOpenedAhead();
    EXPECT_FALSE(eng::SettingsStore::isInUse(app::profileFile(chosen)));
    eng::SettingsStore store;
    // Opened directly, without a boot. The first mark came from the first session and the second
    // from the one that took over the store opened ahead, so both had reached the disk.
    ASSERT_TRUE(store.open(app::profileFile(chosen)));
    EXPECT_EQ(store.getInt("lv_open5"), 1);
    EXPECT_EQ(store.getInt("lv_open6"), 1);
}

TEST_F(BootNotices, ASecondCopyOnAProfileInUseIsRefusedAndTheFirstKeepsItsProgress) {
    if (std::getenv("ORCHARD_BIN") == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    const fs::path saveDir = root_ / "profile";
    const std::string args = "--headless --autoplay --level 1 --save-dir '" + saveDir.string() + "'";
    {
        // This session holds the profile inside the test process while the program runs as another
        // process, so the refusal has to work across processes.
        harness::HeadlessSession first(savingIn(saveDir));
        ASSERT_TRUE(first.booted());
        first.store().setInt("lv_open5", 1);  // the first copy's progress
        EXPECT_TRUE(eng::SettingsStore::isInUse(app::profileFile(saveDir)));

        const RunResult refused = runGame(args);
        EXPECT_EQ(refused.status, 1) << refused.output;
        EXPECT_NE(refused.output.find("Orchard is already running with this profile"), std::string::npos)
            << refused.output;
        // The refused copy must not have changed or closed the store under the running one.
        EXPECT_EQ(first.store().getInt("lv_open5"), 1);
        first.store().setInt("lv_open6", 1);  // and the first copy goes on saving
    }
    // Once the first copy has ended the profile is free, with all it saved.
    const RunResult played = runGame(args);
    EXPECT_EQ(played.status, 0) << played.output;
    // Only level 1 is played, so this text cannot be the beginning of a longer number such as 10.
    EXPECT_NE(played.output.find("\"level\":1"), std::string::npos) << played.output;
    eng::SettingsStore store;
    // runGame has waited for the program to end, so nothing else holds the file; both marks must
    // also have outlived that run's own use of the profile.
    ASSERT_TRUE(store.open(saveDir / "profile.sqlite"));
    EXPECT_EQ(store.getInt("lv_open5"), 1);
    EXPECT_EQ(store.getInt("lv_open6"), 1);
}

TEST_F(BootNotices, HeadlessRunsAndScreenshotsWithoutResourcesFailWithTheReason) {
    if (std::getenv("ORCHARD_BIN") == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    const fs::path empty = root_ / "no-res";
    // The folder has the hd subfolder but no file in it, so an existing folder structure alone
    // must not pass for resources.
    fs::create_directories(empty / "hd");
    const std::string save = " --save-dir '" + (root_ / "save").string() + "'";
    for (const std::string& run :
         {"--headless --autoplay --level 2" + save,
          "--screenshot '" + (root_ / "s.png").string() + "' --screen game --level 2" + save}) {
        const RunResult result = runGame(run + " --res-dir '" + empty.string() + "'");
        EXPECT_EQ(result.status, 1) << run << "\n" << result.output;
        EXPECT_NE(result.output.find("pictures and sounds were not found"), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(empty.string() + " ($ORCHARD_RES)"), std::string::npos) << result.output;
    }
    // The failed screenshot run must not leave a picture behind, not even an empty file.
    EXPECT_FALSE(fs::exists(root_ / "s.png"));
}

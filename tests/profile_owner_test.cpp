// One copy of the game owns a profile: a second copy on the same profile is
// refused at once and says why, and the first copy's progress is untouched.
// Scratch profiles of runs that were killed are removed by the next run.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/file_lock.h"
#include "engine/core/scratch_folder.h"
#include "engine/core/settings_store.h"
#include "harness/headless_session.h"
#include "profile/zq_app.h"

namespace fs = std::filesystem;

namespace {

fs::path makeTemporaryFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

/// Runs `command`, giving its exit status and what it wrote on standard error.
int runCapturingErrors(const std::string& command, std::string& errors) {
    FILE* pipe = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) errors += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProfileOwnerTest, ASecondCopyOnOneProfileRefusesAndTheFirstKeepsItsProgress) {
    const char* program = std::getenv("ORCHARD_BIN");
    if (program == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    const fs::path dir = makeTemporaryFolder("orchard-owner-test");
    {
        harness::SessionOptions options;
        options.saveDir = dir;
        harness::HeadlessSession first(options);
        ASSERT_TRUE(first.booted());
        first.advanceFrames(2);
        first.profile().set(first.profile().g_n(), 321);

        std::string errors;
        const int status = runCapturingErrors(
            std::string(program) + " --headless --autoplay --level 2 --save-dir " + dir.string(), errors);
        EXPECT_NE(status, 0);
        EXPECT_NE(errors.find("already running with this profile"), std::string::npos) << errors;

        // The first copy plays on and saves as before.
        EXPECT_EQ(first.store().getInt("g_n"), 321);
        first.profile().set(first.profile().g_n(), 322);
    }
    eng::SettingsStore store;
    ASSERT_TRUE(store.open(dir / "profile.sqlite"));
    EXPECT_EQ(store.getInt("g_n"), 322);
    EXPECT_FALSE(store.setAside().has_value());
    store.close();
    fs::remove_all(dir);
}

TEST(ProfileOwnerTest, ScratchProfilesLeftByKilledRunsAreRemoved) {
    const fs::path tmp = makeTemporaryFolder("orchard-scratch-test");
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const fs::path parent = eng::ScratchFolder::parentPath(harness::kScratchParent);
    ASSERT_EQ(parent.parent_path(), tmp);
    fs::create_directories(parent / "session-abandoned");
    fs::permissions(parent, fs::perms::owner_all);
    { std::ofstream(parent / "session-abandoned" / ".in-use"); }
    fs::create_directories(parent / "session-busy");
    eng::FileLock busy;
    ASSERT_EQ(busy.tryTake(parent / "session-busy" / ".in-use"), eng::FileLock::Outcome::Taken);
    {
        harness::HeadlessSession session;
        ASSERT_TRUE(session.booted());
        EXPECT_EQ(session.saveDir().parent_path(), parent);
        EXPECT_FALSE(fs::exists(parent / "session-abandoned"));
        EXPECT_TRUE(fs::exists(parent / "session-busy"));
    }
    // A run that ends cleanly takes its own folder with it.
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
    ::unsetenv("TMPDIR");
    busy.release();
    fs::remove_all(tmp);
}

}  // namespace

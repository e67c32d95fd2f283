// Files made for the user (screenshots, records) are written whole beside
// their target and renamed over it only where a regular file (or nothing)
// stands: a link, a device, a pipe or a folder is left untouched, and a
// write that fails (a full disk, the file size limit) is told and leaves the
// old file as it was.

#include "engine/core/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "file_bytes.h"

namespace fs = std::filesystem;

namespace {

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orchard-output-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        writeBytes(dir_ / "victim", "another program's file");
    }
    void TearDown() override { fs::remove_all(dir_); }
    /// Only the target (and the victim) may be left: no half-written file beside them.
    [[nodiscard]] int filesLeft() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    static std::function<bool(std::FILE*)> writing(std::string text) {
        return [text](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); };
    }
    fs::path dir_;
};

TEST_F(OutputFileTest, OnlyNothingOrARegularFileIsReplacedAndNothingIsWrittenThroughALink) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool replaced;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, true},
        {"a regular file", [](const fs::path& p) { writeBytes(p, "old"); }, true},
        {"a link", [this](const fs::path& p) { fs::create_symlink(dir_ / "victim", p); }, false},
        {"a dangling link", [this](const fs::path& p) { fs::create_symlink(dir_ / "nowhere", p); }, false},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir_ / ("out-" + std::to_string(n++) + ".png");
        c.make(target);
        const auto type = fs::symlink_status(target).type();
        const std::string why = eng::replaceFile(target, writing("new picture"));
        EXPECT_EQ(why.empty(), c.replaced) << why;
        if (c.replaced) {
            EXPECT_EQ(readBytes(target), "new picture");
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::owner_read, fs::perms::owner_read);
        } else {
            EXPECT_EQ(fs::symlink_status(target).type(), type);
            EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        }
        EXPECT_EQ(readBytes(dir_ / "victim"), "another program's file");
        EXPECT_EQ(filesLeft(), n + 1);
    }
    EXPECT_FALSE(eng::replaceFile(dir_ / "no-folder" / "out.png", writing("x")).empty());
}

TEST_F(OutputFileTest, AWriteThatFailsIsToldAndTheOldFileStays) {
    const fs::path target = dir_ / "record.json";
    writeBytes(target, "the old record");
    // A writer that fails, and the file size limit (as `ulimit -f` sets it), in a child.
    EXPECT_FALSE(eng::replaceFile(target, [](std::FILE*) { return false; }).empty());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string why = eng::replaceFile(target, writing(std::string(100000, 'r')));
        ::_exit(why.find("too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the size limit is told as such";
    EXPECT_EQ(readBytes(target), "the old record");
    EXPECT_EQ(filesLeft(), 2);
}

// The screenshot command says so and fails where its file cannot be made.
TEST_F(OutputFileTest, AScreenshotThatCannotBeWrittenFailsWithAMessage) {
    const char* program = std::getenv("ORCHARD_BIN");
    if (program == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    fs::create_symlink(dir_ / "victim", dir_ / "shot.png");
    for (const std::string& target : {std::string("/dev/full"), (dir_ / "shot.png").string()}) {
        SCOPED_TRACE(target);
        const std::string command =
            std::string(program) + " --screenshot '" + target + "' --screen menu 2>&1 >/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
        const int status = ::pclose(pipe);
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_NE(said.find("cannot write " + target), std::string::npos) << said;
    }
    EXPECT_EQ(readBytes(dir_ / "victim"), "another program's file");
}

}  // namespace

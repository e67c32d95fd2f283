// What one step saves is committed together: the profile hooks the store's
// batch around each frame's logic and each input event the engine hands on.
// A program killed between two sets of one step keeps neither; one killed
// after the step keeps both.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/settings_store.h"
#include "engine/core/touch.h"
#include "profile/save_steps.h"

namespace fs = std::filesystem;

namespace {

/// Saves two keys when touched, as a purchase pays and delivers.
class TwoSetsOnTouch : public eng::TouchHandler {
  public:
    explicit TwoSetsOnTouch(std::function<void()> between) : between_(std::move(between)) {}
    bool onTouchBegan(const eng::Touch&) override {
        eng::SettingsStore::shared().setInt("g_n", 50);
        between_();
        eng::SettingsStore::shared().setInt("r0_o", 1);
        return true;
    }

  private:
    std::function<void()> between_;
};

class StepBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the six X in place, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "orchard-step-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    [[nodiscard]] fs::path file() const { return dir_ / "profile.sqlite"; }

    /// Runs `step` in a child on a store holding g_n = 10; true when the child was killed.
    bool inChild(const std::function<void()>& step) const {
        {
            // This store is gone before the fork, so the child does not inherit an open one from
            // its parent.
            eng::SettingsStore store;
            EXPECT_TRUE(store.open(file()));
            store.setInt("g_n", 10);
        }
        // The step runs in a process of its own: the kill ends the child alone, and the hooks,
        // store and director set up there do not touch the parent's.
        const pid_t child = ::fork();
        if (child == 0) {
            eng::SettingsStore::shared().open(file());
            profile::commitEachStepWhole();
            eng::Director& director = eng::Director::get();
            director.reset();
            director.setBackend(std::make_unique<eng::HeadlessBackend>());
            auto scene = eng::Scene::create();
            director.runWithScene(scene);
            // A step that returns is followed by _exit(), which runs no destructors or exit
            // handlers, so what is on disk then does not come from a tidy shutdown.
            step();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Any other ending, a crash by another signal included, counts as not killed.
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    fs::path dir_;
};

// SIGKILL cannot be caught, so no clean-up code in the child gets a chance to run.
const auto kKill = [] { ::raise(SIGKILL); };
const auto kNothing = [] {};

TEST_F(StepBatchTest, AKillBetweenTwoSetsOfOneStepKeepsNeither) {
    struct Case {
        const char* what;
        std::function<void()> step;
        bool killed;
        bool kept;
    };
    const auto scheduled = [](std::function<void()> between) {
        return [between] {
            // Looked up when the step runs, because the scene is made in the child.
            eng::Scene* scene = eng::Director::get().runningScene();
            scene->schedule(
                "save",
                [between] {
                    eng::SettingsStore::shared().setInt("g_n", 50);
                    between();
                    eng::SettingsStore::shared().setInt("r0_o", 1);
                },
                0.03f);
            // One frame of 0.05 s passes the 0.03 s interval once, so the save runs inside that
            // frame's step.
            eng::Director::get().mainLoop(0.05f);
        };
    };
    const auto touched = [](std::function<void()> between) {
        return [between] {
            TwoSetsOnTouch handler(between);
            // The handler lives on the stack and is registered by address, so it must be removed
            // before the closure returns.
            eng::Director::get().touches().add(&handler, 0, true);
            eng::Touch t;
            eng::Director::get().touches().touchBegan(t);
            eng::Director::get().touches().remove(&handler);
        };
    };
    const Case cases[] = {
        {"a scheduled step killed between its sets", scheduled(kKill), true, false},
        {"a scheduled step that ended", scheduled(kNothing), false, true},
        {"a touch killed between its sets", touched(kKill), true, false},
        {"a touch that ended", touched(kNothing), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inChild(c.step), c.killed);
        eng::SettingsStore store;
        ASSERT_TRUE(store.open(file()));
        // The two keys must agree: 50 with r0_o, or 10 without it. A 50 without r0_o would be half
        // a step.
        EXPECT_EQ(store.getInt("g_n"), c.kept ? 50 : 10);
        EXPECT_EQ(store.has("r0_o"), c.kept);
        store.close();
        // A completed case leaves r0_o behind, which would make the next killed case look kept, so
        // each starts from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

}  // namespace

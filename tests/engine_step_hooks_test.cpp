// The engine's steps: every input event it hands on and every frame's logic
// runs the hooks the layers above added, begins in order before the step's
// own work and ends in reverse after it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/step_hooks.h"
#include "engine/core/touch.h"

namespace {

// One list for the handler, the hooks and the scheduled step, so a test can compare the order of
// all three at once. The static lasts for the whole program, hence the clears in SetUp.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public eng::TouchHandler, public eng::KeyHandler {
  public:
    bool onTouchBegan(const eng::Touch&) override { return note(); }
    void onTouchMoved(const eng::Touch&) override { note(); }
    void onTouchEnded(const eng::Touch&) override { note(); }
    void onTouchCancelled(const eng::Touch&) override { note(); }
    void keyBackClicked() override { note(); }
    void keyMenuClicked() override { note(); }

  private:
    static bool note() {
        journal().push_back("handled");
        return true;
    }
};

class StepHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal().clear();
        eng::Director& director = eng::Director::get();
        director.reset();
        director.setBackend(std::make_unique<eng::HeadlessBackend>());
        scene_ = eng::Scene::create();
        director.runWithScene(scene_);
        director.mainLoop(0.0f);  // the scene enters
        director.touches().add(&recorder_, 0, true);
        director.keys().add(&recorder_);
        journal().clear();
    }
    void TearDown() override {
        // The shared hooks outlive the fixture, so one left here would run in the next test. A
        // test may already have removed an id in added_, so remove() must put up with one that is
        // gone.
        for (eng::StepHooks::Id id : added_) eng::StepHooks::shared().remove(id);
        eng::Director& director = eng::Director::get();
        // recorder_ is registered by address and dies with the fixture, so it is taken out first.
        director.touches().remove(&recorder_);
        director.keys().remove(&recorder_);
        director.reset();
    }
    /// Adds a hook that writes "begin NAME" and "end NAME"; removed after the test.
    eng::StepHooks::Id addHook(const std::string& name, std::function<void()> alsoOnBegin = {}) {
        const auto id = eng::StepHooks::shared().add({[name, alsoOnBegin] {
                                                          journal().push_back("begin " + name);
                                                          // The default argument is empty, and calling an
                                                          // empty std::function throws.
                                                          if (alsoOnBegin) alsoOnBegin();
                                                      },
                                                      [name] { journal().push_back("end " + name); }});
        added_.push_back(id);
        return id;
    }

    std::shared_ptr<eng::Scene> scene_;
    Recorder recorder_;
    std::vector<eng::StepHooks::Id> added_;
};

TEST_F(StepHooksTest, EveryInputEventAndFrameIsOneStepInsideTheHooks) {
    struct Case {
        const char* what;
        bool touchHeld;  ///< the touch began before the step
        std::function<void()> step;
    };
    eng::Director& director = eng::Director::get();
    const eng::Touch touch;
    const Case cases[] = {
        {"a touch beginning", false, [&] { director.touches().touchBegan(touch); }},
        {"a touch moving", true, [&] { director.touches().touchMoved(touch); }},
        {"a touch ending", true, [&] { director.touches().touchEnded(touch); }},
        {"a touch cancelled", true, [&] { director.touches().touchCancelled(touch); }},
        {"the Back key", false, [&] { director.keys().back(); }},
        {"the Menu key", false, [&] { director.keys().menu(); }},
        {"a frame's logic", false, [&] { director.mainLoop(0.05f); }},
    };
    // The 0.03 s interval falls due in the one case that runs a frame, of 0.05 s. The input cases
    // run no frame, so this adds no second line to theirs.
    scene_->schedule(
        "step", [] { journal().push_back("handled"); }, 0.03f);
    // Two hooks are the fewest that can show the order: begins as added, ends in reverse.
    addHook("outer");
    addHook("inner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director.touches().touchEnded(touch);  // no touch left claimed from the case before
        if (c.touchHeld) director.touches().touchBegan(touch);
        // The touches that prepare a case are steps themselves and write to the journal, so it is
        // emptied just before the step under test.
        journal().clear();
        c.step();
        const std::vector<std::string> expected = {"begin outer", "begin inner", "handled", "end inner",
                                                   "end outer"};
        EXPECT_EQ(journal(), expected);
    }
}

TEST_F(StepHooksTest, APausedFrameIsNoStepAndARemovedHookRunsNoMore) {
    eng::Director& director = eng::Director::get();
    const eng::StepHooks::Id id = addHook("a");
    director.pause();
    director.mainLoop(0.05f);
    // The hook was in place, so an empty journal shows that the paused frame ran neither its begin
    // nor its end.
    EXPECT_TRUE(journal().empty());
    director.resume();
    eng::StepHooks::shared().remove(id);
    director.keys().back();
    EXPECT_EQ(journal(), std::vector<std::string>{"handled"});
}

TEST_F(StepHooksTest, AStepEndsWhatItBeganWhateverTheHooksDoMeanwhile) {
    eng::StepHooks& hooks = eng::StepHooks::shared();
    // Captured by reference and read when a step begins, by which time the id of the second hook
    // has been stored.
    eng::StepHooks::Id second = 0;
    // The first hook removes the second and adds a third while the step begins.
    addHook("first", [&] {
        hooks.remove(second);
        added_.push_back(hooks.add(
            {[] { journal().push_back("begin third"); }, [] { journal().push_back("end third"); }}));
    });
    second = addHook("second");
    {
        // The constructor runs the begins and the destructor the ends, so the block must close
        // before the journal is compared. The step keeps to the hooks present when it started: the
        // second, removed meanwhile, still begins and ends, and the third waits for the next step.
        const eng::StepHooks::Scope step;
        journal().push_back("work");
    }
    const std::vector<std::string> expected = {"begin first", "begin second", "work", "end second",
                                               "end first"};
    EXPECT_EQ(journal(), expected);

    // A step within a step is one of its own.
    journal().clear();
    // Left in place, the first hook would add another third at each begin. The second is gone
    // already, so the third is now alone.
    hooks.remove(added_.front());
    {
        const eng::StepHooks::Scope outer;
        // Goes before `outer`, in reverse order of making. Each scope runs the third hook in full,
        // so it begins twice before it ends.
        const eng::StepHooks::Scope inner;
    }
    const std::vector<std::string> nested = {"begin third", "begin third", "end third", "end third"};
    EXPECT_EQ(journal(), nested);
}

}  // namespace

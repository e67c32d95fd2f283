// The window loop sleeps until something is due: actions tell when they next
// change their node, call out or end, and a loop stepped by exactly those
// waits sees every change when a loop stepped every millisecond sees it.
// The time it sleeps counts in full; a stall past it does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/frame_clock.h"
#include "engine/core/actions.h"
#include "engine/core/animation.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "play/zq_game.h"
#include "support/game_test.h"

namespace {

namespace act = eng::act;

eng::Director& director() {
    return eng::Director::get();
}

constexpr double kFrame = 1.0 / 60.0;

/// One engine frame of a loop that sleeps until the director is due (`frame`
/// while something changes every frame), at most `limit` seconds.
double sleepUntilDue(double limit, double frame) {
    const double due = director().secondsUntilDue();
    const double dt = std::min(due > 0.0 ? due : frame, limit);
    director().mainLoop(static_cast<float>(dt));
    return dt;
}

class SleepingLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        for (int i = 0; i < 6; ++i) {
            frames_.push_back(std::make_shared<eng::SpriteFrame>(
                eng::SpriteFrame{nullptr, {0, 0, 10, 10}, "f" + std::to_string(i)}));
        }
    }
    void TearDown() override { director().reset(); }

    /// Frames f{first}… of the shared set, `delay` seconds each.
    eng::AnimationPtr animation(int first, int count, float delay) const {
        return std::make_shared<eng::Animation>(
            std::vector<eng::SpriteFramePtr>(frames_.begin() + first, frames_.begin() + first + count),
            delay);
    }

    /// A scene whose sprite shows f0 and runs `make`'s action, after its first picture.
    eng::Sprite& stage(const std::function<eng::ActionPtr()>& make) {
        auto scene = eng::Scene::create();
        auto sprite = std::make_shared<eng::Sprite>();
        sprite->setDisplayFrame(frames_[0]);
        eng::Sprite& raw = *scene->addChild(sprite);
        director().runWithScene(scene);
        raw.runAction(make());
        director().mainLoop(0.0f);  // the first picture
        return raw;
    }

    eng::ActionPtr note(const char* what) {
        return act::callFunc([this, what] { calls_ += what; });
    }

    /// What the sprite shows and what was called, each time it changed, with the engine time.
    struct Change {
        double at;
        std::string state;
    };
    /// Runs `make`'s action for `seconds`, woken every millisecond or asleep until due
    /// (a millisecond while something changes every frame, so both see the same frames).
    std::vector<Change> run(const std::function<eng::ActionPtr()>& make, bool sleeping, double seconds,
                            int* wakes) {
        constexpr double kTick = 0.001;
        director().reset();
        calls_.clear();
        const eng::Sprite& sprite = stage(make);
        const auto stateNow = [&sprite, this] {
            // Where it shows, rounded to the pixels drawn.
            const eng::Vec2 at =
                director().windowToOutput(sprite.parent()->nodeToWorld().apply(sprite.position()));
            return (sprite.displayFrame() ? sprite.displayFrame()->name : "-") + "|" + calls_ + "|" +
                   std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y));
        };
        std::string last = stateNow();
        std::vector<Change> changes{{0.0, last}};
        *wakes = 0;
        for (double t = 0.0; t < seconds - 1e-9; ++*wakes) {
            if (sleeping) {
                t += sleepUntilDue(seconds - t, kTick);
            } else {
                director().mainLoop(static_cast<float>(kTick));
                t += kTick;
            }
            std::string state = stateNow();
            if (state != last) changes.push_back({director().engineTime(), state});
            last = std::move(state);
        }
        return changes;
    }

    std::vector<eng::SpriteFramePtr> frames_;
    std::string calls_;
};

TEST_F(SleepingLoop, EachActionTellsWhenItNextChangesSomething) {
    struct Case {
        const char* name;
        std::function<eng::ActionPtr()> make;
        double firstDue;           ///< what the director answers once the action has started
        bool stillBetween = true;  ///< nothing changes between the changes recorded
        int partEnds = 0;          ///< wakes where a part ends unseen, a pixel's fraction from its end
    };
    const std::vector<Case> cases = {
        {"frames of 0.1 s: the second frame is due",
         [this] { return act::repeatForever(act::animate(animation(0, 4, 0.1f))); }, 0.1},
        {"a shine, its last frame held, then a second's rest",
         [this] {
             return act::repeatForever(act::seq(act::animate(animation(0, 6, 0.1f)),
                                                act::animate(animation(0, 1, 0.1f)), act::delay(1.0f)));
         },
         0.1},
        {"a single frame repeated: nothing is ever due",
         [this] { return act::repeatForever(act::animate(animation(0, 1, 0.5f))); }, 1e9},
        {"frames of their own: the first goes up with the first picture",
         [this] { return act::repeatForever(act::animate(animation(2, 2, 0.25f))); }, 0.25},
        {"a delay, then a call-back", [this] { return act::seq(act::delay(0.7f), note("a")); }, 0.7},
        {"call-backs three times a quarter apart",
         [this] { return act::repeat(act::seq(act::delay(0.25f), note("b")), 3); }, 0.25},
        {"a delay alone: its end is due, for whoever asks whether it still runs",
         [] { return act::delay(0.4f); }, 0.4},
        {"frames and a call-back side by side",
         [this] {
             return act::together(act::repeatForever(act::animate(animation(0, 2, 0.3f))),
                                  act::seq(act::delay(0.2f), note("c")));
         },
         0.2},
        {"a call-back puts up another frame, which the rest frame's next round undoes",
         [this] {
             return act::together(act::repeatForever(act::animate(animation(0, 1, 0.5f))),
                                  act::seq(act::delay(0.3f), act::callFuncN([this](eng::Node* n) {
                                               dynamic_cast<eng::Sprite*>(n)->setDisplayFrame(frames_[5]);
                                           })));
         },
         0.3},
        {"a move of ten pixels a second: its place steps every tenth of a second, the first at half a pixel",
         [] {
             return act::moveBy(1.0f, {10, 0});
         },
         0.05},
        {"a bob of four pixels up and down, half a second each way",
         [] {
             return act::repeatForever(act::seq(act::moveBy(0.5f, {0, 4}), act::moveBy(0.5f, {0, -4})));
         },
         0.0625, true, 6},
        {"a slanted move, the sooner of its two axes",
         [] {
             return act::moveBy(2.0f, {3, -20});
         },
         0.05},
        {"a move of less than half a pixel shows no change: only its end is due",
         [] {
             return act::moveBy(1.0f, {0.4f, 0});
         },
         1.0},
        {"a fade after a wait", [] { return act::seq(act::delay(0.35f), act::fadeOut(0.2f)); }, 0.35, false},
    };
    for (const Case& c : cases) {
        director().reset();
        calls_.clear();
        stage(c.make);
        const double due = director().secondsUntilDue();
        if (c.firstDue >= 1e9) {
            EXPECT_GT(due, 1000.0) << c.name;
        } else {
            EXPECT_NEAR(due, c.firstDue, 1e-4) << c.name;
        }

        // Slept through, the loop sees the same changes at the same times as one woken every millisecond.
        int fineWakes = 0;
        int sleepingWakes = 0;
        const std::vector<Change> fine = run(c.make, false, 3.0, &fineWakes);
        const std::vector<Change> slept = run(c.make, true, 3.0, &sleepingWakes);
        ASSERT_EQ(slept.size(), fine.size()) << c.name;
        for (std::size_t i = 0; i < fine.size(); ++i) {
            EXPECT_EQ(slept[i].state, fine[i].state) << c.name << ", change " << i;
            EXPECT_NEAR(slept[i].at, fine[i].at, 0.0011)
                << c.name << ", change " << i << ": " << fine[i].state;
        }
        if (c.stillBetween) {
            // Every wake of a loop that only waits for what is due finds something done.
            EXPECT_LE(sleepingWakes, static_cast<int>(fine.size()) + 3 + c.partEnds) << c.name;
        }
    }
}

TEST_F(SleepingLoop, ACallBackAfterADelayRunsWhenTheLoopWakesAtTheReportedTime) {
    double calledAt = -1.0;
    stage([&calledAt] {
        return act::seq(act::delay(0.75f),
                        act::callFunc([&calledAt] { calledAt = director().engineTime(); }));
    });
    director().mainLoop(0.1f);
    const double due = director().secondsUntilDue();
    EXPECT_NEAR(due, 0.65, 1e-6);
    director().mainLoop(static_cast<float>(due - 0.001));
    EXPECT_LT(calledAt, 0.0) << "a millisecond early";
    EXPECT_NEAR(director().secondsUntilDue(), 0.001, 1e-5);
    director().mainLoop(static_cast<float>(director().secondsUntilDue()));
    EXPECT_NEAR(calledAt, 0.75, 1e-6);
    EXPECT_GT(director().secondsUntilDue(), 1000.0) << "all done";
}

/// The x and y a recorded state shows, rounded to the pixels drawn.
std::pair<long, long> placeIn(const std::string& state) {
    const std::size_t comma = state.rfind(',');
    const std::size_t bar = state.rfind('|', comma);
    return {std::stol(state.substr(bar + 1, comma - bar - 1)), std::stol(state.substr(comma + 1))};
}

TEST_F(SleepingLoop, ASlowMoveIsShownTwoPixelsAtATimeWhereItReallyIs) {
    struct Case {
        const char* name;
        std::function<eng::ActionPtr()> make;
        double seconds;
        long largestStep;  ///< pixels between two pictures, along either axis
        int mostWakes;     ///< the pictures, the first and the last wake of the run
    };
    const std::vector<Case> cases = {
        {"ten pixels a second: a pixel at a time",
         [] {
             return act::moveBy(2.0f, {20, 0});
         },
         2.0, 1, 22},
        {"the map's arrow, ten pixels up and down in a second: two at a time, ten times a second",
         [] {
             return act::repeatForever(act::seq(act::moveBy(0.5f, {0, 10}), act::moveBy(0.5f, {0, -10})));
         },
         3.0, 2, 32},
        {"twenty-four pixels a second: two at a time",
         [] {
             return act::moveBy(2.0f, {0, -48});
         },
         2.0, 2, 26},
        {"forty pixels a second: too fast for steps of two",
         [] {
             return act::moveBy(1.0f, {40, 0});
         },
         1.0, 1, 42},
        {"seven pixels at twenty a second: the odd last one shows at the end",
         [] {
             return act::moveBy(0.35f, {7, 0});
         },
         1.0, 2, 6},
    };
    for (const Case& c : cases) {
        int fineWakes = 0;
        int wakes = 0;
        const std::vector<Change> fine = run(c.make, false, c.seconds, &fineWakes);
        const std::vector<Change> slept = run(c.make, true, c.seconds, &wakes);
        EXPECT_LE(wakes, c.mostWakes) << c.name;
        // Each picture shows the move where a loop woken every millisecond finds it then.
        for (std::size_t i = 1; i < slept.size(); ++i) {
            std::size_t j = 0;
            while (j + 1 < fine.size() && fine[j + 1].at <= slept[i].at + 0.0011) ++j;
            EXPECT_EQ(slept[i].state, fine[j].state) << c.name << " at " << slept[i].at;
            const auto [x0, y0] = placeIn(slept[i - 1].state);
            const auto [x1, y1] = placeIn(slept[i].state);
            EXPECT_LE(std::max(std::labs(x1 - x0), std::labs(y1 - y0)), c.largestStep)
                << c.name << " at " << slept[i].at;
        }
        EXPECT_EQ(slept.back().state, fine.back().state) << c.name << ": where it ends";
    }
}

TEST_F(SleepingLoop, StepsOfTwoMovesWithinAFrameOfEachOtherAreDrawnInOneWake) {
    struct Case {
        const char* name;
        float firstX, secondX;  ///< both move ten pixels a second to the right
        float scheduledStep;    ///< a step of the screen's, 0 for none
        double due;
    };
    const Case cases[] = {
        {"the first steps at 0.04 s, the second 10 ms later: one wake for both", 0.1f, 0.0f, 0.0f, 0.05},
        {"20 ms apart: a frame each", 0.0f, -0.2f, 0.0f, 0.05},
        {"a scheduled step between them is never put off", 0.1f, 0.0f, 0.045f, 0.045},
    };
    for (const Case& c : cases) {
        director().reset();
        auto scene = eng::Scene::create();
        for (const float x : {c.firstX, c.secondX}) {
            auto sprite = std::make_shared<eng::Sprite>();
            sprite->setDisplayFrame(frames_[0]);
            sprite->setPosition(x, 100.0f);
            scene->addChild(sprite)->runAction(act::moveBy(5.0f, {50, 0}));
        }
        if (c.scheduledStep > 0.0f)
            scene->schedule(
                "step", [] {}, c.scheduledStep);
        director().runWithScene(scene);
        director().mainLoop(0.0f);
        EXPECT_NEAR(director().secondsUntilDue(), c.due, 1e-4) << c.name;
    }
}

TEST(FrameClock, ASleepCountsInFullAndAStallBeyondItAtMostAQuarterSecond) {
    struct Case {
        const char* name;
        double elapsed, planned, expected;
    };
    const Case cases[] = {
        {"a frame at the frame rate", 1.0 / 60.0, 1.0 / 60.0, 1.0 / 60.0},
        {"woken early by an input", 0.1, 0.5, 0.1},
        {"the longest sleep, woken a little late", 0.503, 0.5, 0.503},
        {"a sleep to the next step", 0.03, 0.03, 0.03},
        {"a window dragged for three seconds", 3.0, 1.0 / 60.0, 1.0 / 60.0 + 0.25},
        {"a dialog held open during a long sleep", 10.0, 0.5, 0.75},
        {"a clock that went backwards", -0.2, 1.0 / 60.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::frameSeconds(c.elapsed, c.planned), c.expected, 1e-12) << c.name;
}

/// Every sprite of the screen: where it is, what it shows, whether it shows.
std::string picture(const eng::Node& node) {
    std::ostringstream out;
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
        out << (sprite->displayFrame() ? sprite->displayFrame()->name : "-")
            << (node.isVisible() ? "" : " hidden") << " @" << std::lround(node.position().x) << ","
            << std::lround(node.position().y) << "\n";
    }
    for (const auto& child : node.children()) out << picture(*child);
    return out.str();
}

class SleepingPlay : public GameTest {
  protected:
    struct Rest {
        std::string picture;  ///< the clock and every sprite at the end
        int wakes = 0;
        int longWaits = 0;  ///< wakes after which the loop may sleep longer than a frame
        std::uint64_t framesDrawn = 0;
    };
    /// Level 5 at rest for `seconds` more, the loop stepped every frame or asleep until due.
    Rest playAtRest(double seconds, bool sleeping) {
        session().startLevel(5);
        session().advanceSeconds(3.0);
        EXPECT_TRUE(session().game()->isAtRest());
        Rest rest;
        const std::uint64_t drawnBefore = director().framesDrawn();
        for (double t = 0.0; t < seconds - 1e-9; ++rest.wakes) {
            if (sleeping) {
                t += sleepUntilDue(seconds - t, kFrame);
            } else {
                session().advanceFrames(1);
                t += kFrame;
            }
            if (director().secondsUntilDue() > kFrame + 1e-6) ++rest.longWaits;
        }
        rest.framesDrawn = director().framesDrawn() - drawnBefore;
        const ZQ_Game& game = *session().game();
        rest.picture = "time " + std::to_string(game.timeLeft()) + "." + std::to_string(game.timeTick()) +
                       "\n" + picture(*director().runningScene());
        return rest;
    }
};

TEST_F(SleepingPlay, ThePlayAtRestSleepsBetweenItsStepsAndEndsUpAsIfWokenEveryFrame) {
    const Rest everyFrame = playAtRest(4.0, false);
    harness::SessionOptions again;
    again.saveDir = saveFolder() / "again";  // the same first play, not one after it
    std::filesystem::create_directories(again.saveDir);
    restart(again);
    const Rest slept = playAtRest(4.0, true);
    EXPECT_EQ(slept.picture, everyFrame.picture);
    // The loop wakes for the play's 0.03 s steps and for pictures, never for nothing.
    EXPECT_LE(slept.wakes, static_cast<int>(4.0 / ZQ_Game::kStepInterval) + slept.framesDrawn + 2);
    EXPECT_GT(slept.longWaits, slept.wakes * 3 / 4) << "most waits are longer than a frame";
}

}  // namespace

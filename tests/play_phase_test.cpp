// The one phase of play and the one busy test: a clear walks the phases in
// order, and while the board is busy every way in — a tap, a skill, the
// pause button, a shake — waits, and all of them are taken again at rest.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "support/play_probe.h"

namespace {

using Phase = ZQ_Board::Phase;

class PlayPhaseTest : public BoardTest {
  protected:
    /// A group of four holding a bomb whose blast reaches a fire: a check,
    /// a chain, a special made, falls and refills.
    void arrangeChain() {
        arrange({{cell(2, 3), "3b"},
                 {cell(3, 3), "3"},
                 {cell(4, 3), "3"},
                 {cell(5, 3), "3"},
                 {cell(1, 4), "1f"},
                 // A trio on the bottom row, out of the clear's way, for the probing taps.
                 {cell(0, 0), "3"},
                 {cell(1, 0), "3"},
                 {cell(2, 0), "3"}});
    }
};

TEST_F(PlayPhaseTest, AClearWalksThePhasesInTheirOrder) {
    startLevel(2);
    EXPECT_EQ(game().phase(), Phase::AtRest);
    arrangeChain();
    tap(3, 3);
    const std::vector<Phase> order{Phase::Clearing, Phase::Chain,     Phase::Fitting,     Phase::Dealing,
                                   Phase::Falling,  Phase::Refilling, Phase::Reshuffling, Phase::AtRest};
    std::vector<Phase> seen;
    for (int step = 0; step < 300 && (seen.empty() || seen.back() != Phase::AtRest); ++step) {
        const Phase now = game().phase();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        EXPECT_EQ(game().busy(), now != Phase::AtRest);
        EXPECT_EQ(game().isAtRest(), now == Phase::AtRest);
        session().advanceSteps(1);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Phase::AtRest);
    for (Phase needed : {Phase::Clearing, Phase::Chain, Phase::Fitting, Phase::Falling})
        EXPECT_NE(std::find(seen.begin(), seen.end(), needed), seen.end()) << static_cast<int>(needed);
    // Never back to an earlier phase.
    int last = -1;
    for (Phase p : seen) {
        const int at = static_cast<int>(std::find(order.begin(), order.end(), p) - order.begin());
        ASSERT_LT(at, static_cast<int>(order.size())) << "an unexpected phase " << static_cast<int>(p);
        EXPECT_GE(at, last);
        last = at;
    }
}

TEST_F(PlayPhaseTest, EveryWayInWaitsWhileTheBoardIsBusyAndIsTakenAtRest) {
    struct Probe {
        const char* name;
        /// Tries the way in; true when the game took it.
        std::function<bool()> tryIt;
    };
    const Probe probes[] = {
        {"a tap",
         [this] {
             const int before = logCount("touch link_num = 3");
             tap(1, 0);
             return logCount("touch link_num = 3") > before;
         }},
        {"the lightning",
         [this] {
             game().setUp({.magic = 30});
             (void)session().pressButton(ZQ_Game::kSkillReadyTag);
             return game().collectedMagic() < 30;
         }},
        {"the pause button",
         [this] {
             (void)session().pressButton(ZQ_Game::kPauseButtonTag);
             const bool taken = game().isPause();
             // A press on a busy board opens the panel once it rests; here only "not now" counts.
             PlayProbe::forgetPauseRequest(game());
             return taken;
         }},
        {"a shake",
         [this] {
             game().setUp({.magic = 20});
             session().setAccelerometerX(25.0f);
             game().makeAccelerate();
             session().setAccelerometerX(0.0f);
             return game().collectedMagic() < 20;
         }},
    };
    // A tap's clear, and a lightning's, which clears its struck pieces without `isBusy`.
    const std::function<void()> starts[] = {
        [this] { tap(3, 3); },
        [this] {
            game().setUp({.magic = 30});
            ASSERT_TRUE(session().pressButton(ZQ_Game::kSkillReadyTag));
        },
    };
    for (const auto& start : starts)
        for (const Probe& probe : probes) {
            SCOPED_TRACE(probe.name);
            profile().set(profile().r0_o(), true);
            profile().set(profile().m_v(), 150);
            startLevel(2);
            arrangeChain();
            start();
            int busySteps = 0;
            for (int step = 0; step < 300 && game().busy(); ++step) {
                ASSERT_FALSE(probe.tryIt())
                    << "taken at step " << step << " in phase " << static_cast<int>(game().phase());
                ++busySteps;
                session().advanceSteps(1);
            }
            EXPECT_GT(busySteps, 10);
            ASSERT_TRUE(stepUntilRest());
            EXPECT_TRUE(probe.tryIt()) << "refused at rest";
            // The next probe starts on a fresh play.
            session().advanceSeconds(2.0);
            if (game().isPause()) game().game_resume(nullptr);
        }
}

}  // namespace

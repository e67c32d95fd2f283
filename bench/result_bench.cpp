// The end of a level on the real play screen, in the worst case a player can
// meet: every achievement already unlocked, so each of the 24 make_cj calls
// writes all 24 flags again, and a first win, so the rewards, the next level,
// the best score, the played flag and the star record are written too.

#include <benchmark/benchmark.h>

#include <string>

#include "harness/headless_session.h"
#include "harness/profile_setup.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "support/play_probe.h"

namespace {

constexpr int kLevel = 2;

/// A session on level 2 with every achievement unlocked and the board at rest.
struct LevelEndBench {
    harness::HeadlessSession session;
    ZQ_Game* game = nullptr;

    LevelEndBench() {
        ZQ_App& app = session.profile();
        harness::markLessonsDone(app);
        harness::setEach(app, app.cj_open(), 1);
        session.startLevel(kLevel);
        game = session.game();
        for (int i = 0; i < 2000 && game != nullptr && !game->isAtRest(); ++i) session.advanceSteps(1);
    }

    /// Time is up with a three-star score on a level never won before.
    void armLevelEnd() {
        ZQ_App& app = session.profile();
        app.levelScore = 900;
        app.set(app.lv_play()[kLevel - 1], 0);
        app.set(app.lv_star()[kLevel - 1], 0);
        app.set(app.p_b_n()[kLevel - 1], 0);
        PlayProbe::rewindToResultDue(*game);
    }
};

void BM_ResultComputation(benchmark::State& state) {
    LevelEndBench bench;
    if (bench.game == nullptr || !bench.game->isAtRest()) {
        state.SkipWithError("level did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.armLevelEnd();
        state.ResumeTiming();
        bench.game->computeResult();
        benchmark::DoNotOptimize(bench.game->newCjNum());
    }
    state.counters["flag_writes"] = 24.0 * bench.session.profile().cjOpenCount;
}

void BM_WholeLevelEnd(benchmark::State& state) {
    LevelEndBench bench;
    if (bench.game == nullptr || !bench.game->isAtRest()) {
        state.SkipWithError("level did not open");
        return;
    }
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.armLevelEnd();
        state.ResumeTiming();
        // From the result computation to the stars: the panel's slide is 0.1 s of engine time.
        while (bench.game->gameState() < 8) {
            bench.session.advanceSteps(1);
            ++steps;
        }
    }
    state.counters["loop_steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_ResultComputation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLevelEnd)->Unit(benchmark::kMillisecond);

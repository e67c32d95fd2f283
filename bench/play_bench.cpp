// The play loop's cost: one step while a chain goes off and one step at rest
// (each inside a frame's batch, as the director runs them: their saves are
// committed once at the frame's end), the slowest whole frame of a chain with
// that commit, and a whole 60-second level played by the built-in player, headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <regex>
#include <sstream>

#include "board/zq_sp.h"
#include "engine/core/settings_store.h"
#include "harness/autoplay.h"
#include "harness/headless_session.h"
#include "harness/profile_setup.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A level-2 play at rest, every tutorial done, the clock far from its end.
/// Every special going off saves its counter at once; with `memoryStore` the
/// store keeps values in memory, so the step's own work shows apart from the
/// file write.
struct Play {
    harness::HeadlessSession session;
    ZQ_Game* game = nullptr;

    explicit Play(bool memoryStore = false) {
        if (memoryStore) eng::SettingsStore::shared().close();
        harness::markLessonsDone(session.profile());
        session.startLevel(2);
        game = session.game();
        rest();
    }
    /// Back at rest, out of any combo row, so that no run slips into super mode.
    void rest() {
        const auto inCombo = [this] { return game->combo().comboCount > 0 || game->combo().isSuper; };
        for (int i = 0; i < 2000 && (!game->isAtRest() || inCombo()); ++i) session.advanceSteps(1);
        game->setUp({.timeLeft = 100000});
    }
};

/// A board whose tapped group holds a cross that reaches a fire and bombs,
/// which queue their own chain: a busy check and busy phases.
ZQ_Game::Arrangement chainBoard() {
    ZQ_Game::Arrangement a;
    for (int c = 0; c < 49; ++c) a.kinds[c] = (c % 7 + c / 7) % 3;
    const auto set = [&](int col, int row, int kind, int special) {
        a.kinds[row * 7 + col] = kind;
        a.specials[row * 7 + col] = special;
    };
    set(3, 3, 3, 3);  // the group: a cross and two fruits
    set(3, 4, 3, 0);
    set(2, 4, 3, 0);
    set(0, 3, 1, 2);  // reached by the cross: a fire, and bombs that blast each other
    set(3, 0, 1, 1);
    set(6, 3, 0, 1);
    set(3, 6, 2, 1);
    set(1, 1, 0, 1);
    set(5, 5, 2, 1);
    return a;
}

void BM_StepDuringChain(benchmark::State& state) {
    Play play(state.range(0) == 1);
    std::int64_t steps = 0;
    for (auto _ : state) {
        play.game->arrangeBoard(chainBoard());
        play.session.tapCell(30);  // (2,4)
        // Time every step from the check to the chain's end, engine work between steps untimed.
        double spent = 0;
        int timed = 0;
        while (play.game->isChecking() || play.game->inEffects()) {
            if (play.game->isChecking()) {
                play.session.advanceSteps(1);
                continue;
            }
            // As in a frame: the step's saves wait for the frame's one commit (timed apart below).
            const eng::SettingsStore::Batch frame;
            const auto start = Clock::now();
            play.game->updateGame();
            spent += std::chrono::duration<double>(Clock::now() - start).count();
            ++timed;
            play.session.advanceFrames(1);
        }
        state.SetIterationTime(timed > 0 ? spent / timed : 0.0);
        steps += timed;
        play.rest();
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_StepDuringChain)
    ->ArgName("memory_store")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// The busiest whole frame of a chain: its play steps, actions and drawing,
/// and the store's commit of everything the frame saved, which comes at the
/// frame's end. Each iteration's time is the slowest frame of one chain.
void BM_WorstFrameOfAChain(benchmark::State& state) {
    Play play(state.range(0) == 1);
    for (auto _ : state) {
        play.game->arrangeBoard(chainBoard());
        play.session.tapCell(30);  // (2,4)
        double worst = 0;
        while (play.game->isChecking() || play.game->inEffects()) {
            const auto start = Clock::now();
            play.session.advanceFrames(1);
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.SetIterationTime(worst);
        play.rest();
    }
}
BENCHMARK(BM_WorstFrameOfAChain)
    ->ArgName("memory_store")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_CheckStepWithSweeps(benchmark::State& state) {
    Play play(state.range(0) == 1);
    for (auto _ : state) {
        play.game->arrangeBoard(chainBoard());
        play.session.tapCell(30);
        // Up to the step whose check sets the group's cross off.
        for (int i = 0; i < 20 && play.game->isChecking(); ++i) {
            bool ready = true;
            for (int c = 0; c < 49; ++c) {
                const ZQ_Sp* p = play.game->pieceAt(c);
                if (p != nullptr && p->linkMark >= 2 && !p->isCleared) ready = false;
            }
            if (ready) break;
            play.session.advanceSteps(1);
        }
        {
            const eng::SettingsStore::Batch frame;
            const auto start = Clock::now();
            play.game->updateGame();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
        play.rest();
    }
}
BENCHMARK(BM_CheckStepWithSweeps)
    ->ArgName("memory_store")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_StepAtRest(benchmark::State& state) {
    Play play;
    for (auto _ : state) play.game->updateGame();
}
BENCHMARK(BM_StepAtRest)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelByTheBuiltInPlayer(benchmark::State& state) {
    static const std::regex steps(R"("steps":(\d+))");
    long seed = 1;
    double totalSteps = 0;
    for (auto _ : state) {
        harness::AutoplayOptions options;
        options.level = 8;  // 60 seconds, formation tiles, a random deal
        options.seed = seed++;
        options.tutorialDone = true;
        std::ostringstream out;
        std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
        const int status = harness::runAutoplay(options);
        std::cout.rdbuf(saved);
        std::smatch m;
        const std::string line = out.str();
        if (status != 0 || !std::regex_search(line, m, steps)) {
            state.SkipWithError("the level did not reach its result");
            break;
        }
        totalSteps += std::stod(m[1]);
    }
    state.counters["steps_per_s"] = benchmark::Counter(totalSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelByTheBuiltInPlayer)->Unit(benchmark::kMillisecond);

}  // namespace

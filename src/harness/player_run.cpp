/*
 * Plays one level from set-up to outcome. The recorder, if a file is named, is attached before the
 * level opens; then each round asks the player for a cell when the board is at rest, taps it and
 * steps the loop once. After the loop the order matters: result and tally are taken first, then
 * afterResult may object, then the store is checked, and only then is the record written.
 */
#include "harness/player_run.h"

#include <time.h>

#include <chrono>
#include <memory>

#include "engine/core/settings_store.h"
#include "harness/headless_session.h"
#include "harness/player.h"
#include "harness/replay_recorder.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace harness {

namespace {

// Only differences between two readings are used. A reading of 2 s and 5 ns gives 2000000005.
std::int64_t cpuNanos() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

PlayerRunOutcome playLevel(Player& player, const PlayerRunSetup& setup) {
    PlayerRunOutcome outcome;
    PlaySetup play;
    play.level = setup.level;
    play.seed = setup.seed;
    play.saveDir = setup.saveDir;
    // Nothing looks at the pictures of these plays.
    play.countDraws = false;
    if (setup.lessonsDone) play.profile.lessonsDone = {true, true, true, true, true};
    PlayRunner runner(play);
    std::unique_ptr<PlayRecorder> recorder;
    if (!setup.recordFile.empty() && runner.ok()) {
        recorder = std::make_unique<PlayRecorder>(
            recordStart(setup.level, setup.seed, runner.clockStart(), play.surface, play.highDensity));
        recorder->attach();
        // The observer holds the recorder by reference, so the pointer has to stay in scope while
        // frames run.
        runner.setFrameObserver([&recorder](float seconds) { recorder->frameDone(seconds); });
    }
    if (!runner.openLevel()) {
        outcome.error = runner.error();
        return outcome;
    }

    TallyWatcher watcher;
    // The cap only guards against a level that never ends.
    const long cap =
        (static_cast<long>(runner.session().profile().levelTime) + 120) * ZQ_Game::kStepsPerSecond * 4;
    // The game is fetched anew each round because it can be gone after a step. With a level time
    // of 60 the cap is (60 + 120) * 4 = 720 times kStepsPerSecond loop steps.
    for (const ZQ_Game* game = runner.game();
         game != nullptr && !runner.resultReady() && game->loopSteps() < cap; game = runner.game()) {
        if (game->isAtRest()) {
            const auto began = std::chrono::steady_clock::now();
            const std::int64_t cpuBegan = cpuNanos();
            const int cell = player.chooseTap(*game);
            outcome.thinkCpuNanos += cpuNanos() - cpuBegan;
            outcome.thinkNanos +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - began)
                    .count();
            ++outcome.decisions;
            // A negative cell skips the tap but not the step below, so the play moves on and the
            // player is asked again at the next rest.
            if (cell >= 0) {
                runner.tapCell(cell);
                watcher.tapped(*game);
            }
        }
        runner.step();
        if (const ZQ_Game* after = runner.game()) watcher.stepped(*after);
    }
    if (!runner.resultReady()) {
        outcome.error = "level " + std::to_string(setup.level) + " did not reach its result";
        return outcome;
    }
    outcome.result = runner.result();
    outcome.tally = watcher.tally();
    if (setup.afterResult) {
        outcome.error = setup.afterResult(runner);
        if (!outcome.error.empty()) return outcome;
    }
    // Set before the two checks below, so a lost profile or an unwritten record still leaves a
    // usable result beside the error.
    outcome.resultReached = true;
    if (const std::string& problem = eng::SettingsStore::shared().problem(); !problem.empty()) {
        outcome.error = "the profile could not be saved: " + problem;
        outcome.profileLost = true;
        return outcome;
    }
    if (recorder) {
        recorder->stop();
        std::string error;
        if (!saveRecord(recorder->record(), setup.recordFile, error))
            outcome.error = setup.recordFile.string() + ": " + error;
    }
    return outcome;
}

}  // namespace harness

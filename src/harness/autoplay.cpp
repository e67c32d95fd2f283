#include "harness/autoplay.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/core/settings_store.h"
#include "harness/headless_session.h"
#include "harness/player.h"
#include "harness/replay_recorder.h"
#include "harness/scenario_runner.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "rules/turn.h"

namespace harness {

namespace {

/// Steps the result sequence may take: popups, the panel's slide and its stars take a few dozen.
constexpr long kResultSequenceSteps = 2000;

/// One run; false when the level could not be played to its result.
bool playOnce(const AutoplayOptions& options, long seed) {
    PlaySetup setup;
    setup.level = options.level;
    setup.seed = seed;
    setup.saveDir = options.saveDir;
    // Nothing looks at the pictures of the built-in player's play.
    setup.countDraws = false;
    if (options.tutorialDone) setup.profile.lessonsDone = {true, true, true, true, true};
    const std::unique_ptr<Player> player = makePlayer(options.player, seed);
    if (player == nullptr) {
        std::cerr << "orchard: autoplay: there is no player '" << options.player << "'\n";
        return false;
    }
    PlayRunner runner(setup);
    std::unique_ptr<PlayRecorder> recorder;
    if (!options.recordFile.empty() && runner.ok()) {
        recorder = std::make_unique<PlayRecorder>(
            recordStart(options.level, seed, runner.clockStart(), setup.surface, setup.highDensity));
        recorder->attach();
        runner.setFrameObserver([&recorder](float seconds) { recorder->frameDone(seconds); });
    }
    if (!runner.openLevel()) {
        std::cerr << "orchard: autoplay: " << runner.error() << '\n';
        return false;
    }

    // Plays until the result is computed; the cap only guards against a level that never ends.
    const long cap =
        (static_cast<long>(runner.session().profile().levelTime) + 120) * ZQ_Game::kStepsPerSecond * 4;
    for (const ZQ_Game* game = runner.game();
         game != nullptr && !runner.resultReady() && game->loopSteps < cap; game = runner.game()) {
        if (game->isAtRest()) {
            const int cell = player->chooseTap(*game);
            if (cell >= 0) runner.tapCell(cell);
        }
        runner.step();
    }
    if (!runner.resultReady()) {
        std::cerr << "orchard: autoplay: level " << options.level << " did not reach its result\n";
        return false;
    }
    // The line tells the play; the level's end then runs as a player sees it,
    // so the rewards are paid and saved by the real result sequence.
    const PlayResult result = runner.result();
    if (!runner.finishResult(kResultSequenceSteps)) {
        std::cerr << "orchard: autoplay: level " << options.level << " did not finish its result sequence\n";
        return false;
    }
    std::cout << resultLine(result) << std::endl;
    // The store has said why on standard error; a run whose progress was lost has not fully succeeded.
    if (!eng::SettingsStore::shared().problem().empty()) return false;
    if (recorder) {
        recorder->stop();
        std::string error;
        if (!saveRecord(recorder->record(), options.recordFile, error)) {
            std::cerr << "orchard: " << options.recordFile.string() << ": " << error << '\n';
            return false;
        }
    }
    return true;
}

}  // namespace

int chooseCell(const ZQ_Game& game) {
    // A pending lesson takes taps only on its marked cells.
    if (const int lesson = game.tutorialCellHint(); lesson >= 0) return lesson;
    // The board is read once; every cell's group is then searched on the plain value.
    return rules::builtInChoice(game.boardValue());
}

int runAutoplay(const AutoplayOptions& options) {
    int status = 0;
    for (int run = 0; run < options.runs; ++run) {
        if (!playOnce(options, options.seed + run)) status = 1;
    }
    return status;
}

}  // namespace harness

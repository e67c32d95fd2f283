#include "harness/autoplay.h"

#include <iostream>
#include <memory>
#include <string>

#include "harness/player.h"
#include "harness/player_run.h"
#include "play/zq_game.h"
#include "rules/turn.h"

namespace harness {

namespace {

/// Steps the result sequence may take: popups, the panel's slide and its stars take a few dozen.
constexpr long kResultSequenceSteps = 2000;

/// One run; false when the level could not be played to its result.
bool playOnce(const AutoplayOptions& options, long seed) {
    const std::unique_ptr<Player> player = makePlayer(options.player, seed);
    if (player == nullptr) {
        std::cerr << "orchard: autoplay: there is no player '" << options.player << "'\n";
        return false;
    }
    PlayerRunSetup setup;
    setup.level = options.level;
    setup.seed = seed;
    setup.lessonsDone = options.tutorialDone;
    setup.saveDir = options.saveDir;
    setup.recordFile = options.recordFile;
    // The line tells the play; the level's end then runs as a player sees it,
    // so the rewards are paid and saved by the real result sequence.
    setup.afterResult = [&options](PlayRunner& runner) -> std::string {
        if (runner.finishResult(kResultSequenceSteps)) return {};
        return "level " + std::to_string(options.level) + " did not finish its result sequence";
    };
    const PlayerRunOutcome outcome = playLevel(*player, setup);
    if (outcome.resultReached) std::cout << resultLine(outcome.result) << std::endl;
    // The store has said why on standard error; a run whose progress was lost has not fully succeeded.
    if (!outcome.error.empty() && !outcome.profileLost)
        std::cerr << "orchard: autoplay: " << outcome.error << '\n';
    return outcome.error.empty();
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

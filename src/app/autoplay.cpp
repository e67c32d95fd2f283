#include "app/autoplay.h"

#include <cstdio>
#include <iostream>

#include "app/headless_session.h"
#include "engine/core/director.h"
#include "engine/core/random_clock.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace app {

namespace {

/// The cell to tap: the lesson's marked cell while one is pending, else the
/// largest group, then one that leaves a special, then the lowest cell.
int chooseCell(const ZQ_Game& game) {
    // A pending lesson takes taps only on its marked cells.
    if (const int lesson = game.tutorialCellHint(); lesson >= 0) return lesson;
    int best = -1;
    ZQ_Game::GroupReading bestReading;
    for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
        const ZQ_Game::GroupReading reading = game.groupAt(cell);
        if (reading.linkNum < 3) continue;
        const bool better = best < 0 || reading.linkNum > bestReading.linkNum ||
                            (reading.linkNum == bestReading.linkNum && reading.specialToMake != 0 &&
                             bestReading.specialToMake == 0);
        if (better) {
            best = cell;
            bestReading = reading;
        }
    }
    return best;
}

int starsFor(int score, const ZQ_App& profile) {
    if (score < profile.winScore1) return 0;
    int stars = 1;
    if (score >= profile.winScore2) stars = 2;
    if (score >= profile.winScore3) stars = 3;
    return stars;
}

void markTutorialsDone(ZQ_App& profile) {
    profile.t0_c = profile.t4_c = profile.t7_c = profile.t9_c = profile.t12_c = true;
    for (const char* key : {"t0_c", "t4_c", "t7_c", "t9_c", "t12_c"}) profile.saveGameData_bool(key, true);
}

/// One run; false when the level could not be played to its result.
bool playOnce(const AutoplayOptions& options, long seed) {
    SessionOptions session;
    session.saveDir = options.saveDir;
    session.seed = seed;
    // The game seeds its deals from the clock, so each seed starts its own day and second.
    const std::time_t start = session.date + static_cast<std::time_t>(seed);
    session.date = start;
    HeadlessSession play(session);
    if (!play.booted()) {
        std::cerr << "orchard: autoplay: the game could not start (see the log)\n";
        return false;
    }
    if (options.tutorialDone) markTutorialsDone(play.profile());
    play.startLevel(options.level);
    const ZQ_Game* game = play.game();
    if (game == nullptr) {
        std::cerr << "orchard: autoplay: level " << options.level << " did not open\n";
        return false;
    }

    // Ends with the result computed; the cap only guards against a level that never ends.
    const long cap = (static_cast<long>(play.profile().levelTime) + 120) * ZQ_Game::kStepsPerSecond * 4;
    eng::Director& director = eng::Director::get();
    while (game->gameState < 4 && game->loopSteps < cap) {
        if (game->isAtRest()) {
            const int cell = chooseCell(*game);
            if (cell >= 0) play.tapCell(cell);
        }
        // The phone's clock moves on with the play.
        eng::clock::fix(start + static_cast<std::time_t>(director.engineTime()));
        play.advanceSteps(1);
        game = play.game();
        if (game == nullptr) break;
    }
    if (game == nullptr || game->gameState < 4) {
        std::cerr << "orchard: autoplay: level " << options.level << " did not reach its result\n";
        return false;
    }

    const ZQ_App& profile = play.profile();
    const int score = profile.levelScore;
    char line[256];
    std::snprintf(line, sizeof line, R"({"level":%d,"seed":%ld,"score":%d,"stars":%d,"won":%s,"steps":%ld})",
                  options.level, seed, score, starsFor(score, profile), game->isWin ? "true" : "false",
                  game->loopSteps);
    std::cout << line << std::endl;
    return true;
}

}  // namespace

int runAutoplay(const AutoplayOptions& options) {
    int status = 0;
    for (int run = 0; run < options.runs; ++run) {
        if (!playOnce(options, options.seed + run)) status = 1;
    }
    return status;
}

}  // namespace app

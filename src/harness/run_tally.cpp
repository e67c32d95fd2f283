/*
 * Counts what happens in a play by comparing the game's state with that of the previous call; taps
 * are counted apart, and both paths end by checking the score thresholds.
 */
#include "harness/run_tally.h"

#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace harness {

void TallyWatcher::tapped(const ZQ_Game& game) {
    // A tap the board takes starts its clear at once; one it refuses leaves it resting.
    if (!game.isChecking()) return;
    ++tally_.taps;
    switch (game.groupSpecial()) {
        case ZQ_Board::kBombSpecial:
            ++tally_.bombsMade;
            break;
        case ZQ_Board::kFireSpecial:
            ++tally_.firesMade;
            break;
        case ZQ_Board::kCrossSpecial:
            ++tally_.crossesMade;
            break;
        default:
            break;
    }
    noteThresholds(game);
}

void TallyWatcher::stepped(const ZQ_Game& game) {
    const bool reshuffling = game.reshuffleUnfinished();
    const bool super = game.combo().isSuper;
    // Only a change from false to true counts, so a reshuffle lasting 30 frames adds one.
    if (reshuffling && !wasReshuffling_) ++tally_.reshuffles;
    if (game.inEffects() && !wasInEffects_) ++tally_.chains;
    if (super && !wasSuper_) ++tally_.supers;
    wasReshuffling_ = reshuffling;
    wasInEffects_ = game.inEffects();
    wasSuper_ = super;
    noteThresholds(game);
}

void TallyWatcher::noteThresholds(const ZQ_Game& game) {
    const ZQ_App& app = *ZQ_App::share();
    const std::array<int, 3> thresholds{app.winScore1, app.winScore2, app.winScore3};
    for (std::size_t k = 0; k < thresholds.size(); ++k) {
        // A negative entry means not reached yet, so the first time stays. With thresholds 1000,
        // 2000 and 3000, a jump from 900 to 2100 fills two entries with the same time.
        if (tally_.timeLeftAtThreshold[k] < 0 && app.levelScore >= thresholds[k])
            tally_.timeLeftAtThreshold[k] = game.timeLeft();
    }
}

}  // namespace harness

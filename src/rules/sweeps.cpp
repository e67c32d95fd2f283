/*
 * Works out what a special reaches and what follows, without changing the board. The reach
 * functions list cells, sweepHit sorts each piece met, and queuedBombWave and afterBombWave put
 * the chain in order; the hitting and queueing are left to the caller.
 */
#include "rules/sweeps.h"

namespace rules {

Reach crossReach(int cell) {
    Reach reach;
    for (int i = 0; i < kCells; ++i) {
        if (colOf(i) == colOf(cell) || rowOf(i) == rowOf(cell)) reach.add(i);
    }
    return reach;
}

Reach fireReach(const BoardValue& board, int kind) {
    Reach reach;
    for (int i = 0; i < kCells; ++i) {
        if (board.has(i) && board.kind[i] == kind) reach.add(i);
    }
    return reach;
}

Reach bombReach(int cell) {
    Reach reach;
    for (const auto& step : kBombSteps) {
        const int col = colOf(cell) + step[0];
        const int row = rowOf(cell) + step[1];
        if (onBoard(col, row)) reach.add(cellOf(col, row));
    }
    return reach;
}

SweepHit sweepHit(int sweeper, std::uint8_t flags) {
    if ((flags & kCrossFlag) != 0) return sweeper == kCrossSpecial ? SweepHit::GoOff : SweepHit::QueueCross;
    if ((flags & kFireFlag) != 0) return sweeper == kFireSpecial ? SweepHit::GoOff : SweepHit::QueueFire;
    // Bombs have no GoOff case: even a bomb's sweep queues the bomb it meets, which keeps blasts
    // in waves.
    if ((flags & kBombFlag) != 0) return SweepHit::QueueBomb;
    return SweepHit::Hit;
}

int queuedBombWave(int sweeper, int blastWave) {
    // A blast in wave 2 queues for wave 3; one in wave 0 queues for wave 1.
    return sweeper == kBombSpecial ? blastWave + 1 : 1;
}

ChainPhase afterBombWave(bool crossQueued, bool fireQueued, bool bombQueued) {
    if (crossQueued) return ChainPhase::Crosses;
    if (fireQueued) return ChainPhase::Fires;
    if (bombQueued) return ChainPhase::NextBombWave;
    return ChainPhase::Over;
}

}  // namespace rules

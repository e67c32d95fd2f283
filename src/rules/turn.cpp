// The turn follows the play loop's order exactly; only the waits for
// animations are left out (see turn.h for the one place where that shows).

#include "rules/turn.h"

#include <algorithm>
#include <bit>

#include "rules/falls.h"
#include "rules/group.h"
#include "rules/hits.h"
#include "rules/sweeps.h"

namespace rules {

namespace {

// Carries one tap from the group search to the refilled board. check() clears the group and may
// start a chain; three flags then steer the end: inEffects_ asks for runChain(), needFit_ for the
// special in the tapped cell, canDoDeal_ for the falls and refill.
class Turn {
  public:
    Turn(BoardValue& board, Random& random, TurnResult& result) : b_(board), random_(random), r_(result) {}

    void tap(int cell) {
        // A refused tap returns before anything is touched, so accepted stays false and the board
        // is unchanged.
        if (cell < 0 || cell >= kCells || !b_.has(cell) || b_.locks[cell] > 0) return;
        r_.accepted = true;
        // The search works on the marks as it finds them, so marks left by an earlier search have
        // to go first.
        unmarkAll(b_);
        tapCell_ = cell;
        tapKind_ = b_.kind[cell];
        const Group group = searchTap(b_, cell);
        linkNum_ = group.linkNum;
        r_.linkNum = linkNum_;
        if (linkNum_ < 3) return;  // a flash: the board stays as it is

        b_.score += sizeBonus(linkNum_);
        specialToMake_ = group.special;
        // The combo stops counting once super mode is on. With comboCount at 9, this clear makes
        // it 10 and starts the mode, and the block below already applies to this same group.
        if (!b_.super) {
            b_.comboCount += 1;
            if (b_.comboCount >= kSuperCombo) {
                b_.super = true;
                r_.superStarted = true;
            }
        }
        // The clear animations end: in super mode every cleared fruit becomes a bomb.
        if (b_.super) {
            for (int i = 0; i < kCells; ++i) {
                // The flag is added to those already there, so a cross or fire in the group keeps
                // its own. It must be set before check(), which looks for flagged members to set
                // off.
                if (b_.marks[i] >= 2 && b_.isFruit(i)) b_.special[i] |= kBombFlag;
            }
        }
        check();
        if (inEffects_) runChain();
        if (needFit_) {
            // Runs after the chain, so no sweep of this turn can hit the new special, and before
            // deal(), so the falls are worked out with it on the board.
            b_.place(tapCell_, tapKind_);
            b_.special[tapCell_] = flagOf(specialToMake_);
            r_.special = specialToMake_;
            needFit_ = false;
            canDoDeal_ = true;
        }
        if (canDoDeal_) deal();
    }

  private:
    void wearTile(int cell) {
        if (b_.tiles[cell] > 0) b_.tiles[cell] -= 1;
    }

    /// A locked piece loses a lock (and leaves the group); any other leaves the board.
    void hit(int cell) {
        if (b_.locks[cell] > 0) {
            // A mark of 1 is below the 2 that check() looks for, so its later passes do not take
            // this piece again as a member.
            b_.marks[cell] = 1;
            b_.locks[cell] -= 1;
            r_.locksBroken += 1;
            // The lock is taken off first because the score goes by what remains: from two locks
            // to one brings 300, from one to none 1000.
            b_.score += lockBreakScore(b_.locks[cell]);
            return;
        }
        wearTile(cell);
        b_.clear(cell);
    }

    // Hits the special, then runs its sweep. The hit comes first because a cross or fire sweep
    // also covers its own cell: a free piece is gone by then and is passed over. A cross with one
    // lock loses it, is met by its own sweep, goes off again and leaves. The recursion ends
    // because each call uses up a lock or a piece.
    void goOff(int cell, int special, int& counter) {
        // Read before the hit, which may empty the cell; the fire sweep needs the kind.
        const int kind = b_.kind[cell];
        hit(cell);
        counter += 1;
        if (special == kCrossSpecial) {
            crossSweep(cell);
        } else if (special == kFireSpecial) {
            fireSweep(kind);
        } else {
            bombSweep(cell);
        }
    }

    /// The sweep of `sweeper` meets the piece on `cell`.
    void meet(int cell, int sweeper, int& counter) {
        switch (sweepHit(sweeper, b_.special[cell])) {
            case SweepHit::GoOff:
                goOff(cell, sweeper, counter);
                break;
            case SweepHit::QueueCross:
                b_.queue.cross[cell] = true;
                break;
            case SweepHit::QueueFire:
                b_.queue.fire[cell] = true;
                break;
            case SweepHit::QueueBomb:
                b_.queue.bomb[cell] = true;
                // blastWave_ matters only when a bomb is sweeping. A bomb that is already queued
                // gets its wave overwritten here.
                b_.queue.bombWave[cell] = queuedBombWave(sweeper, blastWave_);
                break;
            case SweepHit::Hit:
                hit(cell);
                // Counted even when the piece only lost a lock and stays.
                counter += 1;
                break;
        }
    }

    void crossSweep(int from) {
        r_.crossesGoneOff += 1;
        for (int i : crossReach(from)) {
            // The reach is listed before the sweep begins, and a special that goes off midway can
            // empty cells further down the list.
            if (b_.has(i)) meet(i, kCrossSpecial, b_.tallies.crossNum);
        }
    }

    void fireSweep(int kind) {
        r_.firesGoneOff += 1;
        for (int i : fireReach(b_, kind)) {
            if (b_.has(i)) meet(i, kFireSpecial, b_.tallies.fireNum);
        }
    }

    void bombSweep(int from) {
        r_.bombsGoneOff += 1;
        for (int i : bombReach(from)) {
            if (b_.has(i)) meet(i, kBombSpecial, b_.tallies.bombNum);
        }
    }

    /// The check of the cleared group: its own specials go off (crosses, then
    /// fires, then bombs), then every other member is hit or flies to the tapped cell.
    void check() {
        const bool groupOfThree = linkNum_ == 3;
        // A group of three leads straight to the deal; a larger one must first have its special
        // fitted.
        canDoDeal_ = groupOfThree;
        needFit_ = !groupOfThree;
        for (const int special : kCheckOrder) {
            const SpecialFlag flag = static_cast<SpecialFlag>(flagOf(special));
            for (int i = 0; i < kCells; ++i) {
                // Tested afresh for each cell, since a member that went off earlier may have
                // removed this one or, by breaking its lock, dropped its mark to 1.
                if (!b_.has(i) || b_.marks[i] < 2 || !b_.is(i, flag)) continue;
                inEffects_ = true;
                if (groupOfThree) {
                    // Held back until the chain has run; runChain() sets the flag again at its
                    // end.
                    canDoDeal_ = false;
                } else {
                    needFit_ = false;
                }
                // Blasts from the group itself count as wave 0, so the bombs they reach wait for
                // wave 1.
                if (special == kBombSpecial) blastWave_ = 0;
                goOff(i, special, b_.tallies.killNum);
            }
        }
        for (int i = 0; i < kCells; ++i) {
            if (!b_.has(i) || b_.marks[i] < 2 || b_.is(i, kFireFlag) || b_.is(i, kBombFlag)) continue;
            const bool gold = b_.kind[i] == kGold;
            if (memberFate(linkNum_, b_.kind[i], b_.locks[i]) == MemberFate::FliesIn) {
                wearTile(i);
                b_.clear(i);
            } else {
                hit(i);
                // A gold group makes no special.
                if (!groupOfThree && gold) {
                    canDoDeal_ = true;
                    needFit_ = false;
                }
            }
            // Each member counted here brings 4 points in settle(), on top of the size bonus, and
            // also adds to magic.
            b_.tallies.killNum += 1;
        }
    }

    /// Queued crosses (or fires) go off in cell order; false when none was queued.
    bool setOffQueued(int special) {
        const bool cross = special == kCrossSpecial;
        bool any = false;
        for (int i = 0; i < kCells; ++i) {
            // An earlier special in this same pass may have removed a queued piece, so the cell is
            // checked again.
            if (!b_.has(i) || !(cross ? b_.queue.cross[i] : b_.queue.fire[i])) continue;
            any = true;
            goOff(i, special, cross ? b_.tallies.crossNum : b_.tallies.fireNum);
        }
        return any;
    }

    [[nodiscard]] static bool anyOf(const std::array<bool, kCells>& queued) {
        return std::any_of(queued.begin(), queued.end(), [](bool q) { return q; });
    }

    /// The chain phases: crosses, fires, then bombs wave by wave, and round again
    /// while anything is queued.
    void runChain() {
        enum Phase { kCross, kFire, kBomb } phase = kCross;
        int waveNow = 1;
        for (;;) {
            if (phase == kCross) {
                // The phase repeats until a pass finds nothing queued, and only then hands over to
                // the fires.
                if (!setOffQueued(kCrossSpecial)) phase = kFire;
                continue;
            }
            if (phase == kFire) {
                if (!setOffQueued(kFireSpecial)) {
                    phase = kBomb;
                    // Crosses and fires queue their bombs for wave 1, so the count starts over. If
                    // only later waves are waiting, the empty ones pass without effect until the
                    // count reaches them.
                    waveNow = 1;
                }
                continue;
            }
            for (int i = 0; i < kCells; ++i) {
                // A bomb of this wave that a neighbour's blast reaches before its own turn has
                // been moved to the next wave, so it is skipped here.
                if (!b_.has(i) || !b_.queue.bomb[i] || b_.queue.bombWave[i] != waveNow) continue;
                // Read before hit(), which may take the last lock. A bomb with two locks that no
                // other blast reaches goes off in waves 1, 2 and 3, and leaves the board in the
                // third.
                const bool staysOnBoard = b_.locks[i] > 0;
                hit(i);
                b_.tallies.bombNum += 1;
                // A locked bomb stays queued and goes off again in the next wave.
                if (staysOnBoard) b_.queue.bombWave[i] = waveNow + 1;
                // Must be set before the sweep, which uses it to number the waves of the bombs it
                // queues.
                blastWave_ = waveNow;
                bombSweep(i);
            }
            const ChainPhase next =
                afterBombWave(anyOf(b_.queue.cross), anyOf(b_.queue.fire), anyOf(b_.queue.bomb));
            if (next == ChainPhase::Over) break;
            if (next == ChainPhase::Crosses) phase = kCross;
            if (next == ChainPhase::Fires) phase = kFire;
            if (next == ChainPhase::NextBombWave) waveNow += 1;
        }
        inEffects_ = false;
        if (linkNum_ == 3) {
            canDoDeal_ = true;
        } else {
            needFit_ = true;
        }
    }

    void deal() {
        const Falls falls = computeFalls(b_);
        applyFalls(b_, falls);
        r_.refilled = refill(b_, falls, random_);
        // Copied before settle(), which resets the tallies.
        r_.booked = b_.tallies;
        if (settle(b_)) {
            r_.reshuffled = true;
            r_.reshuffleDraws = reshuffle(b_, random_);
            r_.deadBoardLeft = r_.reshuffleDraws == 0;
        }
    }

    BoardValue& b_;
    Random& random_;
    TurnResult& r_;
    int tapCell_ = 0;
    int tapKind_ = 0;
    int linkNum_ = 0;
    int specialToMake_ = kNoSpecial;
    bool canDoDeal_ = false;
    bool needFit_ = false;
    bool inEffects_ = false;
    int blastWave_ = 0;
};

/// Bits of the cells (numbered as in `before`) whose piece is no longer on `after`.
std::uint64_t removedPieces(const BoardValue& before, const BoardValue& after) {
    std::array<int, kCells> present{};
    int count = 0;
    for (int i = 0; i < kCells; ++i) {
        // Falls move pieces to other cells, so survivors are matched by their piece number and not
        // by position. This relies on a piece keeping its number as it falls.
        if (after.has(i)) present[count++] = after.piece[i];
    }
    std::sort(present.begin(), present.begin() + count);
    std::uint64_t removed = 0;
    for (int i = 0; i < kCells; ++i) {
        if (before.has(i) && !std::binary_search(present.begin(), present.begin() + count, before.piece[i]))
            removed |= std::uint64_t{1} << i;
    }
    return removed;
}

}  // namespace

int TurnResult::removedCount() const {
    return std::popcount(removed);
}

TurnResult playTurn(BoardValue& board, int cell, Random& random) {
    TurnResult result;
    result.scoreBefore = board.score;
    result.magicBefore = board.magic;
    // Taken before the tap, because the removed cells are numbered as they stood then.
    const BoardValue before = board;
    Turn(board, random, result).tap(cell);
    result.scoreAfter = board.score;
    result.magicAfter = board.magic;
    if (result.cleared()) result.removed = removedPieces(before, board);
    return result;
}

Candidates tapCandidates(const BoardValue& board) {
    Candidates candidates;
    for (int i = 0; i < kCells; ++i) {
        if (groupAt(board, i).linkNum >= 3) candidates.cells[candidates.count++] = i;
    }
    return candidates;
}

int builtInChoice(const BoardValue& board) {
    int best = -1;
    Group bestGroup;
    for (int cell = 0; cell < kCells; ++cell) {
        const Group group = groupAt(board, cell);
        if (group.linkNum < 3) continue;
        // A strict comparison keeps the lower cell on a tie. If cell 3 has a group of five without
        // a special and cell 9 one of five with a special, cell 9 wins; a later equal of cell 9
        // does not replace it.
        const bool better = best < 0 || group.linkNum > bestGroup.linkNum ||
                            (group.linkNum == bestGroup.linkNum && group.special != kNoSpecial &&
                             bestGroup.special == kNoSpecial);
        if (better) {
            best = cell;
            bestGroup = group;
        }
    }
    return best;
}

bool settle(BoardValue& board) {
    const bool dead = !hasTappableGroup(board);
    board.score += 4 * board.tallies.killNum;
    // With magic at 95, a sum of 9 and a cap of 100, the result is 100 and the surplus is lost.
    board.magic = std::min(board.magic + board.tallies.sum(), board.magicCap);
    board.tallies = {};
    return dead;
}

void drawKinds(BoardValue& board, Random& random) {
    for (int i = 0; i < kCells; ++i) {
        // The remainder gives kinds 0 to 3 and relies on lrand48 never being negative. Gold is
        // skipped without using up a number.
        if (board.isFruit(i)) board.kind[i] = static_cast<int>(random.lrand48() % 4);
    }
}

// Each draw replaces the one before, so after a failure the board holds the kinds of the last
// draw. Success returns at least 1, which leaves 0 free to mean failure.
int reshuffle(BoardValue& board, Random& random, int draws) {
    for (int draw = 1; draw <= draws; ++draw) {
        drawKinds(board, random);
        if (hasTappableGroup(board)) return draw;
    }
    return 0;
}

}  // namespace rules

/*
 * Builds a level's starting board and settles it after a clear. Settling has a fixed order:
 * computeFalls measures the columns without changing the board, applyFalls moves the pieces, and
 * refill fills the top cells from the same Falls value. Kinds are drawn from the caller's Random,
 * with redraws only where a rule rejects the first draw.
 */
#include "rules/falls.h"

#include "data/level_maps.h"

namespace rules {

namespace {

/// A lock cell's counter is this plus the locks of the piece dealt on it.
constexpr int kLockCellBase = 2;

}  // namespace

BoardValue emptyBoard(int level) {
    BoardValue board;
    board.level = level;
    board.kind.fill(kEmpty);
    board.marks.fill(1);
    for (int i = 0; i < kCells; ++i) board.tiles[i] = data::mapCode(level, i) + 1;
    return board;
}

// Scans each column bottom up, counting the gaps passed so far. With rows 0 and 2 empty and the
// rest unlocked, row 1 falls 1, rows 3 to 6 fall 2, and the column needs 2 new pieces.
Falls computeFalls(const BoardValue& board) {
    Falls falls;
    for (int c = 0; c < kSide; ++c) {
        int fall = 0;
        int fresh = 0;
        bool gapSeen = false;
        for (int r = 0; r < kSide; ++r) {
            const int i = cellOf(c, r);
            if (!board.has(i)) {
                gapSeen = true;
                ++fresh;
            } else {
                if (board.locks[i] > 0) {
                    // A lock on its tile closes the column: nothing falls past it and
                    // the gaps below it wait for a later clear.
                    if (board.tiles[i] > 0) {
                        fall = 0;
                        fresh = 0;
                    }
                } else {
                    falls.rows[i] = fall;
                }
                gapSeen = false;
            }
            if (gapSeen) ++fall;
        }
        falls.newInColumn[c] = fresh;
    }
    return falls;
}

void applyFalls(BoardValue& board, const Falls& falls) {
    // Bottom up, so a piece always falls into a cell already left.
    for (int i = 0; i < kCells; ++i) {
        const int rows = falls.rows[i];
        if (rows <= 0) continue;
        // A row is kSide cells, so cell 23 (column 2, row 3) falling 2 rows lands on cell 9.
        const int to = i - rows * kSide;
        board.kind[to] = board.kind[i];
        board.special[to] = board.special[i];
        board.locks[to] = board.locks[i];
        board.piece[to] = board.piece[i];
        board.marks[to] = board.marks[i];
        // Clearing comes after the copies, since it wipes the source. The tile counter stays with
        // its cell.
        board.clear(i);
    }
}

int dealKind(int level, int tile, Random& random) {
    long k = random.lrand48() % 6;
    if (k == 4) k = random.lrand48() % 4;
    if (level >= 1 && level <= 3 && k == kGold) k = random.lrand48() % 4;
    // Gold never starts on a lock cell.
    if (tile > kLockCellBase && k == kGold) k = random.lrand48() % 4;
    return static_cast<int>(k);
}

int refillKind(int level, Random& random) {
    return refillKindFrom(refillDraw(random), level, random);
}

int refillDraw(Random& random) {
    return static_cast<int>(random.lrand48() % 6);
}

int refillKindFrom(int draw, int level, Random& random) {
    int k = draw;
    if (k == 4) k = static_cast<int>(random.lrand48() % 4);
    if (level >= 1 && level <= 3) {
        // Gold is redrawn among kinds 0..3, so these levels never refill with it.
        if (k == kGold) k = static_cast<int>(random.lrand48() % 4);
    } else if (k == kGold && random.arc4random() % 10 > 4) {
        k = static_cast<int>(random.lrand48() % 4);
    }
    return k;
}

int refill(BoardValue& board, const Falls& falls, Random& random) {
    int made = 0;
    bool needed = false;
    for (int n : falls.newInColumn) needed = needed || n > 0;
    // Returning here keeps beforeRefill from running when no column needs a piece.
    if (!needed) return 0;
    random.beforeRefill();
    for (int c = 0; c < kSide; ++c) {
        for (int k = 0; k < falls.newInColumn[c]; ++k) {
            // place overwrites its cell, so applyFalls must already have emptied the top rows.
            board.place(cellOf(c, kSide - 1 - k), refillKind(board.level, random));
            ++made;
        }
    }
    return made;
}

BoardValue dealLevel(int level, Random& random) {
    BoardValue board = emptyBoard(level);
    const bool preset = data::hasPreset(level);
    for (int i = 0; i < kCells; ++i) {
        const data::PresetPiece dealt =
            preset ? data::presetPiece(level, i) : data::PresetPiece{dealKind(level, board.tiles[i], random)};
        board.place(i, dealt.kind);
        if (!board.isFruit(i)) continue;
        // A counter of 3 gives one lock and 4 gives two; gold has already been skipped.
        if (board.tiles[i] > kLockCellBase) board.locks[i] = board.tiles[i] - kLockCellBase;
        board.special[i] = dealt.bomb ? kBombFlag : dealt.fire ? kFireFlag : dealt.cross ? kCrossFlag : 0;
    }
    return board;
}

}  // namespace rules

#include "harness/scenario_board.h"

#include "board/zq_sp.h"
#include "play/zq_game.h"

namespace harness {

namespace {

int specialOf(const ZQ_Sp& piece) {
    if (piece.isBomb) return 1;
    if (piece.isFire) return 2;
    if (piece.isCross) return 3;
    return 0;
}

/// The cell `piece` stands on in `reading`, or -1 when it is not on the board there.
int cellOf(const eng::Node* piece, const BoardReading& reading) {
    for (int cell = 0; cell < BoardReading::kCells; ++cell) {
        if (reading.pieces[cell].lock().get() == piece) return cell;
    }
    return -1;
}

}  // namespace

BoardReading readBoard(const ZQ_Game& game) {
    BoardReading reading;
    reading.kinds.fill(-1);
    std::array<bool, BoardReading::kCells> seen{};
    for (const auto& child : game.children()) {
        const int cell = child->tag() - ZQ_Game::kPieceTag;
        if (cell < 0 || cell >= BoardReading::kCells || seen[cell]) continue;
        // As a lookup by tag finds it: the first child with the cell's tag.
        seen[cell] = true;
        const auto* piece = dynamic_cast<const ZQ_Sp*>(child.get());
        if (piece == nullptr) continue;
        reading.pieces[cell] = child;
        reading.kinds[cell] = piece->kind;
        reading.specials[cell] = specialOf(*piece);
        reading.locks[cell] = piece->lockLevel;
    }
    for (int cell = 0; cell < BoardReading::kCells; ++cell) reading.tiles[cell] = game.tileCounter(cell);
    return reading;
}

std::vector<int> removedCells(const BoardReading& before, const BoardReading& after) {
    std::vector<int> removed;
    for (int cell = 0; cell < BoardReading::kCells; ++cell) {
        if (before.kinds[cell] < 0) continue;
        // A piece that has been freed cannot be mistaken for a new one at its address.
        const std::shared_ptr<eng::Node> piece = before.pieces[cell].lock();
        if (piece == nullptr || cellOf(piece.get(), after) < 0) removed.push_back(cell);
    }
    return removed;
}

std::vector<std::pair<int, int>> brokenLocks(const BoardReading& before, const BoardReading& after) {
    std::vector<std::pair<int, int>> broken;
    for (int cell = 0; cell < BoardReading::kCells; ++cell) {
        if (before.locks[cell] == 0) continue;
        const std::shared_ptr<eng::Node> piece = before.pieces[cell].lock();
        const int now = piece != nullptr ? cellOf(piece.get(), after) : -1;
        const int left = now >= 0 ? after.locks[now] : 0;
        if (left < before.locks[cell]) broken.emplace_back(cell, before.locks[cell] - left);
    }
    return broken;
}

}  // namespace harness

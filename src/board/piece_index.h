#pragma once
// The board's pieces by cell, read in one pass over the screen's children.
// The rules walk the cells in index order many times per step, and a lookup by
// tag is a scan of every child; the index answers each cell at once. It stays
// right while pieces only leave the board (hits and sweeps): a piece removed
// after the index was made reads as absent (the index holds it until it goes,
// so that reading it never needs a lock). Make a new one once pieces come in
// or change cells (refill, falls, a new special).

#include <array>
#include <memory>

#include "board/zq_board.h"
#include "board/zq_sp.h"

class PieceIndex {
  public:
    explicit PieceIndex(const ZQ_Board& game) : game_(&game) {
        std::array<bool, ZQ_Board::kCells> seen{};
        for (const auto& child : game.children()) {
            const int cell = child->tag() - ZQ_Board::kPieceTag;
            if (cell < 0 || cell >= ZQ_Board::kCells || seen[cell]) continue;
            // Like a lookup by tag: the first child with the cell's tag, whatever it is.
            seen[cell] = true;
            if (ZQ_Sp::of(*child) != nullptr) cells_[cell] = child;
        }
    }

    /// The piece on `cell`, or null when there is none (or it has left since).
    [[nodiscard]] ZQ_Sp* at(int cell) const {
        if (cell < 0 || cell >= ZQ_Board::kCells) return nullptr;
        eng::Node* node = cells_[cell].get();
        if (node == nullptr || node->parent() != game_ || node->tag() != ZQ_Board::kPieceTag + cell)
            return nullptr;
        return static_cast<ZQ_Sp*>(node);
    }

  private:
    const ZQ_Board* game_;
    std::array<std::shared_ptr<eng::Node>, ZQ_Board::kCells> cells_;
};

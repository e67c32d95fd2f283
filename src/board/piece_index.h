#pragma once
// The board's pieces by cell, read in one pass over the screen's children.
// The rules walk the cells in index order many times per step, and a lookup by
// tag is a scan of every child; the index answers each cell at once. It stays
// right while pieces only leave the board (hits and sweeps): a piece removed
// after the index was made reads as absent. Make a new one once pieces come in
// or change cells (refill, falls, a new special).
//
// PieceIndex holds the pieces it found until it goes, so that reading one
// that left meanwhile never reads freed memory. PieceView holds nothing and
// is for a pass in which no piece leaves the board (a reading, marks, looks,
// moves started): letting go of 49 pieces is most of an index's cost.

#include <array>
#include <memory>
#include <type_traits>

#include "board/zq_board.h"
#include "board/zq_sp.h"

template <class Slot>
class BasicPieceIndex {
  public:
    explicit BasicPieceIndex(const ZQ_Board& game) : game_(&game) {
        std::array<bool, ZQ_Board::kCells> seen{};
        for (const auto& child : game.children()) {
            const int cell = child->tag() - ZQ_Board::kPieceTag;
            if (cell < 0 || cell >= ZQ_Board::kCells || seen[cell]) continue;
            // Like a lookup by tag: the first child with the cell's tag, whatever it is.
            seen[cell] = true;
            if (ZQ_Sp::of(*child) != nullptr) cells_[cell] = slotOf(child);
        }
    }

    /// The piece on `cell`, or null when there is none (or it has left since).
    [[nodiscard]] ZQ_Sp* at(int cell) const {
        if (cell < 0 || cell >= ZQ_Board::kCells) return nullptr;
        eng::Node* node = nodeOf(cells_[cell]);
        if (node == nullptr || node->parent() != game_ || node->tag() != ZQ_Board::kPieceTag + cell)
            return nullptr;
        return static_cast<ZQ_Sp*>(node);
    }

  private:
    static Slot slotOf(const std::shared_ptr<eng::Node>& child) {
        if constexpr (std::is_pointer_v<Slot>) {
            return child.get();
        } else {
            return child;
        }
    }
    static eng::Node* nodeOf(const Slot& slot) {
        if constexpr (std::is_pointer_v<Slot>) {
            return slot;
        } else {
            return slot.get();
        }
    }

    const ZQ_Board* game_;
    std::array<Slot, ZQ_Board::kCells> cells_{};
};

class PieceIndex : public BasicPieceIndex<std::shared_ptr<eng::Node>> {
  public:
    using BasicPieceIndex::BasicPieceIndex;
};

class PieceView : public BasicPieceIndex<eng::Node*> {
  public:
    using BasicPieceIndex::BasicPieceIndex;
};

// The board of a level: formation tiles from the level's map, pieces dealt
// from its preset or at random off the top of the screen, locks on the lock
// cells, and the wearing down of the tiles as pieces leave them.

#include <algorithm>

#include "board/game_random.h"
#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "data/level_maps.h"
#include "engine/core/director.h"
#include "engine/core/random_clock.h"
#include "profile/zq_app.h"
#include "rules/falls.h"
#include "shell/scaling.h"

namespace {

// States of 2 and above share one picture, so a counter of 4 looks the same as one of 2. dealZhen
// relies on this when it skips the picture change at those levels.
const char* tilePicture(int state) {
    if (state <= 0) return "zhen0.png";
    if (state == 1) return "zhen1.png";
    return "zhen2.png";
}

// Lock level 1 shows only the first overlay, level 2 shows both, and level 0 hides both. A piece
// without these children is left as it is.
void showLocks(ZQ_Sp* piece) {
    if (eng::Node* lock0 = piece->getChildByTag(ZQ_Sp::kLock0Tag)) lock0->setVisible(piece->lockLevel >= 1);
    if (eng::Node* lock1 = piece->getChildByTag(ZQ_Sp::kLock1Tag)) lock1->setVisible(piece->lockLevel >= 2);
}

}  // namespace

ZQ_Board::ZQ_Board() = default;
ZQ_Board::~ZQ_Board() = default;

// Gives the centre of a cell, with row 0 at the bottom and rows counting upward. The offset is in
// design points, because it is added before designPoint converts the sum to the window.
eng::Vec2 ZQ_Board::cellPoint(int col, int row, eng::Vec2 offset) {
    return designPoint(static_cast<float>(boardLeft + 21) + offset.x + cellPitch * static_cast<float>(col),
                       kBottomRowY + offset.y + cellPitch * static_cast<float>(row));
}

eng::Rect ZQ_Board::boardArea() {
    // A grown piece (1.2 times) reaches four points past its cell.
    constexpr float kSpare = 4.0f;
    constexpr float kHalfCell = cellPitch / 2.0f + kSpare;
    // Both corners start from the centres of the outermost cells and go half a cell plus the spare
    // outward. In design points each side is therefore kSide cells plus 8.
    const eng::Vec2 low =
        designPoint(static_cast<float>(boardLeft + 21) - kHalfCell, kBottomRowY - kHalfCell);
    const eng::Vec2 high =
        designPoint(static_cast<float>(boardLeft + 21) + cellPitch * (kSide - 1) + kHalfCell,
                    kBottomRowY + cellPitch * (kSide - 1) + kHalfCell);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The clip is set before the piece joins the board, so a refill stacked above the top edge stays
// hidden until it falls into the area.
ZQ_Sp* ZQ_Board::addPiece(std::shared_ptr<ZQ_Sp> piece, int z, int tag) {
    piece->setClipInParent(boardArea());
    return addChild(std::move(piece), z, tag);
}

// Pieces are found by tag, not by position or by their col and row, so the tag has to match the
// cell a piece stands for. An index off the board gives null.
ZQ_Sp* ZQ_Board::pieceAt(int cell) const {
    if (cell < 0 || cell >= kCells) return nullptr;
    return childAs<ZQ_Sp>(kPieceTag + cell);
}

void ZQ_Board::buildBoard() {
    ZQ_App* app = ZQ_App::share();
    const int level = app->curLevel;

    // The counter starts one above the map code: code 1 gives 2, so such a tile takes two wears to
    // reach 0.
    for (int i = 0; i < kCells; ++i) cellState[i] = data::mapCode(level, i) + 1;
    // The cells' pitch on this window: where the design frame is stretched
    // taller than wide, so are the tiles, so that they meet edge to edge.
    const eng::Vec2 firstCell = cellPoint(0, 0);
    const eng::Size pitch{cellPoint(1, 0).x - firstCell.x, cellPoint(0, 1).y - firstCell.y};
    for (int i = 0; i < kCells; ++i) {
        auto tile = eng::Sprite::withFile(tilePicture(cellState[i]));
        tile->setPosition(cellPoint(i % kSide, i / kSide, kTileOffset));
        const eng::Size art = tile->contentSize();
        // Art without a size keeps its own scale, which avoids a division by zero.
        if (art.width > 0 && art.height > 0) {
            tile->setScaleX(pitch.width / art.width);
            tile->setScaleY(pitch.height / art.height);
        }
        addChild(std::move(tile), kTileZ, kTileTag + i);
    }

    // Seeding must come before dealLevel, which draws through GameRandom. The clock's value thus
    // fixes the lrand48 sequence; arc4random is not seeded here.
    eng::rnd::srand48(static_cast<long>(eng::clock::now()));
    GameRandom random;
    const rules::BoardValue dealt = rules::dealLevel(level, random);
    for (int i = 0; i < kCells; ++i) {
        const int col = i % kSide;
        const int row = i / kSide;
        const int kind = dealt.kind[i];
        auto made = ZQ_Sp::createNode(ZQ_Sp::frameName(kind, ZQ_Sp::kRestFrame), kind);
        if (made == nullptr) continue;
        // Keep the plain pointer now: addPiece moves the shared pointer away, and the lines after
        // it still dress the piece.
        ZQ_Sp* piece = made.get();
        piece->setPosition(cellPoint(col, row, kDealOffset));
        piece->col = col;
        piece->row = row;
        setMapData(i, 1);
        addPiece(std::move(made), kPieceZ, kPieceTag + i);
        if (piece->isFruit()) {
            piece->lockLevel = dealt.locks[i];
            showLocks(piece);
            // A stored preset may also mark the piece as a special, which brings its own overlay.
            const int special = dealt.is(i, rules::kBombFlag)    ? kBombSpecial
                                : dealt.is(i, rules::kFireFlag)  ? kFireSpecial
                                : dealt.is(i, rules::kCrossFlag) ? kCrossSpecial
                                                                 : kNoSpecial;
            // A preset cell with several flags becomes one special only, bomb before fire before
            // cross. Only a plain fruit gets the highlight glow here.
            if (special != kNoSpecial) {
                dressSpecial(piece, special);
            } else {
                addGlow(piece, ZQ_Sp::kHighlightFrame);
            }
        }
    }
    setBoardPhase(Phase::Entry);
}

// Adds the glow hidden, centred on the piece. The clearing code later finds it by kGlowTag and
// switches it on or off.
void ZQ_Board::addGlow(ZQ_Sp* piece, int frameNumber) {
    auto glow = eng::Sprite::withFrame(ZQ_Sp::frameName(piece->kind, frameNumber));
    glow->setPosition({piece->contentSize().width / 2, piece->contentSize().height / 2});
    glow->setOpacity(100);
    glow->setBlend(eng::Blend::Additive);
    glow->setVisible(false);
    piece->addChild(std::move(glow), ZQ_Sp::kGlowZ, ZQ_Sp::kGlowTag);
}

// Wears a tile by one and stops at 0. From 3 to 2 only the counter changes, as the picture is the
// same; from 2 to 1 and from 1 to 0 the picture is swapped and an effect plays.
void ZQ_Board::dealZhen(int cell) {
    if (cell < 0 || cell >= kCells || cellState[cell] <= 0) return;
    cellState[cell] -= 1;
    const int now = cellState[cell];
    if (now != 0 && now != 1) return;
    auto* tile = childAs<eng::Sprite>(kTileTag + cell);
    if (tile == nullptr) return;
    tile->setDisplayFrame(eng::Director::get().frames().findOrLoadFile(tilePicture(now)));
    const eng::Vec2 at = tile->position();
    addZhenEfx(at.x, at.y, now == 0 ? 1 : 2);
}

// Redresses the pieces already on the board instead of creating new ones, so an empty cell stays
// empty. Tile counters are replaced only when the arrangement brings them.
void ZQ_Board::arrangeBoard(const Arrangement& arrangement) {
    if (arrangement.tiles) {
        for (int i = 0; i < kCells; ++i) {
            cellState[i] = std::clamp((*arrangement.tiles)[i], 0, 4);
            if (auto* tile = childAs<eng::Sprite>(kTileTag + i)) {
                tile->setDisplayFrame(
                    eng::Director::get().frames().findOrLoadFile(tilePicture(cellState[i])));
            }
        }
    }
    for (int i = 0; i < kCells; ++i) {
        ZQ_Sp* piece = pieceAt(i);
        if (piece == nullptr) continue;
        const int kind = arrangement.kinds[i];
        const bool fruit = kind >= 0 && kind <= 3;
        // Only kinds 0 to 3 can carry a special or locks; for other kinds the arrangement's values
        // are ignored, and out-of-range ones are clamped.
        const int special = fruit ? std::clamp(arrangement.specials[i], static_cast<int>(kNoSpecial),
                                               static_cast<int>(kCrossSpecial))
                                  : kNoSpecial;
        const int locks = fruit ? std::clamp(arrangement.locks[i], 0, 2) : 0;

        // Strip the old look, then dress the piece as a fresh one of its new kind.
        piece->stopAllActions();
        // The old overlays go first, since the dressing below adds new ones under the same tags
        // and a lookup by tag expects one.
        piece->removeChildByTag(ZQ_Sp::kGlowTag);
        piece->removeChildByTag(ZQ_Sp::kCrossMarkTag);
        piece->removeChildByTag(ZQ_Sp::kLock0Tag);
        piece->removeChildByTag(ZQ_Sp::kLock1Tag);
        // Place, cell, tag and waiting state are saved here and put back after initSp, so that
        // pieceAt and the falls still find the piece where it was.
        const eng::Vec2 at = piece->position();
        const int col = piece->col;
        const int row = piece->row;
        const int tag = piece->tag();
        const bool awaiting = piece->awaitDrop;
        if (!piece->initSp(ZQ_Sp::frameName(kind, ZQ_Sp::kRestFrame), kind)) continue;
        piece->setPosition(at);
        piece->col = col;
        piece->row = row;
        piece->setTag(tag);
        piece->awaitDrop = awaiting;
        reorderChild(piece, kPieceZ);
        if (!piece->isFruit()) continue;

        if (special != kNoSpecial) {
            dressSpecial(piece, special);
        } else {
            addGlow(piece, ZQ_Sp::kHighlightFrame);
        }
        piece->lockLevel = locks;
        showLocks(piece);
        // A lock closes its column only on a lock cell; give the cell the counter the map would.
        const int lockCellState = locks > 0 ? kLockCellBase + locks : 0;
        // The counter is only ever raised here: without locks the wanted value is 0, so the cell
        // keeps its state.
        if (cellState[i] < lockCellState) {
            cellState[i] = lockCellState;
            if (auto* tile = childAs<eng::Sprite>(kTileTag + i)) {
                tile->setDisplayFrame(
                    eng::Director::get().frames().findOrLoadFile(tilePicture(cellState[i])));
            }
        }
    }
}

#pragma once
// A board piece: a fruit (kinds 0..3) or a gold piece (kind 5) standing on a
// cell of the play screen. The play screen finds it by tag 1000 + cell; the
// flags below are polled by the play loop, and the piece's own moves end in
// call-backs that set them.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/animation.h"
#include "engine/core/sprite.h"
#include "rules/board_value.h"

class ZQ_Sp : public eng::Sprite {
  public:
    /// The kind of the gold piece; it groups like a fifth fruit but is never special or locked.
    static constexpr int kGold = 5;

    /// Action tags run on pieces.
    static constexpr int kIdleTag = 100;
    static constexpr int kHighlightTag = 102;
    static constexpr int kBombLoopTag = 103;
    static constexpr int kFireLoopTag = 104;
    static constexpr int kHintTag = 12345;

    /// Child tags of a piece, and their z-orders on it.
    static constexpr int kGlowTag = 100;
    static constexpr int kLock0Tag = 555;
    static constexpr int kLock1Tag = 666;
    static constexpr int kCrossMarkTag = 90;
    static constexpr int kGlowZ = 100;
    static constexpr int kLockZ = 1000;
    static constexpr int kCrossMarkZ = 90;

    /// Frames of a fruit's pictures ("sp<kind>_<n>.png"): the rest picture,
    /// the highlight (also the plain glow overlay), the fire's loop of three
    /// and the bomb's picture.
    static constexpr int kRestFrame = 0;
    static constexpr int kHighlightFrame = 2;
    static constexpr int kFireFrame = 3;
    static constexpr int kFireFrameCount = 3;
    static constexpr int kBombFrame = 6;

    /// A piece showing sheet frame `frame`; null when the sprite cannot be set up.
    static std::shared_ptr<ZQ_Sp> createNode(const std::string& frame, int kind);

    /// A piece on the board is tagged 1000 + its cell (0..48), falling or not.
    static constexpr int kFirstPieceTag = 1000;
    static constexpr int kLastPieceTag = 1048;

    /// `node`, a child of the board, as a piece, or null. The board's children
    /// are mostly plain pieces and plain sprites (tiles, HUD, effects): the
    /// tag, then the exact type answer before any cast.
    [[nodiscard]] static ZQ_Sp* of(eng::Node& node) {
        if (node.tag() < kFirstPieceTag || node.tag() > kLastPieceTag) return nullptr;
        const std::type_info& type = typeid(node);
        if (type == typeid(ZQ_Sp)) return static_cast<ZQ_Sp*>(&node);
        if (type == typeid(eng::Sprite)) return nullptr;
        return dynamic_cast<ZQ_Sp*>(&node);
    }

    ZQ_Sp() = default;
    ~ZQ_Sp() override;

    /// Sets the sprite to `frame`, resets the members, adds the lock children
    /// of a fruit and starts the idle loop. False when the frame cannot be had.
    virtual bool initSp(const std::string& frame, int kind);

    /// Runs frames first..first+n-1 of `prefix` forever under action tag `tag`.
    void set_act_ex(const std::string& prefix, int first, int n, float delay, int tag);

    /// Falls `fallDist` design points, then re-tags itself on its new cell.
    void moveDown();
    void moveStop();
    /// Drops in as a new piece onto cell (col, row).
    void actAddNew();
    void addNewStop();
    /// The first drop of a dealt piece onto its cell at the board's entry.
    void actAddNew_init();
    void addNewStop_init();

    /// "sp%d_" filled with this piece's kind.
    [[nodiscard]] std::string framePrefix() const;
    /// The name of frame `n` of kind `kind`: "sp<kind>_<n>.png".
    [[nodiscard]] static std::string frameName(int kind, int n);
    [[nodiscard]] bool isFruit() const { return kind >= 0 && kind <= 3; }
    [[nodiscard]] bool isSpecial() const { return isBomb || isFire || isCross; }
    /// The specials it carries, as the rules' flags (rules::SpecialFlag).
    [[nodiscard]] std::uint8_t specialFlags() const {
        return static_cast<std::uint8_t>((isBomb ? rules::kBombFlag : 0) | (isFire ? rules::kFireFlag : 0) |
                                         (isCross ? rules::kCrossFlag : 0));
    }
    /// The centre of cell (col, row) in window points.
    [[nodiscard]] static eng::Vec2 cellCentre(int col, int row);

    // ---- members, in the game's order ---------------------------------------
    int kind = 0;
    /// 1 = not in the group being searched or cleared; 2 or more = member of it.
    int linkMark = 1;
    int col = 0;
    int row = 0;
    /// Design points the piece still has to fall (a multiple of 41).
    int fallDist = 0;
    bool isMoving = false;
    /// Dealt with the screen, its first drop onto the board not yet started.
    bool awaitDrop = true;
    bool isAdding = false;
    bool isBomb = false;
    bool isFire = false;
    bool isCross = false;
    /// Its clear animation is over; the check may remove it.
    bool isCleared = false;
    /// Flying into the tapped cell as part of a group of four or more.
    bool isMerging = false;
    /// 0 free, 1 one lock, 2 two locks.
    int lockLevel = 0;
    bool bombQueued = false;
    int bombWave = 0;
    bool fireQueued = false;
    bool crossQueued = false;
};

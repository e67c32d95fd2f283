#pragma once
// The board of the play screen: 7 × 7 cells of pieces (tagged 1000 + cell)
// over formation tiles (10000 + cell), and the play on them — the deal, the
// tap and its group, the clears, the specials and their chains, the falls and
// refills, the settle, the dead board's reshuffle and the shake. The rules
// themselves are src/rules/'s (the group a tap finds and the special its
// shape leaves, what a sweep reaches and does, the falls, the deal's and the
// new pieces' kinds, the booking and the dead-board test, the reshuffle's
// draw): the board reads itself into the rules' value, applies what they
// return to its pieces, and keeps the timing, the pictures and the effects.
//
// The board knows its screen only through the hooks declared at the end
// ("what the board asks of its screen"): the play screen (ZQ_Game) answers
// them with its effects, HUD and tutorial; a test may answer them with a
// screen that only records the calls.
//
// The members are defined across src/board/* by concern: board build, tap,
// group search, clearing, specials, play loop, settle.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/zq_sp.h"
#include "engine/core/animation.h"
#include "engine/core/geometry.h"
#include "rules/board_value.h"
#include "rules/group.h"
#include "rules/turn.h"
#include "shell/scaling.h"
#include "ui/zq_screen.h"

class PieceIndex;

class ZQ_Board : public ZQ_Screen {
  public:
    static constexpr int kCells = 49;
    static constexpr int kSide = 7;
    /// Tag of the piece on cell i is kPieceTag + i; of its formation tile kTileTag + i.
    static constexpr int kPieceTag = 1000;
    static constexpr int kTileTag = 10000;
    static constexpr int kPieceZ = 10;
    static constexpr int kTileZ = 9;
    /// Special pieces stand over the plain ones, a fire over the others.
    static constexpr int kSpecialZ = 11;
    static constexpr int kFireZ = 12;
    /// The sparkle of a cleared piece: its z-order, over the pieces, and the tag every sparkle
    /// shares, clear of the tiles' so that a look-up of cell 0's tile never finds a sparkle.
    static constexpr int kSparkleZ = 20;
    static constexpr int kSparkleTag = 12000;

    /// What a special piece is and what a group leaves (specialToMake,
    /// Arrangement::specials, dressSpecial).
    enum Special : int { kNoSpecial = 0, kBombSpecial = 1, kFireSpecial = 2, kCrossSpecial = 3 };

    ZQ_Board();
    ~ZQ_Board() override;

    /// The tap on the board: a tap the board or its screen cannot take now is
    /// claimed and does nothing; otherwise the piece under it starts its group.
    bool onTouchBegan(const eng::Touch& touch) override;

    /// The one phase of play. The board's own phases follow a tap from rest
    /// to rest; the play screen adds the skill, its start and its end.
    /// Pause, super mode and the notices are not phases: they stay flags.
    enum class Phase {
        Built,        ///< the screen is built; the first loop step starts the play
        Entry,        ///< the dealt board drops in, row by row, and glides home
        AtRest,       ///< waiting for a tap
        Flash,        ///< a pair flashes: taps wait for it
        Clearing,     ///< a tapped group's clear animations, then its check
        Chain,        ///< specials go off, crosses, fires, then bombs in waves
        Fitting,      ///< the merged group becomes its special
        Dealing,      ///< the clear is over: the falls are computed
        Falling,      ///< pieces fall into the gaps
        Refilling,    ///< new pieces drop in; the settle follows
        Reshuffling,  ///< a dead board (or a paid shake) draws new kinds
        Skill,        ///< a lightning's bolts are on their way
        TimeOut,      ///< the time-out picture shows
        Result,       ///< the result sequence
    };
    /// The phase of the board alone (Entry to Reshuffling, or AtRest).
    [[nodiscard]] Phase boardPhase() const;
    /// The phase of play; the play screen adds its own.
    [[nodiscard]] virtual Phase phase() const { return boardPhase(); }
    /// Something on the board is under way: the one test of the tap, the
    /// skills, the pause press, the shake poll and the built-in player's wait.
    [[nodiscard]] bool busy() const;

    // The design's names for the board's phases, read from the one phase.
    /// The dealt board drops in row by row.
    [[nodiscard]] bool isInitDrop() const { return boardPhase_ == Phase::Entry; }
    /// A tapped (or struck) group is being cleared: its animations, then its check.
    [[nodiscard]] bool isChecking() const { return boardPhase_ == Phase::Clearing; }
    /// A chain is under way.
    [[nodiscard]] bool inEffects() const { return boardPhase_ == Phase::Chain; }
    /// The group's special is made once no piece is merging.
    [[nodiscard]] bool needFit() const { return boardPhase_ == Phase::Fitting; }
    /// The clearing is over: the falls are computed once no piece is marked.
    [[nodiscard]] bool canDoDeal() const { return boardPhase_ == Phase::Dealing; }
    /// Falls and refills are under way.
    [[nodiscard]] bool isDropping() const { return boardPhase_ == Phase::Falling; }
    /// A reshuffle is under way: the play loop does nothing but its draws.
    [[nodiscard]] bool isResetting() const { return boardPhase_ == Phase::Reshuffling; }

    // ======================================================================
    // Read-only helpers for tests, the scenario runner and the built-in player.
    // They hold no rule of the game.
    // ======================================================================

    /// The piece with tag 1000 + cell, or null.
    [[nodiscard]] ZQ_Sp* pieceAt(int cell) const;
    /// Whether any piece among the children, resting or on its way, passes
    /// `test` (a predicate or a flag member of ZQ_Sp).
    template <class Test>
    [[nodiscard]] bool anyPiece(Test test) const {
        for (const auto& child : children()) {
            const ZQ_Sp* piece = ZQ_Sp::of(*child);
            if (piece != nullptr && std::invoke(test, *piece)) return true;
        }
        return false;
    }

    /// What a tap on `cell` would find, read without touching the board.
    struct GroupReading {
        int linkNum = 0;  ///< 0 when the cell is empty or its piece is locked
        int rowCount = 0;
        int colCount = 0;
        int specialToMake = 0;
    };
    /// Runs the game's own search on a scratch copy of the marks.
    [[nodiscard]] GroupReading groupAt(int cell) const;
    /// The pieces the last group search linked (linkNum): after a tap, the size of its group.
    [[nodiscard]] int groupSize() const { return linkNum; }
    /// The Special the tapped group leaves in the tapped cell (specialToMake).
    [[nodiscard]] int groupSpecial() const { return specialToMake; }
    /// The largest group on the board when the groups were last counted (maxLinkNum).
    [[nodiscard]] int largestGroupSize() const { return maxLinkNum; }
    /// The formation counter of `cell`, 0..4.
    [[nodiscard]] int tileCounter(int cell) const { return cellState[static_cast<std::size_t>(cell)]; }

    /// Pieces cleared (killNum) and crosses, fires and bombs gone off (the
    /// pieces their sweeps hit), as the settle books them into score and magic.
    struct Tally {
        int killNum = 0;
        int crossNum = 0;
        int fireNum = 0;
        int bombNum = 0;
    };
    /// What the move under way has counted; the settle books it and starts from nought.
    [[nodiscard]] Tally moveTally() const { return {killNum, crossNum, fireNum, bombNum}; }
    /// What the settle steps of this play have booked, summed.
    [[nodiscard]] const Tally& settledTally() const { return settleTotals; }

    /// Where a chain stands: crosses go off first, then fires, then bombs in
    /// waves; bombWaveNow is the wave armed next.
    struct ChainReading {
        bool inCrossPhase = false;
        bool inFirePhase = false;
        bool inBombPhase = false;
        int bombWaveNow = 0;
    };
    [[nodiscard]] ChainReading chain() const { return {inCrossPhase, inFirePhase, inBombPhase, bombWaveNow}; }

    /// The combo row towards super mode (groups of three or more, each within
    /// kComboSteps loop steps of the last) and super mode's own clock.
    struct ComboReading {
        int comboCount = 0;
        int comboTicks = 0;
        bool isSuper = false;
        int superTicks = 0;
    };
    [[nodiscard]] ComboReading combo() const { return {comboCount, comboTicks, isSuper, superTicks}; }

    /// Magic collected in this play, 0..m_v.
    [[nodiscard]] int collectedMagic() const { return magic; }
    /// A reshuffle started and the board has no tappable group yet: it is
    /// drawing, or it gave up and waits to be tested again (isReshuffling).
    [[nodiscard]] bool reshuffleUnfinished() const { return isReshuffling; }
    /// The dealt board has come in and not settled yet: a reshuffle now stops
    /// only the pieces' loops, never the glide of a row still coming home (afterEntry).
    [[nodiscard]] bool entryJustEnded() const { return afterEntry; }
    /// The no-magic notice of a shake is showing: a second shake shows no second one.
    [[nodiscard]] bool noMagicNoticeShowing() const { return isNoMagicShowing; }

    /// The board as the rules' plain value (pieces, tiles, tallies, score,
    /// magic and its capacity, combo and super mode), for playing turns
    /// without the screen (rules/turn.h). Meant for a board at rest.
    [[nodiscard]] rules::BoardValue boardValue() const;

    /// A board laid out by a test or scenario: kinds (0..3, 5 gold), specials
    /// (0 none, 1 bomb, 2 fire, 3 cross) and locks (0..2) by cell index.
    struct Arrangement {
        std::array<int, kCells> kinds{};
        std::array<int, kCells> specials{};
        std::array<int, kCells> locks{};
        /// When given, the formation counters (0..4) of every cell, set before the locks.
        std::optional<std::array<int, kCells>> tiles;
    };
    /// Gives the resting pieces the arrangement's kinds, pictures, specials and
    /// locks, as the reshuffle changes kinds. A lock put on a cell whose
    /// formation counter is below a lock cell's (3 for one lock, 4 for two) raises
    /// the counter to that value, so the lock closes its column as map locks do.
    /// Only for a board at rest.
    void arrangeBoard(const Arrangement& arrangement);

    // ======================================================================
    // Board (tiles, locks, dealing)
    // ======================================================================

    /// Left edge of the board in design points, and the pitch of its cells in
    /// both directions: the piece on (col, row) stands at cellPoint(col, row).
    static constexpr int boardLeft = 13;
    static constexpr float cellPitch = 41.0f;
    /// Design y of the bottom row's pieces.
    static constexpr float kBottomRowY = 106.0f;
    /// A formation tile sits two points right of its piece.
    static constexpr eng::Vec2 kTileOffset{2, 0};
    /// A piece is dealt in its column this far above its cell.
    static constexpr eng::Vec2 kDealOffset{0, kDesignFrame.height};
    /// New pieces wait stacked in their column above the top edge: the k-th
    /// from the bottom of n at cellPoint(col, k, kRefillOffset), k = 1..n.
    static constexpr eng::Vec2 kRefillOffset{0, 395};
    /// The window point of the piece on (col, row), moved by `offset` design points.
    [[nodiscard]] static eng::Vec2 cellPoint(int col, int row, eng::Vec2 offset = {});
    /// The board's cells in window points, with a few points to spare for a
    /// piece's glow: pieces show only inside it, so new ones dropping in from
    /// above the board never pass over the HUD.
    [[nodiscard]] static eng::Rect boardArea();
    /// Adds a piece to the board: a child of the screen clipped to boardArea().
    ZQ_Sp* addPiece(std::shared_ptr<ZQ_Sp> piece, int z, int tag);
    /// A lock cell's counter is this plus the locks of the piece dealt on it (3 or 4).
    static constexpr int kLockCellBase = 2;

    /// Tiles, pieces and locks of the current level, dealt off the top of the screen.
    void buildBoard();
    /// Gives a fruit its hidden glow overlay (frame 2 of its kind).
    void addGlow(ZQ_Sp* piece, int frameNumber);
    /// Wears down the formation tile of `cell` (a piece on it was removed).
    void dealZhen(int cell);

    // ======================================================================
    // Tap and group search
    // ======================================================================

    /// Groups of three or more, each within kComboSteps of the one before, that start super mode.
    static constexpr int kSuperCombo = rules::kSuperCombo;
    /// Loop steps a combo waits for its next group.
    static constexpr int kComboSteps = 35;
    /// Loop steps super mode lasts.
    static constexpr int kSuperSteps = 280;
    /// Idle loop steps after the last clear before the hint pulses.
    static constexpr int kHintIdleSteps = 100;

    /// Makes `piece` the tapped piece (tap members, specialToMake 0, idleTicks 0).
    void recordTap(ZQ_Sp* piece);
    /// The group a tap on the tapped piece finds (rules::searchTap): its
    /// marks raised on the pieces from where they stood, linkNum its size.
    rules::Group searchTappedGroup();
    /// Every piece unmarked (linkMark 1).
    void unmarkAll();
    /// Every piece unmarked, its hint pulse stopped and its scale back to 1.
    void resetPieceMarks();
    /// What the tapped group starts by its size: a flash (one or two), a clear
    /// (three, or gold), a merge into a special (four or more). Returns the pieces started.
    int startGroup(ZQ_Sp* tapped, const rules::Group& group);
    /// A group of three or more counts towards super mode.
    void countCombo();

    /// Clear animations and their end call-backs.
    void funcXiaoChu2(ZQ_Sp* piece);
    void funcXiaoChu3(ZQ_Sp* piece);
    void funcXiaoChu4(ZQ_Sp* piece);
    void funcXiaoChuXXX(ZQ_Sp* piece);
    void tempFuncX(ZQ_Sp* piece);
    void tempFunc0(ZQ_Sp* piece);
    void tempFunc1(ZQ_Sp* piece);
    /// End of a merge move: removes the piece.
    void tempFunc2(ZQ_Sp* piece);

    /// A hit: breaks one lock of a locked piece, otherwise removes it from the board.
    void hitPiece(ZQ_Sp* piece);
    /// The check of a cleared group, run by the play loop while isChecking.
    void checkClear();

    // ======================================================================
    // Special pieces and chains
    // ======================================================================

    /// Makes the group's special piece in the tapped cell.
    void tempFuncFit();
    /// Dresses a fruit as special `special` (a Special): flag,
    /// overlay, loop or cross mark, and the special's z-order on the screen.
    void dressSpecial(ZQ_Sp* piece, int special);
    /// The z-order of a special piece on the screen (the plain piece's otherwise).
    static int specialZ(int special);
    /// A cross at window point (x, y) with tag `tag` goes off.
    void tempFuncCross(float x, float y, int tag);
    /// A fire of `kind` at (x, y) goes off.
    void tempFuncFire(float x, float y, int kind);
    /// A bomb at (x, y) with tag `tag` goes off.
    void tempFuncBomb(float x, float y, int tag);
    /// Cross phase first, whatever set the chain off.
    void startChain();
    /// The group's own crosses, fires and bombs go off (part of the check).
    void fireGroupSpecials();
    /// A special piece goes off: it is hit (a locked one loses a lock and
    /// stays), `counter` counts the hit, then its sweep runs from where it stood.
    void goOff(ZQ_Sp* piece, int special, int& counter);
    /// The sweep of `sweeper` (a Special) reaches `piece` and does what
    /// rules::sweepHit says: a piece it hits is counted in `counter`.
    void meetSweep(ZQ_Sp* piece, int sweeper, int& counter);
    /// The crosses (or fires) queued by sweeps go off in cell order; false when none was queued.
    bool setOffQueued(int special);
    /// One step of the chain phases while inEffects.
    void dealEffects();
    /// The cross mark's animation ended: it holds its last frame.
    void sp_act_over_efx_cross(eng::Node* mark);

    // ======================================================================
    // Falls and refills
    // ======================================================================

    /// Computes the falls once the clearing is over.
    void dealStep();
    void fallAndRefillStep();

    // ======================================================================
    // Settle, dead board, reshuffle and shake
    // ======================================================================

    [[nodiscard]] int getMapData(int cell) const { return mapData[static_cast<std::size_t>(cell)]; }
    static constexpr int kDeadBoardRetestSteps = 28;
    /// Board-wide group count into maxLinkNum.
    void countGroups();
    /// Whether some tap can clear a group: a group of three or more with a free
    /// piece to tap. A board without one is dead, even when it holds a group of
    /// locked pieces only.
    [[nodiscard]] bool hasTappableGroup() const;
    /// A reshuffle that gave up left the board dead: once the board has rested
    /// a while, it is tested and reshuffled again.
    void retestDeadBoard();
    /// The settle step: books score and magic, reshuffles a dead board.
    void check_link();
    void resetGame();
    void resetOver();
    void resetGameNoMagic();
    void resetNoMagicOver();
    /// One reshuffle step while isResetting and isReshuffling are set.
    void reshuffleStep();
    /// The shake poll, at the start of every play-loop step.
    void makeAccelerate();
    /// Shows every fruit's pictures for `kind`, keeping its special look.
    void setPieceKindPictures(ZQ_Sp* piece, int kind);

    // ======================================================================
    // Frame animations of the pieces' looks and of the screen's effects
    // ======================================================================

    eng::AnimationPtr loadAct(const std::string& stem, int n, float delay);
    eng::AnimationPtr loadAct_ex(const std::string& stem, int first, int count, float delay);

    /// What the tutorial makes of a tap on a piece (tap step 8).
    enum class TeachGate { Proceed, Refuse, Swallow };

  protected:
    void setBoardPhase(Phase phase) { boardPhase_ = phase; }

    // The state of play that the play screen reads and moves on too.
    int linkNum = 0;
    /// A pair is flashing, or a tapped group is clearing: taps wait.
    bool isBusy = false;
    /// The idle hint is armed (by a clear or a reshuffle): it pulses once the
    /// board has been idle kHintIdleSteps, then waits for the next clear.
    bool hintArmed = false;
    /// Loop steps idle since the last tap, clear or pause, for the hint.
    int idleTicks = 0;
    /// The idle hint has set pieces pulsing since the last tap: only then has
    /// the tap a pulse to stop (looking one up on every piece is a scan of
    /// every running action).
    bool hintPulsing = false;
    bool hasTapped = false;
    int comboCount = 0;
    int comboTicks = 0;
    bool isSuper = false;
    int superTicks = 0;
    bool inBombPhase = false;
    int phaseTicks = 0;
    int initDropRow = 0;
    bool afterEntry = false;
    bool isFalling = false;
    bool needNew = false;
    bool isRefilling = false;
    /// Magic collected in this play, 0..m_v.
    int magic = 0;
    bool isReshuffling = false;
    /// Reshuffle notices still showing: only the last one's end may stop the
    /// reshuffle it was shown for, never an earlier notice's.
    int resetNoticesShowing = 0;

  private:
    /// The board's phase as the rules move it on (Entry to Reshuffling, or
    /// AtRest); Falling stands for the whole drop, whose refill boardPhase() tells.
    Phase boardPhase_ = Phase::AtRest;
    /// Formation counter of each cell, 0..4.
    std::array<int, kCells> cellState{};
    // The state of a clear under way, read and written only by the board.
    /// The tapped piece's cell.
    int tapCol = 0;
    int tapRow = 0;
    float tapX = 0;
    float tapY = 0;
    int tapTag = 0;
    int tapKind = 0;
    /// A Special: what the tapped group leaves in the tapped cell.
    int specialToMake = kNoSpecial;
    int killNum = 0;
    int maxLinkNum = 0;
    bool inCrossPhase = false;
    bool inFirePhase = false;
    int bombWaveNow = 0;
    /// The wave of the blast now going off: 0 for the group's own bombs.
    int blastWave = 0;
    /// One step of a chain, from the first special set off to the last one
    /// its sweeps set off in turn (specials.cpp). Its sweeps share one
    /// reading of the board, as pieces only leave it meanwhile, and the
    /// specials gone off are booked into the profile's all-time counters once,
    /// at its end: a step's saves are committed together anyway, and a wave
    /// of bombs would otherwise write its counter once a bomb.
    class ChainStep;
    /// The reading of the chain's step under way, or null.
    const PieceIndex* chainIndex = nullptr;
    struct GoneOff {
        int cross = 0;
        int fire = 0;
        int bomb = 0;
    };
    GoneOff goneOff;
    int crossNum = 0;
    int fireNum = 0;
    int bombNum = 0;
    std::array<int, kSide> colNewCount{};
    int allNum = 0;
    Tally settleTotals;
    /// 1 = the cell holds a settled piece, 0 = its piece was removed and it
    /// waits for the fall and refill.
    std::array<int, kCells> mapData{};
    void setMapData(int cell, int value) { mapData[static_cast<std::size_t>(cell)] = value; }
    /// Loop steps at rest since a reshuffle gave up on a board that drew no
    /// group; at kDeadBoardRetestSteps the board is tested again.
    int deadBoardWait = 0;
    bool isNoMagicShowing = false;
    /// A paid shake is still being read: a shake lasts longer than the
    /// reshuffle it paid for, and must not be read a second time on the magic
    /// it already spent. Cleared when the readings calm down or the notice ends.
    bool shakeStillHeld = false;
    /// The animation built last by loadAct or loadAct_ex.
    eng::AnimationPtr lastAnimation;
    /// Animations already built, by stem, frames and delay: an animation is
    /// only read by the actions that play it, so one serves every effect.
    /// A play builds a dozen, looked up thousands of times: a short list
    /// compared by number first is quicker than hashing a name each time.
    struct BuiltAnimation {
        std::string stem;
        int first = 0;
        int count = 0;
        long delayMs = 0;
        eng::AnimationPtr animation;
    };
    std::vector<BuiltAnimation> effectAnimations;

  protected:
    // ======================================================================
    // What the board asks of its screen. The rules call these at the moments
    // named; none of them changes the board's state, except that the two
    // panels call resetOver and resetNoMagicOver back when they close.
    // ======================================================================

    /// Whether the screen lets a tap reach the board now: it is playing, not
    /// paused and not ended.
    [[nodiscard]] virtual bool screenTakesTaps() const = 0;

    // Effects: decorations that remove themselves.
    /// A cleared piece of a group of three (or gold) sparkles at (x, y).
    virtual void addParEfx(const std::string& name, float x, float y, int z, int tag) = 0;
    /// A cleared gold piece's coin rises from (x, y).
    virtual void addGoldEfx(float x, float y) = 0;
    /// A bomb's blast at (x, y), one per cell it reaches.
    virtual void addBombEfx(float x, float y) = 0;
    /// A fire at (x, y), and one on every piece it burns.
    virtual void addFireEfx(float x, float y) = 0;
    /// A cross's beams through (x, y).
    virtual void addCrossEfx(float x, float y) = 0;
    /// A lock at (x, y) breaks.
    virtual void addLockEfx(float x, float y) = 0;
    /// A formation tile at (x, y) wears down; `kind` 1 to the plain cell, 2 to the worn tile.
    virtual void addZhenEfx(float x, float y, int kind) = 0;
    /// Super mode begins.
    virtual void addSuperEfx() = 0;

    // HUD.
    /// Praise banner n: 0 a group of three, 1 a special made, 2 a special going off.
    virtual void gameShowOOO(int n) = 0;
    /// The profile's levelScore changed.
    virtual void showScore() = 0;
    /// `magic` changed.
    virtual void dealGameMagic() = 0;
    /// A dead board is being reshuffled: the reset panel shows, then resetOver.
    virtual void showResetPanel() = 0;
    /// A shake without enough magic: the no-magic panel shows, then resetNoMagicOver.
    virtual void showNoMagicPanel() = 0;

    // Tutorial.
    /// Gates a tap and advances the steps.
    virtual TeachGate teachTapGate(ZQ_Sp* piece) = 0;
    /// End of a clearing wave: the next step's pictures on level 1.
    virtual void teachShowAfterWave() = 0;
    /// The refill rule of level 1's tutorial: may replace the drawn kind.
    [[nodiscard]] virtual int teachRefillKind(int kind) const = 0;
};

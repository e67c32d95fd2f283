#pragma once
// The play screen: one level of the game. The layer owns the board (pieces
// tagged 1000 + cell, formation tiles tagged 10000 + cell) and the HUD; its
// members hold the state of one play. Taps, the skill buttons and the shake
// start changes on the board, and `updateGame`, run every 0.03 s, carries them
// through one phase per step.
//
// The members are defined across files by concern: src/board/* (board build,
// tap, group search, clearing, specials, play loop, settle) and src/play/*
// (screen build and HUD, effects, hint, and the result, pause, skills and
// tutorial files).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/animation.h"
#include "engine/core/geometry.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"

class ZQ_Sp;

class ZQ_Game : public eng::Layer {
  public:
    static constexpr int kCells = 49;
    static constexpr int kSide = 7;
    /// Tag of the piece on cell i is kPieceTag + i; of its formation tile kTileTag + i.
    static constexpr int kPieceTag = 1000;
    static constexpr int kTileTag = 10000;
    static constexpr int kPieceZ = 10;
    static constexpr int kTileZ = 9;
    /// Steps of 0.03 s that make one second of play time.
    static constexpr int kStepsPerSecond = 28;
    static constexpr float kStepInterval = 0.03f;

    /// A new scene holding a new play screen for the profile's current level.
    static std::shared_ptr<eng::Scene> scene();
    /// A new play screen, built; null when the build failed.
    static std::shared_ptr<ZQ_Game> createNode();

    ZQ_Game();
    ~ZQ_Game() override;

    /// Builds the screen: sheets, background, board, HUD and the hidden panels.
    virtual bool initRes();
    /// One step of the play loop.
    void updateGame();

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    /// The tap handler: every touch that begins on the screen is claimed.
    bool onTouchBegan(const eng::Touch& touch) override;

    // ======================================================================
    // Read-only helpers for tests, the scenario runner and the built-in player.
    // They hold no rule of the game.
    // ======================================================================

    /// The piece with tag 1000 + cell, or null.
    [[nodiscard]] ZQ_Sp* pieceAt(int cell) const;
    /// The board is waiting for a tap: playing, and no clear, chain, merge,
    /// fall, refill, reshuffle or entry under way.
    [[nodiscard]] bool isAtRest() const;

    /// What a tap on `cell` would find, read without touching the board.
    struct GroupReading {
        int linkNum = 0;  ///< 0 when the cell is empty or its piece is locked
        int rowCount = 0;
        int colCount = 0;
        int specialToMake = 0;
    };
    /// Runs the game's own search on a scratch copy of the marks.
    [[nodiscard]] GroupReading groupAt(int cell) const;

    /// A board laid out by a test or scenario: kinds (0..3, 5 gold), specials
    /// (0 none, 1 bomb, 2 fire, 3 cross) and locks (0..2) by cell index.
    struct Arrangement {
        std::array<int, 49> kinds{};
        std::array<int, 49> specials{};
        std::array<int, 49> locks{};
        /// When given, the formation counters (0..4) of every cell, set before the locks.
        std::optional<std::array<int, 49>> tiles;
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

    /// Left edge of the board in design points; piece x = boardLeft + 21 + 41 × col.
    int boardLeft = 13;
    float cellPitch = 41.0f;
    /// Formation counter of each cell, 0..4.
    std::array<int, 49> cellState{};

    /// Tiles, pieces and locks of the current level, dealt off the top of the screen.
    void buildBoard();
    /// The kind of a piece dealt on `cell` at the build: the level's preset or a random fruit or gold.
    int dealKind(int cell, bool preset);
    /// The kind of a new piece dropped in after a clear.
    int refillKind();
    /// Gives a fruit its hidden glow overlay (frame 2 of its kind).
    void addGlow(ZQ_Sp* piece, int frameNumber);
    /// Wears down the formation tile of `cell` (a piece on it was removed).
    void dealZhen(int cell);

    // ======================================================================
    // Tap and group search
    // ======================================================================

    int linkNum = 0;
    float tapX = 0;
    float tapY = 0;
    int tapTag = 0;
    int tapKind = 0;
    int tapCol = 0;
    int tapRow = 0;
    /// 0 none, 1 bomb, 2 fire, 3 cross.
    int specialToMake = 0;
    bool isBusy = false;
    bool isChecking = false;
    bool hintArmed = false;
    int idleTicks = 0;
    bool hasTapped = false;
    int killNum = 0;
    int comboCount = 0;
    int comboTicks = 0;

    /// The special a group leaves, from its size and its counts through the tapped piece.
    static int specialForShape(int linkNum, int rowCount, int colCount, bool goldGroup);

    /// The twelve search steps; each links the neighbour in its direction and follows on.
    void check_sp_u(int col, int row);
    void check_sp_d(int col, int row);
    void check_sp_l(int col, int row);
    void check_sp_r(int col, int row);
    void check_sp_u_l(int col, int row);
    void check_sp_u_r(int col, int row);
    void check_sp_d_l(int col, int row);
    void check_sp_d_r(int col, int row);
    void check_sp_l_u(int col, int row);
    void check_sp_l_d(int col, int row);
    void check_sp_r_u(int col, int row);
    void check_sp_r_d(int col, int row);
    /// linkNum = 1 and the four first steps from (col, row).
    void searchGroupFrom(int col, int row);
    /// Makes `piece` the tapped piece (tap members, specialToMake 0, idleTicks 0).
    void recordTap(ZQ_Sp* piece);
    /// rowCount and colCount of the marked group through the tapped piece.
    void countShape(int& rowCount, int& colCount) const;
    /// Every piece unmarked (linkMark 1).
    void unmarkAll();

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
    /// The idle hint: pulses the first group of three or more in cell order.
    void testGame();

    // ======================================================================
    // Special pieces and chains
    // ======================================================================

    bool needFit = false;
    bool inEffects = false;
    bool inCrossPhase = false;
    bool inFirePhase = false;
    bool inBombPhase = false;
    int bombWaveNow = 0;
    int phaseTicks = 0;
    int crossNum = 0;
    int fireNum = 0;
    int bombNum = 0;
    bool isSuper = false;
    int superTicks = 0;

    /// The wave of the blast now going off: 0 for the group's own bombs.
    int blastWave = 0;

    /// Makes the group's special piece in the tapped cell.
    void tempFuncFit();
    /// Dresses a fruit as special `special` (1 bomb, 2 fire, 3 cross): flag,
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
    /// One step of the chain phases while inEffects.
    void dealEffects();
    /// The cross mark's animation ended: it holds its last frame.
    void sp_act_over_efx_cross(eng::Node* mark);

    // ======================================================================
    // Play loop
    // ======================================================================

    /// 0 built, 2 entering and playing, 4..8 the result sequence.
    int gameState = 0;
    /// 0 playing, 1 time-out picture, 2 result to compute, 3 computed.
    int overState = 0;
    bool isInitDrop = false;
    int initDropRow = 0;
    bool afterEntry = false;
    int timeLeft = 0;
    int timeTick = 0;
    bool canDoDeal = false;
    bool canDeal = false;
    bool isDropping = false;
    bool isFalling = false;
    bool needNew = false;
    bool isRefilling = false;
    std::array<int, 7> colNewCount{};
    int fallOffset = 0;
    bool gapSeen = false;
    /// Play-loop steps run since the screen was built (read by the built-in player).
    long loopSteps = 0;

    void boardEntryStep();
    void playStep();
    /// Time is up: the warning stops and the time-out picture shows.
    void timeUp();
    /// Computes the falls once the clearing is over.
    void dealStep();
    void fallAndRefillStep();

    // ======================================================================
    // Settle, dead board, reshuffle and shake
    // ======================================================================

    int maxLinkNum = 0;
    int allNum = 0;
    /// Magic collected in this play, 0..m_v.
    int magic = 0;
    bool isReshuffling = false;
    bool isNoMagicShowing = false;

    /// What the settle steps of this play have booked, summed (read by the scenario runner).
    struct SettleTotals {
        int killNum = 0;
        int crossNum = 0;
        int fireNum = 0;
        int bombNum = 0;
    };
    SettleTotals settleTotals;

    /// Board-wide group count into maxLinkNum.
    void countGroups();
    /// The settle step: books score and magic, reshuffles a dead board.
    void check_link();
    void resetGame();
    void resetOver();
    void resetGameNoMagic();
    void resetNoMagicOver();
    /// One reshuffle step while the profile's isResetting and isReshuffling are set.
    void reshuffleStep();
    /// The shake poll, at the start of every play-loop step.
    void makeAccelerate();
    /// Shows every fruit's pictures for `kind`, keeping its special look.
    void setPieceKindPictures(ZQ_Sp* piece, int kind);

    // ======================================================================
    // Screen build and HUD
    // ======================================================================

    eng::Size winSize;
    eng::Sprite* bgSprite = nullptr;
    eng::NumberLabel* scoreLabel = nullptr;
    eng::NumberLabel* timeLabel = nullptr;
    eng::Sprite* magicFill = nullptr;
    eng::Sprite* timeFlash = nullptr;
    eng::Sprite* timeOutSprite = nullptr;
    eng::Sprite* targetBadge = nullptr;
    eng::Sprite* skillTip = nullptr;
    std::array<eng::Sprite*, 3> oooBanner{};
    eng::Sprite* resetPanel = nullptr;
    eng::Sprite* resetNoMagicPanel = nullptr;
    bool isPause = false;
    bool isTsOpen = false;
    bool isTargetReached = false;
    bool isTimeFlashing = false;
    bool isSkillTipShown = false;
    std::array<bool, 24> cjOpenAtStart{};

    /// Node tags of the HUD.
    static constexpr int kDimTag = 8000;
    static constexpr int kPausePanelTag = 8001;
    static constexpr int kResultPanelTag = 8002;
    static constexpr int kPauseButtonTag = 10;
    static constexpr int kMagicCapTag = 6000;
    static constexpr int kMagicNowTag = 6001;
    /// Skill buttons and costs, advisor 0's tag; advisor 1's is one more.
    static constexpr int kSkillNotHiredTag = 5000;
    static constexpr int kSkillShortTag = 5002;
    static constexpr int kSkillReadyTag = 5004;
    static constexpr int kSkillCostTag = 5006;

    /// Refreshes the magic bar, the collected-magic number and the skill buttons from `magic`.
    void dealGameMagic();
    /// The time label shows `timeLeft` as the clock does ("0%d" under ten).
    void showTimeLeft();
    /// The last-ten-seconds warning follows timeLeft.
    void updateTimeFlash();
    /// End of the time-out picture: the result can be computed.
    void do_over_state();
    /// The score label shows levelScore; the target stamp pops the first time it is reached.
    void showScore();
    /// A button of two sheet frames on `parent`.
    eng::Menu* addBTN(eng::Node* parent, const std::string& normal, const std::string& pressed, eng::Vec2 pos,
                      void (ZQ_Game::*handler)(eng::ButtonItem*), bool visible, int z, int tag);
    /// A button of one sheet frame, pressed look tinted grey.
    eng::Menu* addBTN_ex(const std::string& frame, eng::Node* parent, eng::Vec2 pos,
                         void (ZQ_Game::*handler)(eng::ButtonItem*), bool visible, int z, int tag);
    /// A number label built as the shared number widget builds them.
    static std::shared_ptr<eng::NumberLabel> makeNumberLabel(int value, const std::string& digitFile);

    // ======================================================================
    // Effects
    // ======================================================================

    /// The animation built last by loadAct or loadAct_ex.
    eng::AnimationPtr lastAnimation;
    /// Effect animations already built, by stem, frames and delay: an animation
    /// is only read by the actions that play it, so one serves every effect.
    std::unordered_map<std::string, eng::AnimationPtr> effectAnimations;

    eng::AnimationPtr loadAct_re(const std::string& stem, int n, float delay);
    eng::AnimationPtr loadAct(const std::string& stem, int n, float delay);
    eng::AnimationPtr loadAct_ex(const std::string& stem, int first, int count, float delay);
    void act_over(eng::Node* node);
    void act_over_cross(eng::Node* node);
    void addParEfx(const std::string& name, float x, float y, int z, int tag);
    void addGoldEfx(float x, float y);
    void addBombEfx(float x, float y);
    void addFireEfx(float x, float y);
    void addCrossEfx(float x, float y);
    void addLockEfx(float x, float y);
    void addZhenEfx(float x, float y, int kind);
    void addSuperEfx();
    void addYhEfx(float x, float y, int unused);

    // ======================================================================
    // Pause, result and prompt panels — defined in game_pause.cpp and game_result_*.cpp
    // ======================================================================

    bool isWin = false;
    bool haveCj = false;
    int newCjNum = 0;
    bool cjTsShowing = false;
    int cjCursor = 0;

    /// Fills the pause panel and the result panel (called by initRes).
    void buildPausePanel(eng::Node* panel);
    void buildResultPanel(eng::Node* panel);
    void game_stop(eng::ButtonItem* item);
    void game_resume(eng::ButtonItem* item);
    void game_restart(eng::ButtonItem* item);
    void game_to_lv(eng::ButtonItem* item);
    void game_exit(eng::ButtonItem* item);
    void game_next(eng::ButtonItem* item);
    void over_to_skill(eng::ButtonItem* item);
    void ts_close(eng::ButtonItem* item);
    void dealTs(int kind);
    /// Shows praise banner n (0, 1, 2) for one second.
    void gameShowOOO(int n);
    /// The result computation (overState 2 while gameState is 2).
    void computeResult();
    /// One step of the result sequence (gameState 3 and up).
    void resultStep();
    void do_game_state();
    void do_star_over(eng::Node* star);

    /// A clear, chain, merge, fall, refill, entry or lightning is under way:
    /// pausing then would let its animations run on under the panel.
    [[nodiscard]] bool boardMoveUnderWay() const;
    /// gameState 4: opens the popup of the next achievement unlocked by this level end.
    void achievementPopupStep();
    /// gameState 5: slides the result panel in, pays the rewards and saves the progress.
    void showResultPanel();
    /// A won level's panel: the stars made ready to grow in, the next level,
    /// the best score, gold and medals, and the level marked as won.
    void payWinRewards();
    /// gameState 7: the full stars appear; the star record is reconciled with the save.
    void showResultStars();

    // ======================================================================
    // Advisors' skills — defined in game_skills.cpp and game_skills_lightning.cpp
    // ======================================================================

    std::array<int, 15> skill0Cells{};
    int skill0Count = 0;
    bool inSkill0 = false;
    bool skill0Start = false;
    int skill0Launched = 0;
    int skill0LastCell = 0;
    bool inSkill = false;

    void game_magic(eng::ButtonItem* item);
    void game_magic_no(eng::ButtonItem* item);
    void game_magic_no_magic(eng::ButtonItem* item);
    /// The lightning's step in the play loop while inSkill0.
    void skill0Step();
    /// The gate every skill button passes (it also closes level 9's tutorial);
    /// false when the press must do nothing.
    bool passSkillGate();
    void fireLightning();
    void fireRewind();
    void addSkill0Efx(int x0, int y0, int x, int y, int tag);
    void act_over_skill0(eng::Node* bolt);

    // ======================================================================
    // Tutorial — defined in game_tutorial.cpp
    // ======================================================================

    int teachStep = 0;
    /// Tags of the tutorial's picture and of its blinking frame around the cells to tap.
    static constexpr int kTeachPictureTag = 50000;
    static constexpr int kTeachFrameTag = 50001;

    /// What the tutorial makes of a tap on `piece` (tap step 8).
    enum class TeachGate { Proceed, Refuse, Swallow };
    /// The current level has a tutorial whose flag is still false.
    [[nodiscard]] bool isTeachPending() const;
    /// Gates a tap and advances the steps.
    TeachGate teachTapGate(ZQ_Sp* piece);
    /// The board's first fill has landed: the first step's pictures.
    void teachShowFirst();
    /// End of a clearing wave: the next step's pictures on level 1.
    void teachShowAfterWave();
    /// The refill rule of level 1's tutorial: may replace the drawn kind.
    [[nodiscard]] int teachRefillKind(int kind) const;
    /// A cell the pending tutorial accepts a tap on now (for the built-in
    /// player); -1 when no tutorial is pending or any piece will do.
    [[nodiscard]] int tutorialCellHint() const;
};

#pragma once
// The play screen: one level of the game, a board (ZQ_Board) with the HUD,
// panels, effects, skills and tutorial around it. Taps, the skill buttons and
// the shake start changes on the board, and `updateGame`, run every 0.03 s,
// carries them through one phase per step.
//
// The members are defined across src/play/* by concern: screen build and
// HUD, play loop, effects, hint, and the result, pause, skills and tutorial
// files. The board's own members are in src/board/.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "board/zq_board.h"
#include "engine/core/label.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "profile/level_end.h"
#include "ui/widgets.h"

class ZQ_Game : public ZQ_Board {
  public:
    /// Steps of 0.03 s that make one second of play time.
    static constexpr int kStepsPerSecond = 28;
    static constexpr float kStepInterval = 0.03f;

    /// A new scene holding a new play screen for the profile's current level.
    static std::shared_ptr<eng::Scene> scene() { return sceneOf<ZQ_Game>(); }
    /// A new play screen, built; null when the build failed.
    static std::shared_ptr<ZQ_Game> createNode() { return createNodeOf<ZQ_Game>(); }

    ZQ_Game();
    ~ZQ_Game() override;

    /// Builds the screen: sheets, background, board, HUD and the hidden panels.
    bool initRes() override;
    /// One step of the play loop.
    void updateGame();

    void onEnterTransitionDidFinish() override;
    /// The common leaving steps, without the "exit" line other screens write.
    void onExit() override;
    /// The tap handler: every touch that begins on the screen is claimed; the
    /// HUD takes its look first, then the board the tap.
    bool onTouchBegan(const eng::Touch& touch) override;

    /// The board is waiting for a tap: playing, and no clear, chain, merge,
    /// fall, refill, reshuffle or entry under way (read by tests and the built-in player).
    [[nodiscard]] bool isAtRest() const;
    /// The board's phase, or the screen's own: built, a lightning, the time-out, the result.
    [[nodiscard]] Phase phase() const override;

    /// Where a scenario, a screenshot, a test or a benchmark starts the play
    /// from: each value given replaces the play's own, and the HUD shows it.
    struct PlaySetup {
        std::optional<int> magic{};     ///< magic collected, 0..m_v
        std::optional<int> timeLeft{};  ///< whole seconds on the clock
        std::optional<int> timeTick{};  ///< loop steps into the running second
    };
    void setUp(const PlaySetup& setup);

    // ======================================================================
    // Play loop
    // ======================================================================

    /// The phases of a play (gameState): the result sequence walks them one loop step at a time.
    enum GameState : int {
        kGameBuilt = 0,         ///< built; the first loop step starts the play
        kGamePlaying = 2,       ///< the board's entry and the play
        kGameAchievements = 4,  ///< result computed: the popups of the achievements just unlocked
        kGameResultPanel = 5,   ///< the result panel slides in with what the level end paid
        kGamePanelSliding = 6,  ///< waiting for the slide to end
        kGameResultStars = 7,   ///< the full stars grow in
        kGameOver = 8,          ///< the player leaves with a button
    };
    /// Where the level's end stands (overState).
    enum OverState : int {
        kOverPlaying = 0,     ///< time is left
        kOverTimeOut = 1,     ///< the time-out picture shows
        kOverResultDue = 2,   ///< the next loop step computes the result
        kOverResultDone = 3,  ///< computed; the result sequence runs
    };
    [[nodiscard]] int gameState() const { return gameState_; }
    [[nodiscard]] int overState() const { return overState_; }
    /// Whole seconds left on the clock, and the loop steps into the running second.
    [[nodiscard]] int timeLeft() const { return timeLeft_; }
    [[nodiscard]] int timeTick() const { return timeTick_; }
    /// Play-loop steps run since the screen was built (read by the built-in player).
    [[nodiscard]] long loopSteps() const { return loopSteps_; }

    void boardEntryStep();
    void playStep();
    /// Time is up: the warning stops and the time-out picture shows.
    void timeUp();
    /// At the time-out: the pieces of a clear caught half-way are hidden and
    /// the super frame goes, so nothing burns on under the result.
    void clearLeftoversForResult();
    /// The idle hint: pulses the first group of three or more in cell order.
    void testGame();

    // ======================================================================
    // Screen build and HUD
    // ======================================================================

    /// The HUD's own nodes (null until built, the time-out picture once it has
    /// gone) and what it shows of the play.
    struct HudReading {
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
        /// The target stamp has popped: the score reached the first star's.
        bool isTargetReached = false;
        /// The last-ten-seconds warning is flashing.
        bool isTimeFlashing = false;
        /// The not-hired tip of an empty advisor's seat is showing.
        bool isSkillTipShown = false;
    };
    [[nodiscard]] const HudReading& hud() const { return hud_; }
    /// The pause panel is open.
    [[nodiscard]] bool isPause() const { return isPause_; }
    /// A lesson's panel is open: the clock and the board wait for it.
    [[nodiscard]] bool isTsOpen() const { return isTsOpen_; }

    /// Node tags of the HUD.
    static constexpr int kDimTag = 8000;
    static constexpr int kPausePanelTag = 8001;
    static constexpr int kResultPanelTag = 8002;
    static constexpr int kPauseButtonTag = 10;
    static constexpr int kMagicCapTag = 6000;
    static constexpr int kMagicNowTag = 6001;
    /// Z-orders of the pause button and of the pictures and panels over the board.
    static constexpr int kPauseButtonZ = 11;
    static constexpr int kTimeFlashZ = 20;
    static constexpr int kTargetBadgeZ = 5000;
    static constexpr int kResetPanelZ = 9000;
    static constexpr int kTimeOutZ = 10000;
    static constexpr int kBannerZ = 50000;
    static constexpr int kSkillTipZ = 99999;
    /// Skill buttons and costs, advisor 0's tag; advisor 1's is one more.
    static constexpr int kSkillNotHiredTag = 5000;
    static constexpr int kSkillShortTag = 5002;
    static constexpr int kSkillReadyTag = 5004;
    static constexpr int kSkillCostTag = 5006;

    /// Parts of initRes, in its order: the HUD around the board (time, target,
    /// gold, magic bar), the skill buttons, and the panels shown later.
    void buildHud();
    void buildSkillButtons();
    void buildPanels();
    /// The time label shows `timeLeft` as the clock does ("0%d" under ten).
    void showTimeLeft();
    /// The last-ten-seconds warning follows timeLeft.
    void updateTimeFlash();
    /// End of the time-out picture: the result can be computed.
    void do_over_state();
    /// A button handler that calls `member` of this play screen.
    widgets::Handler handle(void (ZQ_Game::*member)(eng::ButtonItem*));
    /// A number label built as the shared number widget builds them.
    static std::shared_ptr<eng::NumberLabel> makeNumberLabel(int value, const std::string& digitFile);

    // ======================================================================
    // Effects
    // ======================================================================

    /// Z-orders of the effects: over the board and the HUD, under the panels;
    /// the result stars' fireworks over the result panel.
    static constexpr int kEffectZ = 800;
    static constexpr int kFireEfxZ = 801;
    static constexpr int kBeamEfxZ = 803;
    static constexpr int kCrossEfxZ = 804;
    static constexpr int kStarEfxZ = 80000;
    /// Tags of super mode's frames along the bottom and the top edge.
    static constexpr int kSuperBottomTag = 90000;
    static constexpr int kSuperTopTag = 90001;

    void act_over(eng::Node* node);
    void act_over_cross(eng::Node* node);
    void addYhEfx(float x, float y);
    /// The fireworks burst centred on `point` of this screen.
    void addYhEfxAt(eng::Vec2 point);

    // ======================================================================
    // Pause, result and prompt panels — defined in game_pause.cpp and game_result_*.cpp
    // ======================================================================

    /// The level was won: the result reached the first star's score.
    [[nodiscard]] bool isWin() const { return isWin_; }
    /// What this level end paid and recorded, settled with the result; the panel shows it.
    [[nodiscard]] const profile::LevelEnd& levelEnd() const { return levelEnd_; }
    /// How many of the achievements this level end unlocked are still to show
    /// (below 0 when one unlock opened several), and whether one's popup is open now.
    [[nodiscard]] int newCjNum() const { return newCjNum_; }
    [[nodiscard]] bool cjTsShowing() const { return cjTsShowing_; }

    /// Fills the pause panel and the result panel (called by initRes).
    void buildPausePanel(eng::Node* panel);
    void buildResultPanel(eng::Node* panel);
    void game_stop(eng::ButtonItem* item);
    /// The player is away or asked for a pause without the pause button (the
    /// window lost its focus, the P key): a running level opens its pause
    /// panel now, or at the first play-loop step that finds the board at rest.
    void pauseWhenAtRest();
    /// Opens the pause panel, without the click of the pause button.
    void showPausePanel();
    /// The pause button shows its pressed look while a press waits for the board to rest.
    void showPauseButtonDown(bool down);
    /// The not-hired tip goes: it would stay bright above a panel's dim layer.
    void hideSkillTip();
    void game_resume(eng::ButtonItem* item);
    /// The P key: a running level pauses as pauseWhenAtRest does; a paused one continues.
    void togglePause();
    /// The phone's Back and Menu keys do nothing in play.
    void keyBackClicked() override {}
    void keyMenuClicked() override {}
    /// The desktop's and the browser's Back: a running level opens its pause
    /// panel as the pause button does, the pause panel continues, an
    /// achievement popup closes, and the result panel leads to the level map.
    void keyBackNavigated() override;
    void game_restart(eng::ButtonItem* item);
    void game_to_lv(eng::ButtonItem* item);
    void game_exit(eng::ButtonItem* item);
    void game_next(eng::ButtonItem* item);
    void over_to_skill(eng::ButtonItem* item);
    void ts_close(eng::ButtonItem* item);
    void dealTs(int kind);
    /// Takes the praise banners down at once (a lesson's panel is about to show).
    void hidePraise();
    /// The result computation (kOverResultDue while kGamePlaying): stars,
    /// achievements, rewards and records, all saved in one batch.
    void computeResult();
    /// One step of the result sequence (after kGamePlaying).
    void resultStep();
    void do_game_state();
    void do_star_over(eng::Node* star);

    /// kGameAchievements: opens the popup of the next achievement unlocked by this level end.
    void achievementPopupStep();
    /// kGameResultPanel: slides the result panel in and shows what the level end paid.
    void showResultPanel();
    /// A won level's panel: the stars made ready to grow in, the next level
    /// offered, the score, gold and medals paid.
    void payWinRewards();
    /// kGameResultStars: the full stars appear; the level's entry takes its record.
    void showResultStars();

    // ======================================================================
    // Advisors' skills — defined in game_skills.cpp and game_skills_lightning.cpp
    // ======================================================================

    /// The lightning under way: its phase (inSkill0 from its start until the
    /// struck pieces' clear, inSkill while its bolts fly) and the cells it
    /// drew, the first skill0Count of which it strikes.
    struct LightningReading {
        bool inSkill0 = false;
        bool inSkill = false;
        int skill0Count = 0;
        std::array<int, 15> skill0Cells{};
    };
    [[nodiscard]] LightningReading lightning() const { return {inSkill0, inSkill, skill0Count, skill0Cells}; }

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

    /// The step the pending lesson has reached.
    [[nodiscard]] int teachStep() const { return teachStep_; }
    /// Tags of the tutorial's picture and of its blinking frame around the cells to tap.
    static constexpr int kTeachPictureTag = 50000;
    static constexpr int kTeachFrameTag = 50001;

    /// Ends the lesson of `level` for good: its flag set and saved.
    static void completeLesson(int level);
    /// The current level has a tutorial whose flag is still false.
    [[nodiscard]] bool isTeachPending() const;
    /// The board's first fill has landed: the first step's pictures.
    void teachShowFirst();
    /// A cell the pending tutorial accepts a tap on now (for the built-in
    /// player); -1 when no tutorial is pending or any piece will do.
    [[nodiscard]] int tutorialCellHint() const;

  protected:
    // ======================================================================
    // What the board asks of its screen, answered with the play's HUD,
    // effects and tutorial.
    // ======================================================================

    /// Not paused, playing, not ended.
    [[nodiscard]] bool screenTakesTaps() const override;

    void addParEfx(const std::string& name, float x, float y, int z, int tag) override;
    void addGoldEfx(float x, float y) override;
    void addBombEfx(float x, float y) override;
    void addFireEfx(float x, float y) override;
    void addCrossEfx(float x, float y) override;
    void addLockEfx(float x, float y) override;
    void addZhenEfx(float x, float y, int kind) override;
    void addSuperEfx() override;

    /// Shows praise banner n (0, 1, 2) for one second.
    void gameShowOOO(int n) override;
    /// The score label shows levelScore; the target stamp pops the first time it is reached.
    void showScore() override;
    /// Refreshes the magic bar, the collected-magic number and the skill buttons from `magic`.
    void dealGameMagic() override;
    /// The reset and no-magic panels show for a moment.
    void showResetPanel() override;
    void showNoMagicPanel() override;

    /// Gates a tap and advances the steps.
    TeachGate teachTapGate(ZQ_Sp* piece) override;
    /// End of a clearing wave: the next step's pictures on level 1.
    void teachShowAfterWave() override;
    /// The refill rule of level 1's tutorial: may replace the drawn kind.
    [[nodiscard]] int teachRefillKind(int kind) const override;

  private:
    /// Tests and benchmarks reach the state and the hooks no player can through it
    /// (tests/support/play_probe.h).
    friend class PlayProbe;

    // Play loop.
    int gameState_ = kGameBuilt;
    int overState_ = kOverPlaying;
    int timeLeft_ = 0;
    int timeTick_ = 0;
    long loopSteps_ = 0;

    // Screen build and HUD.
    eng::Sprite* bgSprite = nullptr;
    HudReading hud_;
    bool isTsOpen_ = false;

    // Pause and result.
    bool isPause_ = false;
    /// A pause asked for while the board was moving.
    bool pauseWanted = false;
    bool isWin_ = false;
    profile::LevelEnd levelEnd_;
    /// Which achievements were open when the level began, so that the result
    /// shows only those this level end unlocked.
    std::array<bool, 24> cjOpenAtStart{};
    bool haveCj = false;
    int newCjNum_ = 0;
    bool cjTsShowing_ = false;
    /// The next achievement the popups look at.
    int cjCursor = 0;

    // Advisors' skills: the lightning.
    std::array<int, 15> skill0Cells{};
    int skill0Count = 0;
    bool inSkill0 = false;
    bool inSkill = false;
    bool skill0Start = false;
    int skill0Launched = 0;
    int skill0LastCell = 0;

    // Tutorial.
    int teachStep_ = 0;
};

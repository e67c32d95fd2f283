#pragma once
// The one runner behind scenarios, the built-in player and replays. It boots
// the real game on the headless backend with a fixed seed and clock, gives
// the profile what the run asks for, opens the level as the level map does,
// and then drives the play the way a player does — touches at window points,
// shakes read by the game's own accelerometer poll, skill buttons touched
// where they show — frame by frame, with the phone's clock following engine
// time. It holds no rule of the game: everything it reports it reads back
// from the play screen and the profile.

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/geometry.h"

class ZQ_Game;
namespace eng {
class Menu;
}

namespace harness {

class HeadlessSession;

/// What a run fixes in the profile before the level opens; unset = as the save has it.
struct PlayProfile {
    /// The lesson flags t0_c, t4_c, t7_c, t9_c and t12_c (true = that lesson is done).
    std::optional<std::array<bool, 5>> lessonsDone;
    /// Advisors 0 and 1 hired.
    std::optional<std::array<bool, 2>> hired;
    /// Their skill levels, 1..6.
    std::optional<std::array<int, 2>> skillLevel;
    /// Magic level 1..6; the capacity m_v follows it.
    std::optional<int> magicLevel;
};

struct PlaySetup {
    int level = 1;
    /// Seeds srand48 and arc4random when the game starts.
    long seed = 1;
    /// The phone's clock when the game starts; unset = the session's usual date + seed seconds.
    std::optional<std::time_t> clockStart;
    PlayProfile profile;
    /// Empty = a fresh temporary save folder.
    std::filesystem::path saveDir;
    eng::Size surface{640, 1136};
    bool highDensity = false;
    /// false: frames are not walked to count what they draw.
    bool countDraws = true;
};

/// A play's end, as the built-in player reports it.
struct PlayResult {
    int level = 0;
    long seed = 0;
    int score = 0;
    int stars = 0;
    bool won = false;
    long steps = 0;
};

/// The one-line JSON form of a result: {"level":…,"seed":…,"score":…,"stars":…,"won":…,"steps":…}.
[[nodiscard]] std::string resultLine(const PlayResult& result);

/// The play screen the director shows now, or null.
[[nodiscard]] ZQ_Game* runningGame();

/// Phases of a touch as the window's input path delivers them.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class PlayRunner {
  public:
    /// Boots the game and prepares the profile; the level opens with openLevel().
    explicit PlayRunner(PlaySetup setup);
    ~PlayRunner();
    PlayRunner(const PlayRunner&) = delete;
    PlayRunner& operator=(const PlayRunner&) = delete;

    /// False when the game could not start or the level did not open; error() says why.
    [[nodiscard]] bool ok() const { return error_.empty(); }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const PlaySetup& setup() const { return setup_; }
    /// The phone's clock at the start of the run.
    [[nodiscard]] std::time_t clockStart() const { return clockStart_; }
    [[nodiscard]] HeadlessSession& session() { return *session_; }

    /// Opens the play screen of the level as the level map does and runs its
    /// 0.5 s cross-fade in frames of the director's interval. False when no
    /// play screen came up.
    bool openLevel();
    /// Starts the cross-fade to the level's play screen without running any
    /// frame (a replay runs the recorded frames).
    bool startLevel();

    // ---- time ------------------------------------------------------------
    /// One frame of `seconds` of engine time; the phone's clock is set from
    /// engine time first, as it moves on with the play.
    void frame(float seconds);
    /// One frame of exactly one play-loop step (0.03 s).
    void step();
    /// Steps until the board waits for a tap. False when the play ended first
    /// or `maxSteps` passed; `taken` counts the steps stepped.
    bool stepUntilRest(long maxSteps, long& taken);
    /// Called after every frame with its length (the recorder listens here).
    void setFrameObserver(std::function<void(float)> observer) { frameObserver_ = std::move(observer); }

    // ---- reading -----------------------------------------------------------
    /// The play screen, or null once it is gone.
    [[nodiscard]] ZQ_Game* game() const;
    /// Time is up, the result sequence runs, or the play screen is gone.
    [[nodiscard]] bool playEnded() const;
    /// The level's result has been computed.
    [[nodiscard]] bool resultReady() const;
    /// The result as the play screen computed it (valid once resultReady()).
    [[nodiscard]] PlayResult result() const;
    /// Plays the level's end on as a player who only closes what pops up:
    /// each achievement popup is closed with its button, the panel slides in
    /// and its stars land. False when the play screen went, or the sequence
    /// did not finish within `maxSteps` steps.
    bool finishResult(long maxSteps);

    // ---- input -------------------------------------------------------------
    /// A touch phase at a window point, through the engine's touch dispatch.
    void touch(TouchPhase phase, eng::Vec2 windowPoint);
    /// A finger down and up on the centre of board cell `cell`.
    void tapCell(int cell);
    /// The phone reads `reading` on its accelerometer during play-loop step `step`
    /// (the step number the play screen counts when its shake poll runs).
    void shakeAt(long step, float reading);
    /// A finger down and up on the skill button of `advisor` (0 or 1) that
    /// shows now (not hired, short of magic, or ready). False when none shows.
    bool touchSkillButton(int advisor);

  private:
    void applyProfile();
    /// A finger down and up on the centre of `menu`'s button.
    void touchButton(const eng::Menu& menu);

    PlaySetup setup_;
    std::time_t clockStart_ = 0;
    std::unique_ptr<HeadlessSession> session_;
    std::string error_;
    std::function<void(float)> frameObserver_;
    std::map<long, float> shakes_;
    eng::Vec2 touchStart_;
    eng::Vec2 touchPrevious_;
};

}  // namespace harness

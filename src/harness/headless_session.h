#pragma once
// A whole game on the headless backend, driven the way a player and a tester
// would: boots the real application into a temporary (or given) save folder
// with a fixed seed and date, then advances engine time, touches window
// points, taps board cells, presses keys and buttons, and reads back the
// running screen, its nodes, the profile, the saved keys, the log and the
// host calls. Tests, benchmarks, the built-in player and the command line all
// drive the game through it.

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "host/host_bridge.h"
#include "lang/language.h"

namespace eng {
class Node;
class ScratchFolder;
class SettingsStore;
}  // namespace eng
class ZQ_App;
class ZQ_Game;

namespace harness {

/// The folder under the temporary folder that every scratch profile lives in.
inline constexpr const char* kScratchParent = "orchard-scratch";

class FakeHost;

struct SessionOptions {
    std::filesystem::path saveDir;       ///< empty = a fresh temporary folder, removed afterwards
    std::filesystem::path resourceRoot;  ///< empty = the program's default (the build's folder in tests)
    long seed = 1;                       ///< fixes srand48, arc4random and the clock
    std::time_t date = 1798761600;       ///< 2027-01-01 00:00 UTC unless a test says otherwise
    eng::Size surface{640, 1136};        ///< the phone surface in pixels
    bool highDensity = false;
    eng::Size shownIn;            ///< the window pixels the surface is shown in; empty = its own size
    bool fakeHost = true;         ///< register recording fakes for every host operation
    float accelerometerX = 0.0f;  ///< what the fake getAccelerometerX returns
    /// false: frames are not walked to count what they draw (nothing looks at the pictures).
    bool countDraws = true;
    /// The game's language: Chinese, its own, unless a test asks for another;
    /// empty: as a player's start decides it (ORCHARD_LANG, the profile, the system).
    std::optional<lang::Language> language = lang::Language::Chinese;
};

class HeadlessSession {
  public:
    explicit HeadlessSession(SessionOptions options = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // ---- time ------------------------------------------------------------
    /// n frames of the director's frame interval (1/60 s).
    void advanceFrames(int n);
    void advanceSeconds(double seconds);
    /// n play-loop steps: exactly n × 0.03 s of engine time, frame by frame.
    void advanceSteps(int n);
    /// Advances until no scene transition is running (at most `maxSeconds`).
    void finishTransition(double maxSeconds = 2.0);

    // ---- input -----------------------------------------------------------
    void touchDown(eng::Vec2 windowPoint);
    /// The finger of the touch in progress moves to `windowPoint`.
    void touchMove(eng::Vec2 windowPoint);
    void touchUp(eng::Vec2 windowPoint);
    /// A finger put down at `from`, dragged to `to` in `moves` even moves one
    /// frame apart, and lifted there at once.
    void swipe(eng::Vec2 from, eng::Vec2 to, int moves = 10);
    /// A touch that begins and ends at `windowPoint`.
    void touch(eng::Vec2 windowPoint);
    /// Touches the centre of board cell `cell` (0..48) on the play screen.
    void tapCell(int cell);
    /// The phone's own Back key.
    void pressBack();
    /// The desktop's Escape or Backspace, the browser's Back.
    void pressDesktopBack();
    void pressMenu();
    /// Presses the button menu with `tag` among the running screen's children
    /// (or `parent`'s) as a finished touch would. False when there is none or it is hidden.
    bool pressButton(int tag, eng::Node* parent = nullptr);
    void setAccelerometerX(float x);

    // ---- application lifecycle ---------------------------------------------
    /// The application goes to the background: no frame runs until enterForeground.
    void enterBackground();
    void enterForeground();
    /// The desktop window loses or regains the input focus.
    void setFocus(bool focused);
    /// The desktop's pause key.
    void pressPauseKey();

    // ---- navigation -------------------------------------------------------
    /// Opens the play screen of `level` with its thresholds and time from the
    /// level tables, as the level map does, and finishes the cross-fade.
    void startLevel(int level);

    // ---- reading ----------------------------------------------------------
    /// The running screen's layer (the scene's first child); null during start-up.
    [[nodiscard]] eng::Node* screen() const;
    template <class T>
    [[nodiscard]] T* screenAs() const {
        return dynamic_cast<T*>(screen());
    }
    [[nodiscard]] ZQ_Game* game() const;
    [[nodiscard]] eng::Node* nodeByTag(int tag) const;
    [[nodiscard]] ZQ_App& profile() const;
    [[nodiscard]] eng::SettingsStore& store() const;
    [[nodiscard]] const std::vector<std::string>& logLines() const;
    [[nodiscard]] bool logged(const std::string& line) const;
    [[nodiscard]] const std::vector<host::Call>& hostCalls() const;
    [[nodiscard]] int hostCallCount(const std::string& name) const;
    [[nodiscard]] const std::filesystem::path& saveDir() const { return saveDir_; }
    [[nodiscard]] const SessionOptions& options() const { return options_; }
    /// False when start-up failed (the log says why).
    [[nodiscard]] bool booted() const { return booted_; }
    /// Music calls of the headless backend: "play PATH", "stop", "pause", "resume".
    [[nodiscard]] const std::vector<std::string>& musicCalls() const;
    /// The recording host, when options().fakeHost; null otherwise.
    [[nodiscard]] FakeHost* fakeHost() const { return fakeHost_.get(); }

  private:
    void frame(float dt);

    SessionOptions options_;
    std::filesystem::path saveDir_;
    std::unique_ptr<eng::ScratchFolder> scratch_;  ///< the save folder, when the options named none
    bool booted_ = false;
    std::unique_ptr<FakeHost> fakeHost_;
    int touchId_ = 0;
    eng::Vec2 touchStart_;
    eng::Vec2 touchAt_;
};

}  // namespace harness

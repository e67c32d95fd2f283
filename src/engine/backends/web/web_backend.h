#pragma once
// The web backend: the SDL backend's drawing, text and sound on the page's
// canvas, driven by the browser's animation frames, with the browser's own
// device motion, history (the phone's Back), text input, share sheet and
// storage. The page (web/index.html and web/page.js) provides the canvas,
// the text dialog, the shake button and the storage mounted at startup.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/backend.h"

namespace eng {

class Application;
class SdlBackend;

/// The accelerometer reading the shake button gives (the game's threshold is 18).
inline constexpr float kShakeButtonReading = 20.0f;

struct WebOptions {
    std::string fontPath;  ///< the CJK face for every label, in the page's file system
};

class WebBackend : public Backend {
  public:
    /// Opens the canvas at the page's size; null with a log line on failure.
    static std::unique_ptr<WebBackend> create(const WebOptions& options);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    /// The backend that web-only code hands to, for one frame of the loop.
    static WebBackend* current();

    [[nodiscard]] TexturePtr loadTexture(const std::string& path) override;
    [[nodiscard]] TexturePtr placeholderTexture(const std::string& name, Size size) override;
    [[nodiscard]] TexturePtr renderText(std::string_view text, const TextStyle& style) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void render(Node* scene) override;

    /// The canvas's drawing surface in device pixels.
    [[nodiscard]] Size surfaceSize() const;
    /// Where a window point shows on the page, in CSS pixels from the canvas's top left.
    [[nodiscard]] Vec2 windowToPage(Vec2 windowPoint) const;

    /// Fetches the resource folders `folders` (names under the page's res/;
    /// "NAME@first" is the part of a picture set the title menu reads,
    /// "NAME@rest" the remainder) into the file system at `root`, then calls
    /// `done` with whether all came.
    void loadResources(const std::filesystem::path& root, const std::vector<std::string>& folders,
                       std::function<void(bool)> done);

    /// The sound folder came after the game started (it is fetched behind the
    /// first frame): the music asked for meanwhile starts now.
    void soundsArrived();

    /// Labels drawn from now on take their glyphs from the face in `fontPath`
    /// (the page fetched one with more characters for a name typed in).
    void useFontFile(const std::string& fontPath);

    /// While held, the player's touches, keys and Back wait (the pictures of
    /// the next screens are still on their way); released, they are answered.
    void holdInput(bool held);
    [[nodiscard]] bool isInputHeld() const { return inputHeld_; }

    /// Receives the background and foreground hooks when the page is hidden and shown.
    void setApplication(Application* app);
    /// Starts the loop on the browser's animation frames and returns at once.
    /// Each frame: events → touches and keys, one director frame with the
    /// real frame time (at most 0.25 s), `perFrame`, present, and a copy of
    /// the store's files to the browser's storage if anything was committed.
    void startLoop(std::function<void()> perFrame);
    /// Stops the loop, copies the store out and leaves the page.
    void quit();

    void playEffect(const std::string& path);
    void preloadEffect(const std::string& path);
    /// The device's acceleration along X (m/s², gravity included), or the
    /// shake button's reading just after it was pressed.
    [[nodiscard]] float accelerometerX();
    void showNotice(const std::string& text, double seconds = 2.0);
    /// The page's text dialog (a real input, so phone keyboards and IMEs
    /// work). While it is open the game receives no touches.
    void promptText(const std::string& title, const std::string& initial,
                    std::function<void(std::optional<std::string>)> done);
    enum class Shared { Sheet, Clipboard, Nowhere };
    /// Offers `text` to the browser's share sheet, else its clipboard.
    Shared share(const std::string& text);

    /// Copies the store's files to the browser's storage now.
    void persist();

    /// The time each frame took in the game (events, director, drawing), in
    /// milliseconds, oldest first, since the last call; for measuring.
    std::vector<float> takeFrameTimes();
    /// Frames drawn and shown so far (a frame like the last is not drawn).
    [[nodiscard]] std::uint64_t framesDrawn() const { return framesDrawn_; }

    /// Takes the animation frames up again after a sleep (an input, a call
    /// from the page); nothing when the loop is not asleep.
    void wake();

    // Calls from the page (see web_backend.cpp's exported functions).
    void pageBack();
    void pageShake();
    void pageMotion(float x);
    void pagePromptDone(const char* text);
    void pageResourcesDone(bool ok);

  private:
    WebBackend();
    void frame();
    static void frameThunk(void* self);
    /// Lets go of the animation frames for `seconds` (or until wake()).
    void sleepUntilDue(double seconds);
    static void wakeThunk(void* sleepId);

    std::unique_ptr<SdlBackend> sdl_;
    std::function<void()> perFrame_;
    std::function<void(std::optional<std::string>)> promptDone_;
    std::function<void(bool)> resourcesDone_;
    double lastFrame_ = -1.0;
    double plannedSleep_ = 0.0;  ///< how long the last frame meant the page to sleep
    bool sleeping_ = false;
    std::uintptr_t sleepId_ = 0;
    int framesRun_ = 0;
    double shakeUntil_ = -1.0;
    double lastMotionRead_ = -1.0;
    float motionX_ = 0.0f;
    bool motionSeen_ = false;
    bool shakeButtonShown_ = false;
    bool prompting_ = false;
    bool quitting_ = false;
    bool inputHeld_ = false;
    bool backPending_ = false;
    std::uint64_t persistedCommits_ = 0;
    std::vector<float> frameTimes_;
    std::uint64_t framesDrawn_ = 0;
    // The music last asked for, replayed when its file arrives.
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
};

}  // namespace eng

#pragma once
// The director: owns the running scene, the frame clock, the caches, input
// dispatch and the backend. One per process. A frame is `mainLoop(dt)`:
// scheduler steps, actions, the scene transition, then one render.

#include <functional>
#include <memory>

#include "engine/core/action_manager.h"
#include "engine/core/backend.h"
#include "engine/core/layer.h"
#include "engine/core/resources.h"
#include "engine/core/scheduler.h"
#include "engine/core/sprite_frame_cache.h"
#include "engine/core/texture_cache.h"
#include "engine/core/touch.h"

namespace eng {

class Director {
  public:
    static Director& get();

    /// Installs the backend (headless or SDL2); must precede any node creation.
    void setBackend(std::unique_ptr<Backend> backend);
    /// The installed backend; null until the program installs one (the core picks none itself).
    [[nodiscard]] Backend* backend();
    [[nodiscard]] bool hasBackend() const { return backend_ != nullptr; }

    // ---- view ----------------------------------------------------------
    /// The drawing surface in pixels (the window or phone screen).
    void setFrameSize(Size pixels);
    [[nodiscard]] Size frameSize() const { return frameSize_; }
    /// Shows the whole design area in the frame, keeping its shape (borders where shapes differ).
    void setDesignResolution(Size design);
    /// The logical window size: the design resolution, or the frame size when none was set.
    [[nodiscard]] Size winSize() const;
    /// Frame pixel → window point, through the show-all fit (y flipped to point upwards).
    [[nodiscard]] Vec2 frameToWindow(Vec2 framePixel) const;
    /// Window point → frame pixel (top-left origin); the inverse of frameToWindow.
    [[nodiscard]] Vec2 windowToFrame(Vec2 windowPoint) const;
    /// Where a window point shows in the pixels the backend draws (the frame's
    /// pixels until a backend tells its own mapping): what a move rounds its
    /// path to when it tells when the picture next changes.
    [[nodiscard]] Vec2 windowToOutput(Vec2 windowPoint) const;
    void setWindowToOutput(const Affine& mapping) { windowToOutput_ = mapping, outputMapped_ = true; }
    /// Frame pixels per window point under the show-all fit (1 without a design resolution).
    [[nodiscard]] float fitScale() const;
    /// The frame-pixel rectangle (top-left origin) that shows the window; borders lie outside it.
    [[nodiscard]] Rect viewport() const;
    void setHighDensity(bool on) { highDensity_ = on; }
    [[nodiscard]] bool isHighDensity() const { return highDensity_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    /// Runs in the first unpaused frame after any thread asks for a wake (wake.h).
    void setWakeHandler(std::function<void()> handler) { wakeHandler_ = std::move(handler); }
    [[nodiscard]] double animationInterval() const { return animationInterval_; }

    // ---- scenes ---------------------------------------------------------
    void runWithScene(std::shared_ptr<Scene> scene);
    /// Cross-fades to `scene` in `fadeSeconds`. The old scene's onExit and the
    /// new one's onEnterTransitionDidFinish run when the fade ends; touches are
    /// off meanwhile. A replace asked during a fade takes over at its end.
    void replaceScene(std::shared_ptr<Scene> scene, float fadeSeconds = 0.5f);
    [[nodiscard]] Scene* runningScene() const;
    [[nodiscard]] bool isInTransition() const;
    /// Ends the running scene (exit hooks run); used when the program quits.
    void end();

    // ---- clock ----------------------------------------------------------
    /// One frame of `dt` seconds of engine time. The frame is drawn only when
    /// the picture changed since the last drawn one.
    void mainLoop(float dt);
    /// Whether the last mainLoop drew (so the window must present it).
    [[nodiscard]] bool lastFrameDrawn() const { return lastDrawn_; }
    [[nodiscard]] std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// Seconds of engine time before a frame can change anything: 0 while a
    /// fade, a wake or a redraw is pending, else the sooner of the next scheduled
    /// step and the next change an action makes (the last of those due within
    /// a frame of the first); a large number when nothing is due (only input
    /// can change the screen).
    [[nodiscard]] double secondsUntilDue() const;
    /// Stops steps and actions (the frame still renders).
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] double engineTime() const { return engineTime_; }
    [[nodiscard]] std::uint64_t frameCount() const { return frames_; }

    // ---- services ---------------------------------------------------------
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] ActionManager& actions() { return actions_; }
    [[nodiscard]] TouchDispatcher& touches() { return touches_; }
    [[nodiscard]] KeyDispatcher& keys() { return keys_; }
    [[nodiscard]] TextureCache& textures() { return textures_; }
    [[nodiscard]] SpriteFrameCache& frames() { return frames_cache_; }
    [[nodiscard]] Resources& resources() { return resources_; }

    /// Drops scenes, caches and handlers; the backend stays. For tests and shutdown.
    void reset();

  private:
    Affine windowToOutput_;
    bool outputMapped_ = false;
    Director() = default;
    struct Transition;
    void startTransition(std::shared_ptr<Scene> scene, float fadeSeconds);
    void advanceTransition(float dt);
    void finishTransition();

    std::unique_ptr<Backend> backend_;
    Size frameSize_{640, 960};
    Size design_;
    bool highDensity_ = false;
    double animationInterval_ = 1.0 / 60.0;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;  ///< asked for during a fade; takes over at its end
    float nextFade_ = 0.5f;
    std::shared_ptr<Transition> transition_;
    bool paused_ = false;
    std::function<void()> wakeHandler_;
    double engineTime_ = 0.0;
    std::uint64_t frames_ = 0;
    std::uint64_t framesDrawn_ = 0;
    bool lastDrawn_ = false;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    TextureCache textures_;
    SpriteFrameCache frames_cache_;
    Resources resources_;
};

}  // namespace eng

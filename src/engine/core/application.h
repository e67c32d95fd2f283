#pragma once
// The application object the platform drives: launch and background/foreground hooks.

namespace eng {

class Application {
  public:
    virtual ~Application() = default;
    /// Called once the view exists; returns false to abort start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// A desktop window lost (false) or regained (true) the input focus: a
    /// player who turned to another window is away, as on a phone sent to
    /// the background, while the window still shows.
    virtual void applicationFocusChanged(bool /*focused*/) {}
    /// The player asked for a pause (the desktop's P or Pause key).
    virtual void applicationPauseRequested() {}
    /// False while the application sits in the background: whoever drives the
    /// frames (window loop, headless session) runs none meanwhile.
    [[nodiscard]] virtual bool isFrameLoopRunning() const { return true; }
};

}  // namespace eng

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
    /// False while the application sits in the background: whoever drives the
    /// frames (window loop, headless session) runs none meanwhile.
    [[nodiscard]] virtual bool isFrameLoopRunning() const { return true; }
};

}  // namespace eng

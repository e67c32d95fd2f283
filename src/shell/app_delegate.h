#pragma once
// The application object the platform drives: the launch hook picks the
// resource set and the logical window size and shows the title menu; the
// background and foreground hooks pause and resume the play and its music.

#include "engine/core/application.h"
#include "engine/core/geometry.h"

class AppDelegate : public eng::Application {
  public:
    /// `highDensityAvailable`: whether the display grants the high-density mode when asked.
    explicit AppDelegate(bool highDensityAvailable = false);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// Chooses the resource set ("hd" or "normal") and the design resolution
    /// from the surface size and the high-density mode.
    void solveResolution();

    /// False between going to the background and coming back: whoever drives
    /// the frames (window loop, headless session) runs none meanwhile.
    [[nodiscard]] bool isFrameLoopRunning() const { return frameLoopRunning_; }

  private:
    bool highDensityAvailable_;
    bool frameLoopRunning_ = true;
};

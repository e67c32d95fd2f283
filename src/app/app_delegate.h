#pragma once
// The application object the platform drives: the launch hook picks the
// resource set and the logical window size and shows the title menu; the
// background and foreground hooks pause and resume the play and its music.

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/geometry.h"

namespace eng {
class Node;
}

class AppDelegate : public eng::Application {
  public:
    /// `highDensityAvailable`: whether the display grants the high-density mode when asked.
    /// `shownIn`: the output pixels the surface is shown in (empty: its own size).
    explicit AppDelegate(bool highDensityAvailable = false, eng::Size shownIn = {});

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Unfocused, no clock runs and a running level opens its pause panel;
    /// refocused, the clock runs again and the panel stays until the player resumes.
    void applicationFocusChanged(bool focused) override;
    /// A running level opens its pause panel.
    void applicationPauseRequested() override;

    /// Chooses the resource set ("hd" or "normal") and the design resolution
    /// from the surface size and the high-density mode.
    void solveResolution();
    /// The resource set solveResolution picks for a surface of `surface`
    /// pixels; a platform that fetches its pictures fetches only this set.
    [[nodiscard]] static std::string resourceSetFor(eng::Size surface, bool highDensity);
    /// How many times smaller than the "hd" set's pictures the "normal" set's
    /// may be drawn for a surface shown in `shownIn` pixels: 2 when the window
    /// shows it at half size or less (the smaller set's pixels are all it
    /// shows), else 1 (none stand in).
    [[nodiscard]] static int standInDivisorFor(eng::Size surface, eng::Size shownIn);

    [[nodiscard]] bool isFrameLoopRunning() const override { return frameLoopRunning_; }

    /// A level (1..30) whose play screen opens right after the title menu
    /// has loaded the profile at the next launch; 0 = none (the normal start).
    static void setLaunchLevel(int level) { launchLevel_ = level; }

  private:
    /// The play screen, when it is the running screen.
    static void pauseRunningLevel();

    bool highDensityAvailable_;
    eng::Size shownIn_;
    bool frameLoopRunning_ = true;
    bool focused_ = true;
    static inline int launchLevel_ = 0;
};

#pragma once
// What the window's frames cost, for a benchmark to read: with ORCHARD_STATS=1
// the window prints one JSON line on standard error at exit.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class FrameStats {
  public:
    /// A pass of the loop that takes longer than this shows as a stall.
    static constexpr double kLongFrameMs = 20.0;

    /// True when ORCHARD_STATS=1 asks for the line.
    [[nodiscard]] static bool wanted();

    /// One pass of the loop: the seconds of work it took (waiting excluded) and
    /// whether it drew a frame. Only drawn frames enter the work figures; every
    /// pass counts towards the long ones, since a pass that draws nothing still
    /// holds back the next input.
    void addFrame(double workSeconds, bool drawn);
    /// What the renderer issued for the frame just drawn; the busiest frame is kept.
    void addDrawCalls(int drawCalls, int textureSwitches);
    /// The first drawn frame is on the screen: its time since the program began is kept.
    void firstFramePresented();

    /// {"frames":…,"frames_drawn":…,"frames_skipped":…,"work_median_ms":…,"work_p99_ms":…,
    ///  "work_max_ms":…,"long_frames":…,"worst_frame":…,"worst_frame_ms":…,"busiest_draw_calls":…,
    ///  "busiest_texture_switches":…,"peak_rss_kb":…,"first_frame_ms":…,"startup_ms":{phase:ms,…}}
    /// long_frames counts the passes over kLongFrameMs; worst_frame is the index of the longest pass.
    [[nodiscard]] std::string json() const;

  private:
    std::uint64_t frames_ = 0;
    std::vector<float> drawnWorkMs_;
    std::uint64_t longFrames_ = 0;
    std::uint64_t worstFrame_ = 0;
    double worstFrameMs_ = 0.0;
    double firstFrameMs_ = -1.0;
    int busiestDrawCalls_ = 0;
    int busiestTextureSwitches_ = 0;
};

/// Milliseconds since the program began (its static start-up, before main).
[[nodiscard]] double msSinceProgramStart();
/// Notes that start-up phase `name` has ended now; the stats line lists the phases in order.
void noteStartupPhase(const char* name);
/// The phases noted so far, with their end in ms since the program began.
[[nodiscard]] const std::vector<std::pair<std::string, double>>& startupPhases();

/// The process's peak resident memory in KiB (0 where it cannot be read).
[[nodiscard]] long peakResidentKb();

}  // namespace eng

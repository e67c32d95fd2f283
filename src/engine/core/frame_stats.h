#pragma once
// What the window's frames cost, for a benchmark to read: with ORCHARD_STATS=1
// the window prints one JSON line on standard error at exit.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FrameStats {
  public:
    /// True when ORCHARD_STATS=1 asks for the line.
    [[nodiscard]] static bool wanted();

    /// One pass of the loop: the seconds of work it took (waiting excluded) and
    /// whether it drew a frame. Only drawn frames enter the work figures.
    void addFrame(double workSeconds, bool drawn);
    /// What the renderer issued for the frame just drawn; the busiest frame is kept.
    void addDrawCalls(int drawCalls, int textureSwitches);

    /// {"frames":…,"frames_drawn":…,"frames_skipped":…,"work_median_ms":…,"work_p99_ms":…,
    ///  "work_max_ms":…,"busiest_draw_calls":…,"busiest_texture_switches":…,"peak_rss_kb":…}
    [[nodiscard]] std::string json() const;

  private:
    std::uint64_t frames_ = 0;
    std::vector<float> drawnWorkMs_;
    int busiestDrawCalls_ = 0;
    int busiestTextureSwitches_ = 0;
};

/// The process's peak resident memory in KiB (0 where it cannot be read).
[[nodiscard]] long peakResidentKb();

}  // namespace eng

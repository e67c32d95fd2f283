#include "engine/core/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

bool FrameStats::wanted() {
    const char* flag = std::getenv("ORCHARD_STATS");
    return flag != nullptr && std::strcmp(flag, "1") == 0;
}

void FrameStats::addFrame(double workSeconds, bool drawn) {
    ++frames_;
    if (drawn) drawnWorkMs_.push_back(static_cast<float>(workSeconds * 1000.0));
}

void FrameStats::addDrawCalls(int drawCalls, int textureSwitches) {
    if (drawCalls < busiestDrawCalls_) return;
    busiestDrawCalls_ = drawCalls;
    busiestTextureSwitches_ = textureSwitches;
}

std::string FrameStats::json() const {
    std::vector<float> sorted = drawnWorkMs_;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double q) {
        if (sorted.empty()) return 0.0;
        return static_cast<double>(
            sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]);
    };
    const auto drawn = static_cast<unsigned long long>(sorted.size());
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"frames\":%llu,\"frames_drawn\":%llu,\"frames_skipped\":%llu,\"work_median_ms\":%.3f,"
                  "\"work_p99_ms\":%.3f,\"work_max_ms\":%.3f,\"busiest_draw_calls\":%d,"
                  "\"busiest_texture_switches\":%d,\"peak_rss_kb\":%ld}",
                  static_cast<unsigned long long>(frames_), drawn,
                  static_cast<unsigned long long>(frames_) - drawn, at(0.5), at(0.99),
                  sorted.empty() ? 0.0 : static_cast<double>(sorted.back()), busiestDrawCalls_,
                  busiestTextureSwitches_, peakResidentKb());
    return line;
}

long peakResidentKb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace eng

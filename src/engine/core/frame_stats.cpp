/*
 * Gathers frame timings and start-up milestones and prints them as one JSON line. Start-up phases
 * sit in a list shared by the whole process, while frame counts and work times belong to each
 * FrameStats object. The caller feeds frames in as they run, and json() sorts and summarises them
 * only when asked.
 */
#include "engine/core/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

// Set while the program's statics are made, before main runs.
const Clock::time_point programStart = Clock::now();

// Built on first call, so a phase can be noted whatever the order in which statics are made.
std::vector<std::pair<std::string, double>>& phases() {
    static std::vector<std::pair<std::string, double>> list;
    return list;
}

}  // namespace

double msSinceProgramStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - programStart).count();
}

void noteStartupPhase(const char* name) {
    // Start-up happens once: a phase met again (a second boot in one process)
    // keeps its first time, so the stats line never names a phase twice.
    for (const auto& phase : phases())
        if (phase.first == name) return;
    phases().emplace_back(name, msSinceProgramStart());
}

const std::vector<std::pair<std::string, double>>& startupPhases() {
    return phases();
}

bool FrameStats::wanted() {
    const char* flag = std::getenv("ORCHARD_STATS");
    return flag != nullptr && std::strcmp(flag, "1") == 0;
}

// The worst frame is a zero-based index over drawn and skipped frames alike, and a tie keeps the
// earlier one. Only drawn frames enter the percentiles, so work_max_ms can be lower than
// worst_frame_ms.
void FrameStats::addFrame(double workSeconds, bool drawn) {
    const double ms = workSeconds * 1000.0;
    if (ms > kLongFrameMs) ++longFrames_;
    if (frames_ == 0 || ms > worstFrameMs_) {
        worstFrame_ = frames_;
        worstFrameMs_ = ms;
    }
    ++frames_;
    if (drawn) drawnWorkMs_.push_back(static_cast<float>(ms));
}

void FrameStats::addDrawCalls(int drawCalls, int textureSwitches) {
    // A tie passes, so the later frame wins; both numbers then come from the same call.
    if (drawCalls < busiestDrawCalls_) return;
    busiestDrawCalls_ = drawCalls;
    busiestTextureSwitches_ = textureSwitches;
}

void FrameStats::firstFramePresented() {
    // A negative time means no frame was presented yet; later calls change nothing.
    if (firstFrameMs_ < 0.0) firstFrameMs_ = msSinceProgramStart();
}

std::string FrameStats::json() const {
    std::vector<float> sorted = drawnWorkMs_;
    std::sort(sorted.begin(), sorted.end());
    // The rank is cut down to a whole index: with 10 samples, 0.99 * 9 = 8.91 picks index 8, the
    // second largest.
    const auto at = [&sorted](double q) {
        if (sorted.empty()) return 0.0;
        return static_cast<double>(
            sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]);
    };
    const auto drawn = static_cast<unsigned long long>(sorted.size());
    char line[640];
    std::snprintf(line, sizeof line,
                  "{\"frames\":%llu,\"frames_drawn\":%llu,\"frames_skipped\":%llu,\"work_median_ms\":%.3f,"
                  "\"work_p99_ms\":%.3f,\"work_max_ms\":%.3f,\"long_frames\":%llu,\"worst_frame\":%llu,"
                  "\"worst_frame_ms\":%.3f,\"busiest_draw_calls\":%d,\"busiest_texture_switches\":%d,"
                  "\"peak_rss_kb\":%ld,\"first_frame_ms\":%.1f,\"startup_ms\":{",
                  static_cast<unsigned long long>(frames_), drawn,
                  static_cast<unsigned long long>(frames_) - drawn, at(0.5), at(0.99),
                  sorted.empty() ? 0.0 : static_cast<double>(sorted.back()),
                  static_cast<unsigned long long>(longFrames_), static_cast<unsigned long long>(worstFrame_),
                  worstFrameMs_, busiestDrawCalls_, busiestTextureSwitches_, peakResidentKb(), firstFrameMs_);
    std::string out = line;
    bool first = true;
    for (const auto& [name, ms] : startupPhases()) {
        char phase[96];
        std::snprintf(phase, sizeof phase, "%s\"%s\":%.1f", first ? "" : ",", name.c_str(), ms);
        out += phase;
        first = false;
    }
    // Closes the startup_ms object, then the outer one.
    out += "}}";
    return out;
}

long peakResidentKb() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace eng

/*
 * Formats log lines and funnels them through LogCapture::add, which echoes them to standard error
 * if asked and keeps the newest in memory. The user-facing calls build on the same path, adding a
 * direct print when echo is off. One process-wide LogCapture holds the lines, so lookups see what
 * every caller logged.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

namespace eng {

void logf(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    // The first vsnprintf consumes args, so a second formatting pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        LogCapture::shared().add(format);
        return;
    }
    // needed excludes the terminator: 511 characters still fit in small, 512 take the heap path.
    if (static_cast<std::size_t>(needed) < sizeof small) {
        va_end(again);
        LogCapture::shared().add(std::string(small, static_cast<std::size_t>(needed)));
        return;
    }
    std::string big(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    big.resize(static_cast<std::size_t>(needed));
    LogCapture::shared().add(std::move(big));
}

void logLine(std::string_view line) {
    LogCapture::shared().add(std::string(line));
}

void tellUser(std::string_view line) {
    LogCapture::shared().add(std::string(line));
    // With echo on, add has already printed the line; printing here too would show it twice.
    if (!LogCapture::shared().echo())
        std::fprintf(stderr, "orchard: %.*s\n", static_cast<int>(line.size()), line.data());
}

void tellUserOnce(std::string_view line) {
    static std::set<std::string, std::less<>> told;
    // insert reports true only for a line not yet in the set.
    if (told.insert(std::string(line)).second)
        tellUser(line);
    else
        logLine(line);
}

LogCapture& LogCapture::shared() {
    static LogCapture capture;
    return capture;
}

bool LogCapture::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int LogCapture::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void LogCapture::add(std::string line) {
    // Lines may come from two threads at once (the store opening while the window opens).
    static std::mutex adding;
    const std::lock_guard<std::mutex> hold(adding);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (limit_ == 0) return;
    // With a limit of 20000 and 20000 lines held, drop is 1 + 2500 = 2501, leaving 17499 before
    // the new line.
    if (lines_.size() >= limit_) {
        // Dropping in batches keeps a full ring from costing a shift per line.
        const std::size_t drop = std::max<std::size_t>(1, lines_.size() + 1 - limit_ + limit_ / 8);
        lines_.erase(lines_.begin(),
                     lines_.begin() + static_cast<std::ptrdiff_t>(std::min(drop, lines_.size())));
    }
    lines_.push_back(std::move(line));
}

}  // namespace eng

#pragma once
// Diagnostic log. Lines go to standard error (when enabled) and to a ring
// that tests read back.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// printf-style log line (no trailing newline needed).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(std::string_view line);
/// A line the user must hear (a picture missing or refused): logged, and
/// printed on standard error as "orchard: <line>" even when the log is not.
void tellUser(std::string_view line);
/// tellUser the first time this process meets `line`, only logged after that.
void tellUserOnce(std::string_view line);

class LogCapture {
  public:
    static LogCapture& shared();
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] bool contains(std::string_view line) const;
    [[nodiscard]] int count(std::string_view line) const;
    void clear() { lines_.clear(); }
    /// Whether lines are also printed to standard error.
    void setEcho(bool on) { echo_ = on; }
    [[nodiscard]] bool echo() const { return echo_; }
    /// The ring keeps at most this many lines (oldest dropped).
    void setLimit(std::size_t n) { limit_ = n; }
    void add(std::string line);

  private:
    std::vector<std::string> lines_;
    std::size_t limit_ = 20000;
    bool echo_ = false;
};

}  // namespace eng

#pragma once
// Reads a "shake" from the mouse: quick strokes left and right. Each reversal
// of horizontal direction after a fast enough stroke counts; three within
// half a second make a shake, which reads as active for a short moment.

#include <deque>

namespace eng {

class MouseShake {
  public:
    static constexpr double kWindowSeconds = 0.5;  ///< reversals count this long
    static constexpr int kReversals = 3;           ///< reversals that make a shake
    static constexpr double kPulseSeconds = 0.3;   ///< a shake reads active this long
    static constexpr float kMinStroke = 12.0f;     ///< window units a stroke must cover
    static constexpr float kMinSpeed = 300.0f;     ///< window units per second

    /// A horizontal mouse movement of `dx` window units at time `now` (seconds).
    void addMotion(double now, float dx);
    /// Whether a shake is active at `now`.
    [[nodiscard]] bool isActive(double now) const { return now < activeUntil_; }

  private:
    int direction_ = 0;  ///< -1 left, +1 right, 0 none yet
    float strokeDistance_ = 0.0f;
    double strokeStart_ = 0.0;
    double lastMotion_ = 0.0;
    std::deque<double> reversals_;
    double activeUntil_ = -1.0;
};

}  // namespace eng

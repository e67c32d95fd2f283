/*
 * Groups horizontal movements into strokes: steps in one direction add up, and a turn judges the
 * finished stroke before the next begins.
 */
#include "engine/backends/sdl/mouse_shake.h"

#include <cmath>

namespace eng {

void MouseShake::addMotion(double now, float dx) {
    if (dx == 0.0f) return;
    int dir = dx > 0 ? 1 : -1;
    // A pause between movements starts afresh: a shake is one continuous gesture.
    if (direction_ != 0 && now - lastMotion_ > kWindowSeconds) {
        direction_ = 0;
        reversals_.clear();
    }
    lastMotion_ = now;
    if (dir == direction_) {
        strokeDistance_ += std::fabs(dx);
        return;
    }
    if (direction_ != 0) {
        double duration = now - strokeStart_;
        // A stroke with no elapsed time counts as fast, which avoids dividing by zero; 30 units in
        // 0.05 s is 600 per second and passes.
        bool fast = duration <= 0.0 || strokeDistance_ / duration >= kMinSpeed;
        if (strokeDistance_ >= kMinStroke && fast) reversals_.push_back(now);
    }
    direction_ = dir;
    strokeDistance_ = std::fabs(dx);
    strokeStart_ = now;
    while (!reversals_.empty() && now - reversals_.front() > kWindowSeconds) reversals_.pop_front();
    if (static_cast<int>(reversals_.size()) >= kReversals) {
        activeUntil_ = now + kPulseSeconds;
        // Used reversals are dropped, so another shake needs three new ones.
        reversals_.clear();
    }
}

}  // namespace eng

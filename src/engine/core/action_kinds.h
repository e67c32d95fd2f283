#pragma once
// The two shapes of timed action the factories build on: instant actions,
// done on their first step, and interval actions that spread a change over a
// fixed duration. Internal to the engine; the game uses the act:: factories.

#include <algorithm>

#include "engine/core/action.h"

namespace eng {

/// Two times closer than this count as equal, so float frame slicing never
/// costs an extra frame at an action's end.
inline constexpr double kActionTimeEpsilon = 1e-6;

/// Done on its first step, which hands back the whole frame.
class InstantAction : public Action {
  public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    float step(float dt) override {
        if (!done_) {
            done_ = true;
            if (target_) fire();
        }
        return dt;
    }
    [[nodiscard]] bool isDone() const override { return done_; }
    [[nodiscard]] float duration() const override { return 0.0f; }
    [[nodiscard]] double secondsUntilChange() const override { return done_ ? kNever : 0.0; }

  protected:
    virtual void fire() = 0;

  private:
    bool done_ = false;
};

/// Changes its target over `duration` seconds; progress 0..1 is linear in time
/// and reaches exactly 1 at the end.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float duration) : duration_(std::max(0.0f, duration)) {}

    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0.0;
        done_ = false;
        if (target_) begin();
    }
    float step(float dt) override {
        if (done_) return dt;
        const double remaining = static_cast<double>(duration_) - elapsed_;
        if (static_cast<double>(dt) + kActionTimeEpsilon >= remaining) {
            elapsed_ = duration_;
            done_ = true;
            if (target_) update(1.0f);
            return static_cast<float>(std::max(0.0, static_cast<double>(dt) - remaining));
        }
        elapsed_ += dt;
        if (target_) update(static_cast<float>(elapsed_ / duration_));
        return 0.0f;
    }
    [[nodiscard]] bool isDone() const override { return done_; }
    [[nodiscard]] float duration() const override { return duration_; }
    /// A change spread over time may show on any frame.
    [[nodiscard]] double secondsUntilChange() const override { return done_ ? kNever : 0.0; }
    [[nodiscard]] double secondsLeft() const override {
        return done_ ? 0.0 : static_cast<double>(duration_) - elapsed_;
    }

  protected:
    [[nodiscard]] double elapsed() const { return elapsed_; }
    /// Reads the target's start values.
    virtual void begin() {}
    /// Applies progress `t` (0..1) to the target.
    virtual void update(float t) = 0;

  private:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

}  // namespace eng

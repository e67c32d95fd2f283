#pragma once
// Timed actions. An action is started on a target node and stepped by the
// director's frame time. `step(dt)` spends at most what the action still needs
// and returns the time it did not use, so a sequence hands the rest of a frame
// to its next part and timings never depend on how time was sliced.
//
// An action also tells how long the loop may sleep before stepping it could
// matter: until it may next change its target or call out, and until it ends.

#include <limits>
#include <memory>

#include "engine/core/geometry.h"

namespace eng {

class Node;

/// Seconds that never come: what an action answers when nothing it still does changes anything.
inline constexpr double kNever = std::numeric_limits<double>::infinity();

class Action {
  public:
    virtual ~Action() = default;

    /// Binds the target and resets progress; called once before the first step.
    virtual void start(Node* target);
    /// Advances by `dt` seconds; returns the unused part of `dt` (0 while running).
    virtual float step(float dt) = 0;
    [[nodiscard]] virtual bool isDone() const = 0;
    /// Total length in seconds; instant actions have 0, endless ones a negative value.
    [[nodiscard]] virtual float duration() const = 0;
    /// A fresh, unstarted copy (used by repeats).
    [[nodiscard]] virtual std::unique_ptr<Action> clone() const = 0;

    // What the loop may skip. The answers read the target as it is now; they
    // hold until the soonest answer of any action or step, when the loop comes
    // round and asks again. Erring early costs a frame; late would be a fault.

    /// Started: engine seconds before a step may change the target or call out
    /// (0: the next one may); kNever when nothing it still does will. Its own
    /// end is no change here: whoever holds the action looks past it.
    [[nodiscard]] virtual double secondsUntilChange() const { return 0.0; }
    /// The same for this action were it started on `target` standing at
    /// `place` (what runs before it may leave the target elsewhere than now).
    [[nodiscard]] virtual double secondsUntilChangeOnStart(const Node& /*target*/, Vec2 /*place*/) const {
        return 0.0;
    }
    /// Started: where its target stands when it ends, standing at `now` now. Only moves move it.
    [[nodiscard]] virtual Vec2 placeAtEnd(Vec2 now) const { return now; }
    /// Where a run of it started at `start` leaves its target.
    [[nodiscard]] virtual Vec2 placeAfterRun(Vec2 start) const { return start; }
    /// Started: engine seconds until it is done; kNever for an endless one.
    [[nodiscard]] virtual double secondsLeft() const { return 0.0; }
    /// Called when the action is stopped or finished, before it is dropped.
    virtual void stop() { target_ = nullptr; }

    [[nodiscard]] Node* target() const { return target_; }
    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace eng

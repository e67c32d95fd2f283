#pragma once
// Timed actions. An action is started on a target node and stepped by the
// director's frame time. `step(dt)` spends at most what the action still needs
// and returns the time it did not use, so a sequence hands the rest of a frame
// to its next part and timings never depend on how time was sliced.

#include <memory>

namespace eng {

class Node;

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

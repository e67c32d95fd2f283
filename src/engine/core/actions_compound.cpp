// Actions made of actions: sequence, spawn, repeat and repeat-forever. Each
// hands the unused part of a frame on, so the result does not depend on how
// time was sliced. A call-back inside may stop the whole action; the parts
// then notice (their target is gone) and step no further.
#include <algorithm>
#include <utility>

#include "engine/core/action_kinds.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace eng::act {
namespace {

std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& parts) {
    std::vector<ActionPtr> copies;
    copies.reserve(parts.size());
    for (const auto& p : parts) copies.push_back(p->clone());
    return copies;
}

std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> parts) {
    std::erase_if(parts, [](const ActionPtr& p) { return p == nullptr; });
    return parts;
}

/// Sum of the parts' lengths; negative when one of them never ends.
float totalDuration(const std::vector<ActionPtr>& parts) {
    float total = 0.0f;
    for (const auto& p : parts) {
        const float d = p->duration();
        if (d < 0.0f) return -1.0f;
        total += d;
    }
    return total;
}

/// Adds, where kNever (or an endless part) swallows everything.
double after(double start, double wait) {
    return start == kNever || wait == kNever ? kNever : start + wait;
}

/// An action's length in seconds; kNever for an endless one.
double lengthOf(const Action& action) {
    const float d = action.duration();
    return d < 0.0f ? kNever : static_cast<double>(d);
}

class Sequence final : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> parts) : parts_(withoutNulls(std::move(parts))) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<Sequence>(cloneAll(parts_)); }

    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        currentStarted_ = false;
    }
    float step(float dt) override {
        while (index_ < parts_.size()) {
            Action& part = *parts_[index_];
            if (!currentStarted_) {
                // Each part starts when it is reached, so it reads the target as the last one left it.
                part.start(target_);
                currentStarted_ = true;
            }
            const float left = part.step(dt);
            if (!target_) return 0.0f;  // stopped from a call-back inside
            if (!part.isDone()) return 0.0f;
            part.stop();
            ++index_;
            currentStarted_ = false;
            dt = left;
        }
        return dt;
    }
    [[nodiscard]] bool isDone() const override { return index_ >= parts_.size(); }
    [[nodiscard]] float duration() const override { return totalDuration(parts_); }
    void stop() override {
        if (index_ < parts_.size() && currentStarted_) parts_[index_]->stop();
        currentStarted_ = false;
        Action::stop();
    }

    [[nodiscard]] double secondsUntilChange() const override {
        if (isDone() || !target_) return kNever;
        if (!currentStarted_) return changeOnStartFrom(index_, *target_, target_->position());
        const Action& current = *parts_[index_];
        const double change = current.secondsUntilChange();
        if (change != kNever) return change;
        // The part ends having changed nothing seen; the next one finds the target where it leaves it.
        return after(current.secondsLeft(),
                     changeOnStartFrom(index_ + 1, *target_, current.placeAtEnd(target_->position())));
    }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node& target, Vec2 place) const override {
        return changeOnStartFrom(0, target, place);
    }
    [[nodiscard]] Vec2 placeAtEnd(Vec2 now) const override {
        if (isDone()) return now;
        const Action& current = *parts_[index_];
        return placeAfterFrom(index_ + 1,
                              currentStarted_ ? current.placeAtEnd(now) : current.placeAfterRun(now));
    }
    [[nodiscard]] Vec2 placeAfterRun(Vec2 start) const override { return placeAfterFrom(0, start); }
    [[nodiscard]] double secondsLeft() const override {
        if (isDone()) return 0.0;
        double left = currentStarted_ ? parts_[index_]->secondsLeft() : lengthOf(*parts_[index_]);
        for (std::size_t i = index_ + 1; i < parts_.size(); ++i) left = after(left, lengthOf(*parts_[i]));
        return left;
    }

  private:
    /// The first change of the parts from `first` on, were they started on `target` at `place` now.
    [[nodiscard]] double changeOnStartFrom(std::size_t first, const Node& target, Vec2 place) const {
        double start = 0.0;
        for (std::size_t i = first; i < parts_.size() && start != kNever; ++i) {
            const double change = parts_[i]->secondsUntilChangeOnStart(target, place);
            if (change != kNever) return start + change;
            start = after(start, lengthOf(*parts_[i]));
            place = parts_[i]->placeAfterRun(place);
        }
        return kNever;
    }
    /// Where the parts from `first` on, run from `place`, leave the target.
    [[nodiscard]] Vec2 placeAfterFrom(std::size_t first, Vec2 place) const {
        for (std::size_t i = first; i < parts_.size(); ++i) place = parts_[i]->placeAfterRun(place);
        return place;
    }

    std::vector<ActionPtr> parts_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

class Spawn final : public Action {
  public:
    explicit Spawn(std::vector<ActionPtr> parts) : parts_(withoutNulls(std::move(parts))) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<Spawn>(cloneAll(parts_)); }

    void start(Node* target) override {
        Action::start(target);
        done_ = false;
        for (auto& p : parts_) p->start(target);
    }
    float step(float dt) override {
        if (done_) return dt;
        bool allDone = true;
        bool anyFinished = false;
        float smallest = dt;
        for (auto& p : parts_) {
            if (p->isDone()) continue;
            const float left = p->step(dt);
            if (!target_) return 0.0f;  // stopped from a call-back inside
            if (!p->isDone()) {
                allDone = false;
                continue;
            }
            p->stop();
            smallest = anyFinished ? std::min(smallest, left) : left;
            anyFinished = true;
        }
        if (!allDone) return 0.0f;
        done_ = true;
        // The whole is done when its longest part is: that part used the most of the frame.
        return anyFinished ? smallest : dt;
    }
    [[nodiscard]] bool isDone() const override { return done_; }
    [[nodiscard]] float duration() const override {
        float longest = 0.0f;
        for (const auto& p : parts_) {
            const float d = p->duration();
            if (d < 0.0f) return -1.0f;
            longest = std::max(longest, d);
        }
        return longest;
    }
    void stop() override {
        for (auto& p : parts_) {
            if (!p->isDone()) p->stop();
        }
        Action::stop();
    }

    [[nodiscard]] double secondsUntilChange() const override {
        double soonest = kNever;
        if (done_) return soonest;
        for (const auto& p : parts_) {
            if (!p->isDone()) soonest = std::min(soonest, p->secondsUntilChange());
        }
        return soonest;
    }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node& target, Vec2 place) const override {
        double soonest = kNever;
        for (const auto& p : parts_) soonest = std::min(soonest, p->secondsUntilChangeOnStart(target, place));
        return soonest;
    }
    // Parts run side by side; a move among them sets where the whole ends.
    [[nodiscard]] Vec2 placeAtEnd(Vec2 now) const override {
        Vec2 place = now;
        for (const auto& p : parts_) {
            if (!done_ && !p->isDone()) place = p->placeAtEnd(place);
        }
        return place;
    }
    [[nodiscard]] Vec2 placeAfterRun(Vec2 start) const override {
        for (const auto& p : parts_) start = p->placeAfterRun(start);
        return start;
    }
    [[nodiscard]] double secondsLeft() const override {
        double longest = 0.0;
        if (done_) return longest;
        for (const auto& p : parts_) {
            if (!p->isDone()) longest = std::max(longest, p->secondsLeft());
        }
        return longest;
    }

  private:
    std::vector<ActionPtr> parts_;
    bool done_ = false;
};

class Repeat final : public Action {
  public:
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(inner_ ? std::max(0, times) : 0) {}
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Repeat>(inner_ ? inner_->clone() : nullptr, times_);
    }

    void start(Node* target) override {
        Action::start(target);
        done_ = 0;
        if (times_ > 0) inner_->start(target);
    }
    float step(float dt) override {
        while (done_ < times_) {
            const float left = inner_->step(dt);
            if (!target_) return 0.0f;
            if (!inner_->isDone()) return 0.0f;
            inner_->stop();
            ++done_;
            if (done_ < times_) inner_->start(target_);
            dt = left;
        }
        return dt;
    }
    [[nodiscard]] bool isDone() const override { return done_ >= times_; }
    [[nodiscard]] float duration() const override {
        if (!inner_) return 0.0f;
        const float d = inner_->duration();
        return d < 0.0f ? -1.0f : d * static_cast<float>(times_);
    }
    void stop() override {
        if (done_ < times_) inner_->stop();
        Action::stop();
    }

    [[nodiscard]] double secondsUntilChange() const override {
        if (isDone() || !target_) return kNever;
        const double change = inner_->secondsUntilChange();
        if (change != kNever || done_ + 1 >= times_) return change;
        // A round that changed nothing leaves the target as the next round finds it.
        return after(inner_->secondsLeft(),
                     inner_->secondsUntilChangeOnStart(*target_, inner_->placeAtEnd(target_->position())));
    }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node& target, Vec2 place) const override {
        return times_ > 0 ? inner_->secondsUntilChangeOnStart(target, place) : kNever;
    }
    [[nodiscard]] Vec2 placeAtEnd(Vec2 now) const override {
        if (isDone()) return now;
        Vec2 place = inner_->placeAtEnd(now);
        for (int round = done_ + 1; round < times_; ++round) place = inner_->placeAfterRun(place);
        return place;
    }
    [[nodiscard]] Vec2 placeAfterRun(Vec2 start) const override {
        for (int round = 0; round < times_; ++round) start = inner_->placeAfterRun(start);
        return start;
    }
    [[nodiscard]] double secondsLeft() const override {
        if (isDone()) return 0.0;
        const double rounds = static_cast<double>(times_ - done_ - 1);
        const double length = lengthOf(*inner_);
        return length == kNever ? kNever : after(inner_->secondsLeft(), rounds * length);
    }

  private:
    ActionPtr inner_;
    int times_;
    int done_ = 0;
};

class RepeatForever final : public Action {
  public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<RepeatForever>(inner_ ? inner_->clone() : nullptr);
    }

    void start(Node* target) override {
        Action::start(target);
        if (inner_) inner_->start(target);
    }
    float step(float dt) override {
        if (!inner_) return 0.0f;  // refused: an endless no-op
        for (;;) {
            const float left = inner_->step(dt);
            if (!target_ || !inner_->isDone()) return 0.0f;
            inner_->stop();
            inner_->start(target_);
            // The next round begins at once, as a sequence's next part does, even
            // with nothing of the frame left; a round that took no time ends the frame.
            if (dt <= 0.0f) return 0.0f;
            dt = left;
        }
    }
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] float duration() const override { return -1.0f; }
    void stop() override {
        if (inner_) inner_->stop();
        Action::stop();
    }

    [[nodiscard]] double secondsUntilChange() const override {
        if (!inner_ || !target_) return kNever;
        const double change = inner_->secondsUntilChange();
        if (change != kNever) return change;
        // The round ends having changed nothing and the next starts on the target as it is now;
        // when that one changes nothing either, neither does any round after it.
        return after(inner_->secondsLeft(),
                     inner_->secondsUntilChangeOnStart(*target_, inner_->placeAtEnd(target_->position())));
    }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node& target, Vec2 place) const override {
        return inner_ ? inner_->secondsUntilChangeOnStart(target, place) : kNever;
    }
    [[nodiscard]] double secondsLeft() const override { return kNever; }

  private:
    ActionPtr inner_;
};

}  // namespace

ActionPtr sequence(std::vector<ActionPtr> parts) {
    return std::make_unique<Sequence>(std::move(parts));
}
ActionPtr spawn(std::vector<ActionPtr> parts) {
    return std::make_unique<Spawn>(std::move(parts));
}
ActionPtr repeat(ActionPtr inner, int times) {
    return std::make_unique<Repeat>(std::move(inner), times);
}

ActionPtr repeatForever(ActionPtr inner) {
    if (!inner) {
        logLine("repeatForever: no action to repeat; refused");
        return std::make_unique<RepeatForever>(nullptr);
    }
    const double length = inner->duration();
    if (length >= 0.0 && length < kActionTimeEpsilon) {
        // Nothing would ever use up a frame: it would loop without end inside one step.
        logLine("repeatForever: the repeated action takes no time; refused");
        return std::make_unique<RepeatForever>(nullptr);
    }
    return std::make_unique<RepeatForever>(std::move(inner));
}

}  // namespace eng::act

#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/sweep.h"

namespace eng {
namespace {

// Float frame times summed in double still miss exact multiples by a hair;
// this much early counts as on time.
constexpr double kStepEpsilon = 1e-6;
constexpr double kNothingDue = 1e9;

}  // namespace

struct Scheduler::Entry {
    // Compared for identity only; access to the node goes through ref.
    Node* owner;
    std::weak_ptr<Node> ref;
    std::string key;
    std::function<void()> step;
    double interval;
    double accumulated = 0.0;
    bool removed = false;

    // The expired check matters because a new node may be allocated at a dead one's address and
    // must not inherit its entries.
    [[nodiscard]] bool isFor(const Node* node) const { return !removed && owner == node && !ref.expired(); }
};

void Scheduler::schedule(Node* owner, const std::string& key, std::function<void()> step, float interval) {
    if (!owner || !step) return;
    std::weak_ptr<Node> ref = owner->weak_from_this();
    if (ref.expired()) {
        logLine("schedule: the node is not owned by a shared pointer; step dropped");
        return;
    }
    // The old entry may be the one running right now: it is retired, never overwritten.
    for (auto& e : entries_) {
        if (e->isFor(owner) && e->key == key) e->removed = true;
    }
    entries_.push_back(std::make_shared<Entry>(
        Entry{owner, std::move(ref), key, std::move(step), std::max(0.0, static_cast<double>(interval))}));
    if (updating_ == 0) sweep();
}

void Scheduler::unschedule(Node* owner, const std::string& key) {
    for (auto& e : entries_) {
        if (e->isFor(owner) && e->key == key) e->removed = true;
    }
    if (updating_ == 0) sweep();
}

void Scheduler::unscheduleAll(Node* owner) {
    for (auto& e : entries_) {
        if (e->isFor(owner)) e->removed = true;
    }
    if (updating_ == 0) sweep();
}

bool Scheduler::isScheduled(const Node* owner, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->isFor(owner) && e->key == key; });
}

void Scheduler::update(float dt) {
    ++updating_;
    // Entries scheduled during this update start counting next frame.
    const std::size_t startCount = entries_.size();
    for (std::size_t i = 0; i < startCount && i < entries_.size(); ++i) {
        // Entries are only dropped by a sweep, which waits for the update to
        // end, so the entry outlives whatever its step does.
        Entry* const entry = entries_[i].get();
        if (entry->removed) continue;
        const std::shared_ptr<Node> owner = entry->ref.lock();
        if (!owner) {
            entry->removed = true;
            continue;
        }
        if (!owner->isRunning()) continue;
        if (entry->interval <= 0.0) {
            entry->step();
            continue;
        }
        entry->accumulated += static_cast<double>(dt);
        while (!entry->removed && owner->isRunning() &&
               entry->accumulated + kStepEpsilon >= entry->interval) {
            entry->accumulated -= entry->interval;
            entry->step();
        }
    }
    if (--updating_ == 0) sweep();
}

double Scheduler::secondsUntilDue() const {
    double soonest = kNothingDue;
    for (const auto& e : entries_) {
        if (e->removed) continue;
        const std::shared_ptr<Node> owner = e->ref.lock();
        if (!owner || !owner->isRunning()) continue;
        // Every-frame entries have interval 0 and accumulate nothing, so they give 0.
        soonest = std::min(soonest, std::max(0.0, e->interval - e->accumulated));
    }
    return soonest;
}

void Scheduler::sweep() {
    sweepFinished(
        entries_, [](const std::shared_ptr<Entry>& e) { return e->removed || e->ref.expired(); },
        [](Entry&) {});
}

}  // namespace eng

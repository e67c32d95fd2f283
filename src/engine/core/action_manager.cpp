#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/sweep.h"

namespace eng {

struct ActionManager::Running {
    Node* target;
    std::weak_ptr<Node> ref;
    ActionPtr action;
    bool removed = false;

    [[nodiscard]] bool isFor(const Node* node) const { return !removed && target == node && !ref.expired(); }
};

Action* ActionManager::add(Node* target, ActionPtr action) {
    if (!target || !action) return nullptr;
    std::weak_ptr<Node> ref = target->weak_from_this();
    if (ref.expired()) {
        logLine("runAction: the node is not owned by a shared pointer; action dropped");
        return nullptr;
    }
    Action* raw = action.get();
    ++target->actionEntries_;
    running_.push_back(std::make_shared<Running>(Running{target, std::move(ref), std::move(action)}));
    raw->start(target);
    return raw;
}

void ActionManager::retire(Running& entry, bool targetAlive) {
    entry.removed = true;
    // A dead target's count went with it.
    if (targetAlive) --entry.target->actionEntries_;
}

double ActionManager::secondsUntilChange(double gather) const {
    const auto dueOf = [](const Running& r) {
        if (r.removed || r.ref.expired() || !r.target->isRunning()) return kNever;
        return std::min(r.action->secondsUntilChange(), r.action->secondsLeft());
    };
    double soonest = kNever;
    for (const auto& r : running_) {
        soonest = std::min(soonest, dueOf(*r));
        if (soonest <= 0.0) return 0.0;  // due every frame: nothing to gather
    }
    if (gather <= 0.0 || soonest == kNever) return soonest;
    double latest = soonest;
    for (const auto& r : running_) {
        const double due = dueOf(*r);
        if (due <= soonest + gather) latest = std::max(latest, due);
    }
    return latest;
}

bool ActionManager::hasLive(const Node* target) {
    // Most nodes a clean-up walks run nothing: they are answered without a scan.
    return target != nullptr && target->actionEntries_ > 0;
}

void ActionManager::removeAll(Node* target) {
    // Nothing to stop, nothing newly finished: the list is left as it is.
    if (!hasLive(target)) return;
    for (auto& r : running_) {
        if (!r->isFor(target)) continue;
        retire(*r, true);
        r->action->stop();
    }
    if (updating_ == 0) sweep(false);
}

void ActionManager::remove(Node* target, Action* action) {
    if (!hasLive(target)) return;
    for (auto& r : running_) {
        if (!r->isFor(target) || r->action.get() != action) continue;
        retire(*r, true);
        r->action->stop();
        break;
    }
    if (updating_ == 0) sweep(false);
}

void ActionManager::removeByTag(Node* target, int tag) {
    if (!hasLive(target)) return;
    for (auto& r : running_) {
        if (!r->isFor(target) || r->action->tag() != tag) continue;
        retire(*r, true);
        r->action->stop();
        break;
    }
    if (updating_ == 0) sweep(false);
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    if (!hasLive(target)) return nullptr;
    for (const auto& r : running_) {
        if (r->isFor(target) && r->action->tag() == tag) return r->action.get();
    }
    return nullptr;
}

int ActionManager::count(const Node* target) const {
    if (!hasLive(target)) return 0;
    return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                          [target](const auto& r) { return r->isFor(target); }));
}

void ActionManager::update(float dt) {
    ++updating_;
    // Actions started during this update wait for the next frame.
    const std::size_t startCount = running_.size();
    for (std::size_t i = 0; i < startCount && i < running_.size(); ++i) {
        // Entries are only dropped by a sweep, which waits for the update to
        // end, so the entry (and its action) outlives whatever the step does.
        Running* const entry = running_[i].get();
        if (entry->removed) continue;
        const std::shared_ptr<Node> target = entry->ref.lock();
        if (!target) {
            retire(*entry, false);
            continue;
        }
        if (!target->isRunning()) continue;
        entry->action->step(dt);
        if (!entry->removed && entry->action->isDone()) {
            retire(*entry, true);
            entry->action->stop();
        }
    }
    if (--updating_ == 0) sweep(true);
}

void ActionManager::sweep(bool dropOrphans) {
    // Entries whose node has died are dropped at the end of a frame; a stop drops what it retired.
    sweepFinished(
        running_,
        [dropOrphans](const std::shared_ptr<Running>& r) {
            return r->removed || (dropOrphans && r->ref.expired());
        },
        [this](Running& r) {
            if (!r.removed) retire(r, false);
        });
}

}  // namespace eng

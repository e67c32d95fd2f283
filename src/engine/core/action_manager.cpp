#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"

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
    running_.push_back(std::make_shared<Running>(Running{target, std::move(ref), std::move(action)}));
    raw->start(target);
    return raw;
}

void ActionManager::removeAll(Node* target) {
    for (auto& r : running_) {
        if (!r->isFor(target)) continue;
        r->removed = true;
        r->action->stop();
    }
    if (updating_ == 0) sweep();
}

void ActionManager::remove(Node* target, Action* action) {
    for (auto& r : running_) {
        if (!r->isFor(target) || r->action.get() != action) continue;
        r->removed = true;
        r->action->stop();
        break;
    }
    if (updating_ == 0) sweep();
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (auto& r : running_) {
        if (!r->isFor(target) || r->action->tag() != tag) continue;
        r->removed = true;
        r->action->stop();
        break;
    }
    if (updating_ == 0) sweep();
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    for (const auto& r : running_) {
        if (r->isFor(target) && r->action->tag() == tag) return r->action.get();
    }
    return nullptr;
}

int ActionManager::count(const Node* target) const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                          [target](const auto& r) { return r->isFor(target); }));
}

void ActionManager::update(float dt) {
    ++updating_;
    // Actions started during this update wait for the next frame.
    const std::size_t startCount = running_.size();
    for (std::size_t i = 0; i < startCount && i < running_.size(); ++i) {
        // Our own reference keeps the entry (and its action) alive whatever the step does.
        const std::shared_ptr<Running> entry = running_[i];
        if (entry->removed) continue;
        const std::shared_ptr<Node> target = entry->ref.lock();
        if (!target) {
            entry->removed = true;
            continue;
        }
        if (!target->isRunning()) continue;
        entry->action->step(dt);
        if (!entry->removed && entry->action->isDone()) {
            entry->removed = true;
            entry->action->stop();
        }
    }
    if (--updating_ == 0) sweep();
}

void ActionManager::sweep() {
    // Finished entries leave the list first and die afterwards, so whatever their
    // destruction releases never sees a half-edited list.
    std::vector<std::shared_ptr<Running>> dead;
    auto kept = std::stable_partition(running_.begin(), running_.end(),
                                      [](const auto& r) { return !r->removed && !r->ref.expired(); });
    dead.assign(std::make_move_iterator(kept), std::make_move_iterator(running_.end()));
    running_.erase(kept, running_.end());
}

}  // namespace eng

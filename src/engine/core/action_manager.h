#pragma once
// Runs the actions of every node. A node's actions are paused while the node
// is not running. Stepping holds a strong reference to each target, so an
// action's call-back may remove its own node, or stop any action, safely.

#include <memory>
#include <vector>

#include "engine/core/action.h"

namespace eng {

class Node;

class ActionManager {
  public:
    Action* add(Node* target, ActionPtr action);
    void removeAll(Node* target);
    void remove(Node* target, Action* action);
    void removeByTag(Node* target, int tag);
    [[nodiscard]] Action* byTag(const Node* target, int tag) const;
    [[nodiscard]] int count(const Node* target) const;

    void update(float dt);
    /// Engine seconds before an action of a running node may change its node,
    /// call out or end (an end shows in count and byTag); kNever when none will.
    /// With `gather`, the last change due within `gather` seconds of the first:
    /// the loop wakes once for changes a frame apart, none of them later by more.
    [[nodiscard]] double secondsUntilChange(double gather = 0.0) const;

  private:
    struct Running;
    void retire(Running& entry, bool targetAlive);
    [[nodiscard]] static bool hasLive(const Node* target);
    /// Drops retired entries, and with `dropOrphans` those whose node has died.
    void sweep(bool dropOrphans);
    std::vector<std::shared_ptr<Running>> running_;
    int updating_ = 0;  ///< update depth: removals only mark entries while > 0
};

}  // namespace eng

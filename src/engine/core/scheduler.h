#pragma once
// Periodic steps. Each entry keeps an accumulator of engine time: a long frame
// runs several steps, a short one none, so a pace tied to steps does not
// depend on the frame rate. Entries may be added or removed during a step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scheduler {
  public:
    /// Runs `step` every `interval` seconds (every frame when 0) for `owner`,
    /// while the owner is running; replaces an entry with the same owner and key.
    void schedule(Node* owner, const std::string& key, std::function<void()> step, float interval);
    void unschedule(Node* owner, const std::string& key);
    void unscheduleAll(Node* owner);
    [[nodiscard]] bool isScheduled(const Node* owner, const std::string& key) const;

    /// Advances every entry by `dt` seconds.
    void update(float dt);
    /// Seconds of engine time until the next step of a running owner is due
    /// (0 for an every-frame entry); a large number when none is.
    [[nodiscard]] double secondsUntilDue() const;

  private:
    struct Entry;
    void sweep();
    std::vector<std::shared_ptr<Entry>> entries_;
    int updating_ = 0;  ///< update depth: removals only mark entries while > 0
};

}  // namespace eng

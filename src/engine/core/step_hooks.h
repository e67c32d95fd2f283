#pragma once
// The program moves in steps: each input event the dispatchers hand on and
// each frame's logic is one. A layer above the engine that needs work done
// around every step (the profile commits what one step saves together) adds
// a hook here; the engine opens a Scope around each step and knows nothing of
// what the hooks do.

#include <functional>
#include <vector>

namespace eng {

class StepHooks {
  public:
    struct Hook {
        std::function<void()> begin;  ///< run when a step begins
        std::function<void()> end;    ///< run when it ends, in the reverse order of the begins
    };
    using Id = int;

    static StepHooks& shared();

    /// Adds a hook for every step that begins from now on; the id removes it.
    Id add(Hook hook);
    void remove(Id id);
    [[nodiscard]] bool empty() const { return hooks_.empty(); }

    /// One step: the hooks' begins run when it is made, their ends when it
    /// goes. A step inside a step (an event handled during a frame) is a step
    /// of its own; a hook added or removed meanwhile leaves the open steps as
    /// they began.
    class Scope {
      public:
        explicit Scope(StepHooks& hooks = StepHooks::shared());
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::vector<std::function<void()>> ends_;
    };

  private:
    struct Entry {
        Id id;
        Hook hook;
    };
    std::vector<Entry> hooks_;
    Id next_ = 1;
};

}  // namespace eng

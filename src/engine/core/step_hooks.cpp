/*
 * Runs registered begin/end pairs around a step: making a Scope calls the begins in the order
 * added, and its destructor calls the ends. Ids are not reused, so removing a stale one does
 * nothing.
 */
#include "engine/core/step_hooks.h"

#include <algorithm>
#include <utility>

namespace eng {

StepHooks& StepHooks::shared() {
    static StepHooks hooks;
    return hooks;
}

StepHooks::Id StepHooks::add(Hook hook) {
    const Id id = next_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void StepHooks::remove(Id id) {
    std::erase_if(hooks_, [id](const Entry& e) { return e.id == id; });
}

StepHooks::Scope::Scope(StepHooks& hooks) {
    // Copied: a hook removed during the step still ends what it began.
    const std::vector<Entry> open = hooks.hooks_;
    ends_.reserve(open.size());
    for (const Entry& e : open) {
        if (e.hook.begin) e.hook.begin();
        // Kept even when empty; the destructor skips those.
        ends_.push_back(e.hook.end);
    }
}

StepHooks::Scope::~Scope() {
    for (auto it = ends_.rbegin(); it != ends_.rend(); ++it)
        if (*it) (*it)();
}

}  // namespace eng

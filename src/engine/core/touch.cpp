#include "engine/core/touch.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/step_hooks.h"

namespace eng {
namespace {

/// A handler that is a node (a layer, a menu) is held while it handles an
/// event, so it may remove itself, or its whole screen, from inside.
template <class Handler>
std::shared_ptr<Node> keepAlive(Handler* h) {
    if (auto* node = dynamic_cast<Node*>(h)) return node->weak_from_this().lock();
    return nullptr;
}

}  // namespace

// A handler that dies while registered must not be called again.
TouchHandler::~TouchHandler() {
    Director::get().touches().remove(this);
}

KeyHandler::~KeyHandler() {
    Director::get().keys().remove(this);
    Director::get().keys().clearModal(this);
}

void TouchDispatcher::add(TouchHandler* h, int priority, bool swallows) {
    if (!h) return;
    unsigned long order = nextOrder_++;
    auto existing =
        std::find_if(entries_.begin(), entries_.end(), [h](const Entry& e) { return e.handler == h; });
    if (existing != entries_.end()) {
        order = existing->order;  // keeps its place among equal priorities
        entries_.erase(existing);
    }
    const Entry entry{h, priority, swallows, order};
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& l, const Entry& r) {
        // Among equal priorities the newest comes first: a popup's button, or a
        // scroll view inside a screen, sits above what was registered before it.
        return l.priority != r.priority ? l.priority < r.priority : l.order > r.order;
    });
    entries_.insert(at, entry);
    for (auto& c : claimed_) {
        if (c.handler == h) c = entry;
    }
}

void TouchDispatcher::remove(TouchHandler* h) {
    std::erase_if(entries_, [h](const Entry& e) { return e.handler == h; });
    std::erase_if(claimed_, [h](const Entry& e) { return e.handler == h; });
}

bool TouchDispatcher::contains(const TouchHandler* h) const {
    return std::any_of(entries_.begin(), entries_.end(), [h](const Entry& e) { return e.handler == h; });
}

bool TouchDispatcher::isCurrent(const Entry& e) const {
    // The registration number tells a handler apart from a new one at the same address.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&e](const Entry& x) { return x.handler == e.handler && x.order == e.order; });
}

// Each input event is one step of the program: the layers above hook
// around it (what one touch saves is kept whole so).
void TouchDispatcher::touchBegan(const Touch& t) {
    const StepHooks::Scope step;
    claimed_.clear();
    if (!enabled_) return;
    // Handlers may register or unregister others while we offer the touch.
    const std::vector<Entry> offered = entries_;
    for (const Entry& e : offered) {
        if (!isCurrent(e)) continue;
        const auto keep = keepAlive(e.handler);
        if (!e.handler->onTouchBegan(t)) continue;
        if (isCurrent(e)) claimed_.push_back(e);
        if (e.swallows) break;
    }
}

void TouchDispatcher::touchMoved(const Touch& t) {
    const StepHooks::Scope step;
    if (!enabled_) return;
    const std::vector<Entry> claimers = claimed_;
    for (const Entry& e : claimers) {
        const bool stillClaims = std::any_of(claimed_.begin(), claimed_.end(), [&e](const Entry& c) {
            return c.handler == e.handler && c.order == e.order;
        });
        if (!stillClaims || !isCurrent(e)) continue;
        const auto keep = keepAlive(e.handler);
        e.handler->onTouchMoved(t);
    }
}

void TouchDispatcher::touchEnded(const Touch& t) {
    const StepHooks::Scope step;
    finishTouch(t, &TouchHandler::onTouchEnded);
}

void TouchDispatcher::touchCancelled(const Touch& t) {
    const StepHooks::Scope step;
    finishTouch(t, &TouchHandler::onTouchCancelled);
}

void TouchDispatcher::finishTouch(const Touch& t, void (TouchHandler::*phase)(const Touch&)) {
    // The touch is over for every claimer, even one that registers anew meanwhile.
    const std::vector<Entry> claimers = std::move(claimed_);
    claimed_.clear();
    if (!enabled_) return;
    for (const Entry& e : claimers) {
        if (!isCurrent(e)) continue;
        const auto keep = keepAlive(e.handler);
        (e.handler->*phase)(t);
    }
}

void KeyDispatcher::add(KeyHandler* h) {
    if (h && std::find(handlers_.begin(), handlers_.end(), h) == handlers_.end()) handlers_.push_back(h);
}

void KeyDispatcher::remove(KeyHandler* h) {
    std::erase(handlers_, h);
}

void KeyDispatcher::back() {
    dispatch(&KeyHandler::keyBackClicked);
}

void KeyDispatcher::navigateBack() {
    dispatch(&KeyHandler::keyBackNavigated);
}

void KeyDispatcher::menu() {
    dispatch(&KeyHandler::keyMenuClicked);
}

void KeyDispatcher::dispatch(void (KeyHandler::*key)()) {
    const StepHooks::Scope step;
    if (!enabled_) return;
    if (modal_ != nullptr) {
        KeyHandler* modal = modal_;
        const auto keep = keepAlive(modal);
        (modal->*key)();
        return;
    }
    const std::vector<KeyHandler*> targets = handlers_;
    for (KeyHandler* h : targets) {
        if (std::find(handlers_.begin(), handlers_.end(), h) == handlers_.end()) continue;
        const auto keep = keepAlive(h);
        (h->*key)();
    }
}

}  // namespace eng

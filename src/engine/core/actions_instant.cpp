// Show, hide and call-backs.
#include <utility>

#include "engine/core/action_kinds.h"
#include "engine/core/actions.h"
#include "engine/core/node.h"

namespace eng::act {
namespace {

// One class serves both show() and hide(): the flag is fixed at construction, so a clone repeats
// the same choice.
class SetVisible final : public InstantAction {
  public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<SetVisible>(visible_); }

  protected:
    void fire() override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

class CallFunc final : public InstantAction {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Copies the callable, so values it captured are duplicated while captured pointers and
    // references still lead to the same objects.
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<CallFunc>(fn_); }

  protected:
    void fire() override {
        // Calling an empty std::function throws, so an action built from one fires without doing
        // anything.
        if (fn_) fn_();
    }

  private:
    std::function<void()> fn_;
};

class CallFuncN final : public InstantAction {
  public:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<CallFuncN>(fn_); }

  protected:
    void fire() override {
        // Reads target_ at the moment of firing, so the callback gets the node this action acts on
        // then.
        if (fn_) fn_(target_);
    }

  private:
    std::function<void(Node*)> fn_;
};

}  // namespace

ActionPtr show() {
    return std::make_unique<SetVisible>(true);
}
ActionPtr hide() {
    return std::make_unique<SetVisible>(false);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
ActionPtr callFuncN(std::function<void(Node*)> fn) {
    return std::make_unique<CallFuncN>(std::move(fn));
}

// Takes ownership and hands the same object back, so it can wrap a factory call; null passes
// through untagged.
ActionPtr tagged(ActionPtr action, int tag) {
    if (action) action->setTag(tag);
    return action;
}

}  // namespace eng::act

/*
 * Slides a container node sideways behind a fixed window, by finger, by leftover momentum or by a
 * timed move to an offset. The touch handlers move the container at once and record a velocity;
 * momentum and timed moves instead share one tagged per-frame action, which calls `momentumStep`
 * until nothing is left to do. Finger and momentum positions pass through `clampOffset`, while
 * offsets set by a caller are taken as given. Every move ends in `moveContainerTo`, which tells
 * the delegate.
 */
#include "engine/core/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/render_context.h"

namespace eng {
namespace {

constexpr int kStepActionTag = 0x5C011;  // the view's own per-frame step
constexpr float kAnimatedOffsetSeconds = 0.15f;
constexpr float kMomentumKeptPerSecond = 0.046f;  // about 0.95 per frame at 60 frames a second
constexpr float kMomentumStopSpeed = 10.0f;       // points per second
constexpr double kReleasePause = 0.1;             // a finger held still this long throws nothing

/// Calls `step(dt)` every frame until it returns false.
class FrameStep final : public Action {
  public:
    explicit FrameStep(std::function<bool(float)> step) : step_(std::move(step)) {}
    float step(float dt) override {
        if (!done_ && !step_(dt)) done_ = true;
        return 0.0f;
    }
    [[nodiscard]] bool isDone() const override { return done_; }
    [[nodiscard]] float duration() const override { return -1.0f; }
    // A clone starts undone but drives the same view, since the copied function holds the same
    // captured pointer.
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<FrameStep>(step_); }

  private:
    std::function<bool(float)> step_;
    bool done_ = false;
};

bool shownOnScreen(const Node* node) {
    for (; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, std::shared_ptr<Node> container) {
    auto view = std::make_shared<ScrollView>();
    view->viewSize_ = viewSize;
    view->Node::setContentSize(viewSize);
    if (!container) container = Node::create();
    view->container_ = view->addChild(std::move(container));
    view->registerTouches(0, false);
    return view;
}

// The view takes the content's size too, so hit testing and clipping must use `viewSize_`, which
// stays the window.
void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    if (container_) container_->setContentSize(s);
}

Vec2 ScrollView::contentOffset() const {
    return container_ ? container_->position() : Vec2{};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    animating_ = false;
    moveContainerTo(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    velocity_ = {};
    // Jumping here also keeps a zero duration out of the division in `momentumStep`.
    if (seconds <= 0.0f) {
        animating_ = false;
        moveContainerTo(offset);
        return;
    }
    animating_ = true;
    animFrom_ = contentOffset();
    animTo_ = offset;
    animElapsed_ = 0.0f;
    animDuration_ = seconds;
    ensureStepping();
}

void ScrollView::stopMomentum() {
    velocity_ = {};
    animating_ = false;
    stopActionByTag(kStepActionTag);
}

void ScrollView::setTouchEnabled(bool e) {
    touchEnabled_ = e;
    if (!e) dragging_ = false;
}

// A refused touch leaves any motion running; an accepted one catches the content where it is.
bool ScrollView::onTouchBegan(const Touch& t) {
    if (!touchEnabled_ || !container_ || !isRunning() || !shownOnScreen(this)) return false;
    const Vec2 local = convertToNodeSpace(t.location);
    if (!Rect{0, 0, viewSize_.width, viewSize_.height}.contains(local)) return false;
    stopMomentum();
    dragging_ = true;
    lastTouch_ = local;
    lastMoveTime_ = Director::get().engineTime();
    return true;
}

void ScrollView::onTouchMoved(const Touch& t) {
    if (!dragging_) return;
    const Vec2 local = convertToNodeSpace(t.location);
    const float dx = local.x - lastTouch_.x;
    // Updated even when the content is held at an edge, so it follows as soon as the finger turns
    // back, however far it overshot.
    lastTouch_ = local;
    const double now = Director::get().engineTime();
    // Moves between two frames count as one frame apart.
    const double since = std::max(now - lastMoveTime_, Director::get().animationInterval());
    lastMoveTime_ = now;
    velocity_ = {static_cast<float>(dx / since), 0.0f};
    moveContainerTo(clampOffset({contentOffset().x + dx, contentOffset().y}));
}

void ScrollView::onTouchEnded(const Touch&) {
    if (!dragging_) return;
    dragging_ = false;
    // A still finger sends no moves, so the velocity would otherwise be that of the last move,
    // however old.
    if (Director::get().engineTime() - lastMoveTime_ > kReleasePause) velocity_ = {};
    if (std::fabs(velocity_.x) >= kMomentumStopSpeed) ensureStepping();
}

void ScrollView::draw(RenderContext&, const Affine&, float) {}

std::optional<Rect> ScrollView::clipRect(const Affine& toWorld) const {
    return hullOf(quadOf(toWorld, {0, 0, viewSize_.width, viewSize_.height}));
}

bool ScrollView::momentumStep(float dt) {
    if (animating_) {
        animElapsed_ += dt;
        const float t = std::min(1.0f, animElapsed_ / animDuration_);
        // The end is assigned rather than computed, so rounding cannot leave the container beside
        // its target.
        const Vec2 at = t >= 1.0f ? animTo_ : animFrom_ + (animTo_ - animFrom_) * t;
        moveContainerTo(at);
        if (t >= 1.0f) animating_ = false;
        return animating_;
    }
    if (dragging_ || std::fabs(velocity_.x) < kMomentumStopSpeed) {
        velocity_ = {};
        return false;
    }
    const Vec2 before = contentOffset();
    moveContainerTo(clampOffset({before.x + velocity_.x * dt, before.y}));
    if (contentOffset().x == before.x) velocity_ = {};  // ran into an edge
    // Raising to `dt` makes the slowdown independent of frame rate: one step of 1/30 s keeps about
    // 0.90, as two of 1/60 s do (0.95 * 0.95).
    velocity_.x *= std::pow(kMomentumKeptPerSecond, dt);
    return std::fabs(velocity_.x) >= kMomentumStopSpeed;
}

void ScrollView::ensureStepping() {
    // A running step reads the changed fields on its next frame; a second one would advance the
    // motion twice per frame.
    if (getActionByTag(kStepActionTag)) return;
    runAction(act::tagged(std::make_unique<FrameStep>([this](float dt) { return momentumStep(dt); }),
                          kStepActionTag));
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    // Dragging and momentum stay within the content; an unsized container is not bounded.
    const float contentWidth = container_ ? container_->contentSize().width * container_->scaleX() : 0.0f;
    if (contentWidth <= 0.0f) return offset;
    // A 320 wide view on 960 wide content allows x from -640 to 0. Content narrower than the view
    // gives 0 for both limits, which pins it to the left and keeps the bounds of `std::clamp` in
    // order.
    const float lowest = std::min(0.0f, viewSize_.width - contentWidth);
    return {std::clamp(offset.x, lowest, 0.0f), offset.y};
}

void ScrollView::moveContainerTo(Vec2 offset) {
    if (!container_) return;
    container_->setPosition(offset);
    // Called after the move, so the delegate reads the new offset, and also when the offset did
    // not change. The pointer is not owned and must be cleared before the delegate goes.
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

}  // namespace eng

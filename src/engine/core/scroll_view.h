#pragma once
// A horizontal scroll view: a clipped window of `viewSize` onto a container
// node that the finger drags; on release it keeps some momentum until stopped.

#include <memory>

#include "engine/core/layer.h"

namespace eng {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer {
  public:
    static std::shared_ptr<ScrollView> create(Size viewSize, std::shared_ptr<Node> container);

    void setViewSize(Size s) { viewSize_ = s; }
    [[nodiscard]] Size viewSize() const { return viewSize_; }
    [[nodiscard]] Node* container() const { return container_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    /// The container's position; page k of width W is at (-k*W, 0).
    [[nodiscard]] Vec2 contentOffset() const;
    /// Moves the container; animated moves take 0.15 s.
    void setContentOffset(Vec2 offset, bool animated);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    /// Stops momentum and any offset animation.
    void stopMomentum();
    void setTouchEnabled(bool e);
    /// Sets the scrolled content's size (the container's), which bounds dragging.
    void setContentSize(Size s) override;

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;

  protected:
    void draw(RenderContext& ctx, const Affine& toWorld, float opacity) override;
    /// Clips the container to the view rectangle.
    [[nodiscard]] std::optional<Rect> clipRect(const Affine& toWorld) const override;

  private:
    /// One frame of momentum or offset animation; false once nothing moves.
    bool momentumStep(float dt);
    void ensureStepping();
    void moveContainerTo(Vec2 offset);
    [[nodiscard]] Vec2 clampOffset(Vec2 offset) const;
    Size viewSize_;
    Node* container_ = nullptr;
    ScrollViewDelegate* delegate_ = nullptr;
    Vec2 velocity_;
    bool dragging_ = false;
    bool touchEnabled_ = true;
    Vec2 lastTouch_;
    double lastMoveTime_ = 0.0;
    bool animating_ = false;
    Vec2 animFrom_;
    Vec2 animTo_;
    float animElapsed_ = 0.0f;
    float animDuration_ = 0.0f;
};

}  // namespace eng

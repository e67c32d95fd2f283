#pragma once
// A frame animation: an ordered list of sprite frames with a delay per frame.

#include <memory>
#include <vector>

#include "engine/core/texture.h"

namespace eng {

class Animation {
  public:
    Animation(std::vector<SpriteFramePtr> frames, float delayPerFrame)
        : frames_(std::move(frames)), delay_(delayPerFrame) {}

    [[nodiscard]] const std::vector<SpriteFramePtr>& frames() const { return frames_; }
    [[nodiscard]] float delayPerFrame() const { return delay_; }
    [[nodiscard]] float duration() const { return delay_ * static_cast<float>(frames_.size()); }

  private:
    std::vector<SpriteFramePtr> frames_;
    float delay_;
};

using AnimationPtr = std::shared_ptr<Animation>;

}  // namespace eng

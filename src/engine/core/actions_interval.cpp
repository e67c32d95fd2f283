// Actions that change a node over a duration: move, scale, fade, tint, rotate,
// delay and frame animation. Each reads its start values when it starts.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/core/action_kinds.h"
#include "engine/core/actions.h"
#include "engine/core/animation.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace eng::act {
namespace {

// Returns `to` itself once t reaches 1, because the formula can miss it by rounding: from 1e8 to
// 1, the float difference rounds to -1e8 and the sum would be 0. A t below 0 is not clamped.
float lerp(float from, float to, float t) {
    return t >= 1.0f ? to : from + (to - from) * t;
}

// Takes ints so that a falling channel gives a negative difference, and rounds to nearest: 255 to
// 0 at t = 0.5 is 127.5, stored as 128. The clamp comes before the cast, which would otherwise
// wrap 256 round to 0.
std::uint8_t lerpByte(int from, int to, float t) {
    const float v =
        t >= 1.0f ? static_cast<float>(to) : static_cast<float>(from) + static_cast<float>(to - from) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

/// A slow move steps a pixel more often than ten times a second but is shown
/// two pixels at a time, no more than twelve times a second: motion in steps
/// that small still reads as continuous, and the loop wakes half as often.
constexpr double kOnePixelStepsUpTo = 10.0;  // pixels a second
constexpr double kTwoPixelStepsUpTo = 24.0;

/// Seconds until a move of `target` from `from` to `to` (in its parent's
/// space), `elapsed` into its duration `length` with the target at `place`,
/// next changes where the target shows rounded to the pixels drawn; kNever
/// when it ends showing where it is now.
double nextStep(const Node& target, Vec2 place, Vec2 from, Vec2 to, double length, double elapsed) {
    if (length <= 0.0) return 0.0;
    const Node* parent = target.parent();
    const Affine toWorld = parent != nullptr ? parent->nodeToWorld() : Affine{};
    const Director& director = Director::get();
    const Vec2 a = director.windowToOutput(toWorld.apply(from));
    const Vec2 b = director.windowToOutput(toWorld.apply(to));
    const Vec2 here = director.windowToOutput(toWorld.apply(place));
    const std::array axes{std::tuple{a.x, b.x, here.x}, std::tuple{a.y, b.y, here.y}};
    double fastest = 0.0;  // pixels a second along either axis
    for (const auto& [start, end, at] : axes)
        fastest = std::max(fastest, std::fabs((static_cast<double>(end) - start) / length));
    const double pixelsShown = fastest > kOnePixelStepsUpTo && fastest <= kTwoPixelStepsUpTo ? 2.0 : 1.0;
    double first = kNever;  // the next pixel step
    double shown = kNever;  // the next step shown
    for (const auto& [start, end, now] : axes) {
        const double speed = (static_cast<double>(end) - start) / length;  // pixels a second
        const double at = now;
        if (std::fabs(speed) < 1e-9) continue;
        // The renderer rounds with lround: the place shows as r over [r - 0.5, r + 0.5).
        const double rounded = static_cast<double>(std::lround(at));
        // Just past the step, by two steps of a float there and a microsecond:
        // the place and the frame's time are floats, and a wake a hair before
        // the step would find nothing changed.
        const auto magnitude = static_cast<float>(std::fabs(at));
        const double grain = std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
        const auto after = [&](double pixels) {
            const double boundary = speed > 0 ? rounded + pixels - 0.5 : rounded - pixels + 0.5;
            return std::max(0.0, (boundary - at) / speed + 2.0 * grain / std::fabs(speed) + 1e-6);
        };
        first = std::min(first, after(1.0));
        shown = std::min(shown, after(pixelsShown));
    }
    const double left = length - elapsed;
    if (first >= left) return kNever;
    // A pixel a frame or more: it changes every frame, and the loop draws at
    // the frame rate, never faster.
    if (fastest * director.animationInterval() >= 1.0) return 0.0;
    // Its last steps show when it ends, where it stays.
    return std::min(shown, left);
}

class Move final : public IntervalAction {
  public:
    Move(float duration, Vec2 value, bool relative)
        : IntervalAction(duration), value_(value), relative_(relative) {}
    // Passes on the value as given, not the computed to_, so a relative clone measures from
    // wherever its own target stands when it begins.
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Move>(duration(), value_, relative_);
    }

  protected:
    void begin() override {
        from_ = target_->position();
        // Both ends are fixed here and update() writes absolute positions between them, so
        // rounding does not build up over the steps, and a position set by other code during the
        // run is overwritten. With from_ (10, 20) and a relative value (5, 0), the end is (15,
        // 20).
        to_ = relative_ ? from_ + value_ : value_;
    }
    void update(float t) override { target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)); }

  public:
    /// A move changes the picture when its target's place, rounded to the
    /// pixels drawn, next changes (by two for a slow one): a slow bob of a few
    /// pixels wakes the loop a few times a second, not every frame.
    [[nodiscard]] double secondsUntilChange() const override {
        if (isDone() || target_ == nullptr) return kNever;
        return nextStep(*target_, target_->position(), from_, to_, duration(), elapsed());
    }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node& target, Vec2 place) const override {
        return nextStep(target, place, place, placeAfterRun(place), duration(), 0.0);
    }
    [[nodiscard]] Vec2 placeAtEnd(Vec2 now) const override { return isDone() ? now : to_; }
    [[nodiscard]] Vec2 placeAfterRun(Vec2 start) const override {
        return relative_ ? start + value_ : value_;
    }

  private:
    Vec2 value_;
    bool relative_;
    Vec2 from_, to_;
};

class Scale final : public IntervalAction {
  public:
    Scale(float duration, float sx, float sy, bool relative)
        : IntervalAction(duration), sx_(sx), sy_(sy), relative_(relative) {}
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Scale>(duration(), sx_, sy_, relative_);
    }

  protected:
    void begin() override {
        fromX_ = target_->scaleX();
        fromY_ = target_->scaleY();
        // Relative scaling multiplies: a node at 2 with factor 1.5 ends at 3, and one at 0 stays
        // at 0.
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void update(float t) override {
        target_->setScaleX(lerp(fromX_, toX_, t));
        target_->setScaleY(lerp(fromY_, toY_, t));
    }

  private:
    float sx_, sy_;
    bool relative_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class FadeTo final : public IntervalAction {
  public:
    FadeTo(float duration, std::uint8_t to) : IntervalAction(duration), to_(to) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<FadeTo>(duration(), to_); }

  protected:
    // The fade starts from the current opacity, so a node already at the wanted value shows no
    // change.
    void begin() override { from_ = target_->opacity(); }
    void update(float t) override { target_->setOpacity(lerpByte(from_, to_, t)); }

  private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class Tint final : public IntervalAction {
  public:
    Tint(float duration, int r, int g, int b, bool relative)
        : IntervalAction(duration), r_(r), g_(g), b_(b), relative_(relative) {}
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Tint>(duration(), r_, g_, b_, relative_);
    }

  protected:
    void begin() override {
        from_ = target_->color();
        // Clamping the end, not just each step, spreads the change over the whole duration. Red
        // 200 with +100 aims for 255 and is at 228 halfway; aiming for 300 would put it at 250 by
        // then and hold it at 255 for the rest.
        const auto end = [this](int start, int value) {
            return std::clamp(relative_ ? start + value : value, 0, 255);
        };
        toR_ = end(from_.r, r_);
        toG_ = end(from_.g, g_);
        toB_ = end(from_.b, b_);
    }
    void update(float t) override {
        target_->setColor(
            {lerpByte(from_.r, toR_, t), lerpByte(from_.g, toG_, t), lerpByte(from_.b, toB_, t)});
    }

  private:
    int r_, g_, b_;
    bool relative_;
    Color3 from_;
    int toR_ = 255, toG_ = 255, toB_ = 255;
};

class Rotate final : public IntervalAction {
  public:
    Rotate(float duration, float degrees, bool relative)
        : IntervalAction(duration), degrees_(degrees), relative_(relative) {}
    [[nodiscard]] ActionPtr clone() const override {
        return std::make_unique<Rotate>(duration(), degrees_, relative_);
    }

  protected:
    void begin() override {
        from_ = target_->rotation();
        // A relative turn keeps its sign and any full turns: 720 spins the node twice.
        if (relative_) {
            to_ = from_ + degrees_;
            return;
        }
        // An absolute turn takes the short way round from the current angle.
        from_ = std::fmod(from_, 360.0f);
        // From 350 to 10 the difference is -340, which becomes +20, so to_ is 370: the end may lie
        // outside 0 to 360. A difference of exactly 180 or -180 is left alone and keeps its
        // direction.
        float diff = degrees_ - from_;
        while (diff > 180.0f) diff -= 360.0f;
        while (diff < -180.0f) diff += 360.0f;
        to_ = from_ + diff;
    }
    void update(float t) override { target_->setRotation(lerp(from_, to_, t)); }

  private:
    float degrees_;
    bool relative_;
    float from_ = 0, to_ = 0;
};

class Delay final : public IntervalAction {
  public:
    explicit Delay(float duration) : IntervalAction(duration) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<Delay>(duration()); }
    [[nodiscard]] double secondsUntilChange() const override { return kNever; }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node&, Vec2) const override { return kNever; }

  protected:
    void update(float) override {}
};

/// A small bias keeps float slicing from showing a frame one step late at its boundary.
constexpr float kFrameBias = 1e-4f;

class Animate final : public IntervalAction {
  public:
    explicit Animate(std::shared_ptr<Animation> animation)
        : IntervalAction(animation ? animation->duration() : 0.0f), animation_(std::move(animation)) {}
    [[nodiscard]] ActionPtr clone() const override { return std::make_unique<Animate>(animation_); }
    [[nodiscard]] double secondsUntilChange() const override {
        return isDone() ? kNever : secondsUntilNewPicture(shown_, sprite_, elapsed());
    }
    [[nodiscard]] double secondsUntilChangeOnStart(const Node& target, Vec2) const override {
        return secondsUntilNewPicture(-1, dynamic_cast<const Sprite*>(&target), 0.0);
    }

  protected:
    void begin() override {
        // Null when the target is not a Sprite; update() then does nothing.
        sprite_ = dynamic_cast<Sprite*>(target_);
        // Forgets the last run's frame, so that a rerun puts its first picture up again even if
        // the index is the same.
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || !animation_ || animation_->frames().empty()) return;
        const auto count = static_cast<int>(animation_->frames().size());
        // With 4 frames, t = 0.5 gives index 2, and t = 1 gives 4, which min() brings back to the
        // last frame, 3.
        const int index =
            std::min(count - 1, static_cast<int>(std::floor(t * static_cast<float>(count) + kFrameBias)));
        if (index == shown_) return;
        // Recorded even when the frame is null: that slot leaves the previous picture up and is
        // not looked at again on later steps.
        shown_ = index;
        if (const auto& frame = animation_->frames()[static_cast<std::size_t>(index)])
            sprite_->setDisplayFrame(frame);
    }

  private:
    /// From `elapsed` seconds in, with frame `shown` up: the wait until a later
    /// frame puts a picture on `sprite` that it does not show already.
    [[nodiscard]] double secondsUntilNewPicture(int shown, const Sprite* sprite, double elapsed) const {
        if (!sprite || !animation_) return kNever;
        // All at once on the first step: no boundary to wait for.
        if (duration() <= 0.0f) return 0.0;
        const auto& frames = animation_->frames();
        const auto count = static_cast<int>(frames.size());
        for (int i = std::max(0, shown + 1); i < count; ++i) {
            const SpriteFramePtr& frame = frames[static_cast<std::size_t>(i)];
            // Compares with what the sprite displays now, so in a list A, A, B with A up, the wait
            // runs to the start of B.
            if (!frame || frame == sprite->displayFrame()) continue;
            // Half the bias past the boundary: a step of exactly this long is sure to show frame i.
            const double at = (i - static_cast<double>(kFrameBias) / 2.0) / count * duration();
            // With 4 frames over 1 second, frame 2 is due at 0.4999875, so 0.3 seconds in the wait
            // is 0.1999875. The max() covers frame 0, whose biased time is slightly negative, and
            // boundaries already passed.
            return std::max(0.0, at - elapsed);
        }
        // Reached when the list is empty or no remaining frame would alter the picture.
        return kNever;
    }

    std::shared_ptr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

}  // namespace

ActionPtr moveBy(float duration, Vec2 delta) {
    return std::make_unique<Move>(duration, delta, true);
}
ActionPtr moveTo(float duration, Vec2 target) {
    return std::make_unique<Move>(duration, target, false);
}
ActionPtr scaleTo(float duration, float scale) {
    return std::make_unique<Scale>(duration, scale, scale, false);
}
ActionPtr scaleTo(float duration, float sx, float sy) {
    return std::make_unique<Scale>(duration, sx, sy, false);
}
ActionPtr scaleBy(float duration, float factor) {
    return std::make_unique<Scale>(duration, factor, factor, true);
}
// Does not set the opacity to 0 first; a node meant to appear from nothing must already be
// transparent when this begins.
ActionPtr fadeIn(float duration) {
    return std::make_unique<FadeTo>(duration, 255);
}
ActionPtr fadeOut(float duration) {
    return std::make_unique<FadeTo>(duration, 0);
}
ActionPtr fadeTo(float duration, std::uint8_t opacity) {
    return std::make_unique<FadeTo>(duration, opacity);
}
ActionPtr tintTo(float duration, Color3 color) {
    return std::make_unique<Tint>(duration, color.r, color.g, color.b, false);
}
// The changes are plain ints so that they can be negative and darken a channel.
ActionPtr tintBy(float duration, int dr, int dg, int db) {
    return std::make_unique<Tint>(duration, dr, dg, db, true);
}
ActionPtr rotateBy(float duration, float degrees) {
    return std::make_unique<Rotate>(duration, degrees, true);
}
ActionPtr rotateTo(float duration, float degrees) {
    return std::make_unique<Rotate>(duration, degrees, false);
}
ActionPtr delay(float duration) {
    return std::make_unique<Delay>(duration);
}
// The running time is the animation's delay per frame times its frame count.
ActionPtr animate(std::shared_ptr<Animation> animation) {
    return std::make_unique<Animate>(std::move(animation));
}

}  // namespace eng::act

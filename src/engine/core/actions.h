#pragma once
// Factories for every timed action the game uses. Durations are seconds of
// engine time; angles are degrees clockwise; opacity 0..255.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"

namespace eng {

class Animation;

namespace act {

ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr moveTo(float duration, Vec2 target);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float sx, float sy);
ActionPtr scaleBy(float duration, float factor);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr fadeTo(float duration, std::uint8_t opacity);
ActionPtr tintTo(float duration, Color3 color);
ActionPtr tintBy(float duration, int dr, int dg, int db);
ActionPtr rotateBy(float duration, float degrees);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr show();
ActionPtr hide();
ActionPtr delay(float duration);
/// Plays the frames of `animation` once on a sprite target.
ActionPtr animate(std::shared_ptr<Animation> animation);
/// Calls `fn` once.
ActionPtr callFunc(std::function<void()> fn);
/// Calls `fn` once with the action's target.
ActionPtr callFuncN(std::function<void(Node*)> fn);

ActionPtr sequence(std::vector<ActionPtr> parts);
/// Runs all parts together; done when the longest is done.
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr inner, int times);
/// Repeats `inner` forever. An inner action of zero length would loop without
/// end inside one frame, so it is refused: the result then does nothing.
ActionPtr repeatForever(ActionPtr inner);

/// Variadic helpers: act::seq(a, b, c) and act::together(a, b).
template <class... A>
ActionPtr seq(A&&... parts) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(A));
    (v.push_back(std::forward<A>(parts)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr together(A&&... parts) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(A));
    (v.push_back(std::forward<A>(parts)), ...);
    return spawn(std::move(v));
}

/// Gives `action` a tag and returns it, for runAction(act::tagged(…, 100)).
ActionPtr tagged(ActionPtr action, int tag);

}  // namespace act
}  // namespace eng

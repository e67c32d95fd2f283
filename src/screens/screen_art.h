#pragma once
// Pictures the information screens place: the common menu background and
// sheet frames at a window point.

#include <string_view>

#include "engine/core/geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace screens {

/// The quiet orchard background behind the menu screens, covering the window.
void addMenuBackground(eng::Node* screen);
/// A sprite of sheet frame `frame` with `anchor` at window point `position`,
/// added to `parent` with `z`.
eng::Sprite* addFrame(eng::Node* parent, std::string_view frame, eng::Vec2 anchor, eng::Vec2 position,
                      int z = 0);

}  // namespace screens

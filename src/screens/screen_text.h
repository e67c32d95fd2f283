#pragma once
// Texts of the advisors screen and the shop, in the game's face. Their sizes
// and boxes are laid out for the 640-wide window; a narrower window gets them
// smaller in proportion, so they keep their place beside the pictures, but
// never below a size that can still be read.

#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/label.h"
#include "engine/core/node.h"

namespace screens {

/// The smallest text size a narrow window draws, in window points.
inline constexpr float kSmallestTextSize = 11.0f;

struct TextStyle {
    float size;  ///< in points of the 640-wide window
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Color3 colour = eng::kWhite;
    eng::Size box{};  ///< in points of the 640-wide window; empty = one line
    eng::HAlign align = eng::HAlign::Left;
    eng::VAlign valign = eng::VAlign::Top;
    bool fitsWindow = true;  ///< false: size and box are window points as they are
};

/// A label of `text` at window point `position`, added to `parent` with `z` and `tag`.
eng::TextLabel* addText(eng::Node* parent, std::string_view text, const TextStyle& style, eng::Vec2 position,
                        int z = 0, int tag = eng::kNoTag);

}  // namespace screens

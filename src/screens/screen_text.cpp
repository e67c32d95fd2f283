/*
 * Builds a label from a style whose size and box are scaled by window width over 640: in a
 * 320-wide window size 22 becomes 11. With fitsWindow false the factor is 1; position is used as
 * given.
 */
#include "screens/screen_text.h"

#include <algorithm>
#include <utility>

#include "engine/core/director.h"

namespace screens {

eng::TextLabel* addText(eng::Node* parent, std::string_view text, const TextStyle& style, eng::Vec2 position,
                        int z, int tag) {
    const float fit = style.fitsWindow ? eng::Director::get().winSize().width / 640.0f : 1.0f;
    auto label =
        eng::TextLabel::create(text, "Courier-Bold", style.size * fit,
                               {style.box.width * fit, style.box.height * fit}, style.align, style.valign);
    label->setColor(style.colour);
    label->setAnchorPoint(style.anchor);
    label->setPosition(position);
    return parent->addChild(std::move(label), z, tag);
}

}  // namespace screens

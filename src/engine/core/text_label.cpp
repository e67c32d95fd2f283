/*
 * Renders a string through the backend into one texture and draws that as a single quad. Each new
 * text renders the whole picture again and resizes the node to it.
 */
#include <utility>

#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/render_context.h"
#include "engine/core/sprite.h"

namespace eng {

std::shared_ptr<TextLabel> TextLabel::create(std::string_view text, std::string_view font, float fontSize,
                                             Size box, HAlign h, VAlign v) {
    auto label = std::make_shared<TextLabel>();
    label->setAnchorPoint({0.5f, 0.5f});
    // Set directly rather than through setString, so the text is rendered once, with its style
    // complete.
    label->text_ = std::string(text);
    label->font_ = std::string(font);
    label->fontSize_ = fontSize;
    label->box_ = box;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->rebuild();
    return label;
}

void TextLabel::setString(std::string_view text) {
    // Equal text is skipped only while a picture exists; after a failed render, setting the same
    // string tries again.
    if (rendered_ && text == text_) return;
    text_ = std::string(text);
    rebuild();
}

void TextLabel::rebuild() {
    const TextStyle style{font_, fontSize_, box_, hAlign_, vAlign_};
    Backend* backend = Director::get().backend();
    rendered_ = backend != nullptr ? backend->renderText(text_, style) : nullptr;
    pictureChanged();
    if (rendered_) {
        setContentSize(rendered_->pixelSize());
    } else {
        setContentSize(box_);
    }
}

void TextLabel::draw(RenderContext& ctx, const Affine& toWorld, float opacity) {
    if (!rendered_) return;
    const Size size = contentSize();
    const Size pixels = rendered_->pixelSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    const Color3 c = color();
    // Adding 0.5 rounds to nearest: opacity 0.5 gives 127.5 + 0.5 = 128. Opacity must stay within
    // 0 to 1 to fit the byte.
    const auto alpha = static_cast<std::uint8_t>(opacity * 255.0f + 0.5f);
    ctx.drawTexture(*rendered_, {0, 0, pixels.width, pixels.height},
                    quadOf(toWorld, {0, 0, size.width, size.height}), {c.r, c.g, c.b, alpha}, Blend::Normal);
}

}  // namespace eng

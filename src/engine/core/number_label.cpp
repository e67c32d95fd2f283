/*
 * Draws a line of text from a strip texture in which equally wide glyphs stand side by side.
 * create() loads the strip and stores the glyph size before calling setString(), which derives the
 * content size from it. draw() then maps each byte to one cell of the strip.
 */
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/render_context.h"
#include "engine/core/sprite.h"

namespace eng {

std::shared_ptr<NumberLabel> NumberLabel::create(std::string_view text, std::string_view file, int glyphWidth,
                                                 int glyphHeight, char first) {
    auto label = std::make_shared<NumberLabel>();
    label->strip_ = Director::get().textures().load(file);
    label->glyphW_ = glyphWidth > 0 ? glyphWidth : 0;
    label->glyphH_ = glyphHeight > 0 ? glyphHeight : 0;
    label->first_ = first;
    label->setString(text);
    return label;
}

void NumberLabel::setString(std::string_view text) {
    if (text != text_) {
        text_ = std::string(text);
        pictureChanged();
    }
    // Runs even for unchanged text, so a label created with empty text still gets its glyph
    // height.
    setContentSize(
        {static_cast<float>(glyphW_) * static_cast<float>(text_.size()), static_cast<float>(glyphH_)});
}

void NumberLabel::draw(RenderContext& ctx, const Affine& toWorld, float opacity) {
    if (!strip_ || glyphW_ <= 0 || glyphH_ <= 0) return;
    const Color3 c = color();
    const Color4 tint{c.r, c.g, c.b, static_cast<std::uint8_t>(opacity * 255.0f + 0.5f)};
    const auto w = static_cast<float>(glyphW_);
    const auto h = static_cast<float>(glyphH_);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // With first_ '0' and 20-pixel glyphs, '7' gives 7 and is cut from x = 140. The unsigned
        // casts keep bytes above 127 from turning negative.
        const int glyph = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(first_);
        const Rect source{static_cast<float>(glyph) * w, 0, w, h};
        const Rect place{static_cast<float>(i) * w, 0, w, h};
        ctx.drawTexture(*strip_, source, quadOf(toWorld, place), tint, Blend::Normal);
    }
}

}  // namespace eng

/*
 * Puts a sheet frame or a whole picture file on a node and draws it as one textured quad. The
 * frame's rectangle sets the node's content size, and drawing builds the quad from that size, so
 * every change of frame goes through setDisplayFrame.
 */
#include "engine/core/sprite.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/render_context.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::withFrame(std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    (void)sprite->initWithFrame(Director::get().frames().findOrLoadFile(name));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::withFile(std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    TexturePtr texture = Director::get().textures().load(name);
    const Size size = texture->pixelSize();
    (void)sprite->initWithFrame(std::make_shared<SpriteFrame>(
        SpriteFrame{std::move(texture), {0, 0, size.width, size.height}, std::string(name)}));
    return sprite;
}

bool Sprite::initWithFrame(SpriteFramePtr frame) {
    if (!frame) return false;
    setDisplayFrame(std::move(frame));
    return true;
}

void Sprite::setDisplayFrame(SpriteFramePtr frame) {
    // Compared before the move below empties `frame`. The content size is set again even when the
    // frame is the same one.
    if (frame != frame_) pictureChanged();
    frame_ = std::move(frame);
    setContentSize(frame_ ? frame_->rect.size : Size{});
}

void Sprite::draw(RenderContext& ctx, const Affine& toWorld, float opacity) {
    if (!frame_ || !frame_->texture) return;
    const Size size = contentSize();
    Quad quad = quadOf(toWorld, {0, 0, size.width, size.height});
    // Swapping corners mirrors the picture within the same area, as the source rectangle stays
    // unchanged.
    if (flipX_) {
        std::swap(quad.bl, quad.br);
        std::swap(quad.tl, quad.tr);
    }
    if (flipY_) {
        std::swap(quad.bl, quad.tl);
        std::swap(quad.br, quad.tr);
    }
    const Color3 c = color();
    // Adding 0.5 rounds to the nearest step: opacity 0.5 gives 128.
    const auto alpha = static_cast<std::uint8_t>(opacity * 255.0f + 0.5f);
    ctx.drawTexture(*frame_->texture, frame_->rect, quad, {c.r, c.g, c.b, alpha}, blend_);
}

}  // namespace eng

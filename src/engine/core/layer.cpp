/*
 * Ties a layer's touch and key input to its time in the running tree. A request is remembered in
 * the layer's fields and passed to the director at once if the layer is running; otherwise onEnter
 * passes it on. onExit withdraws the layer but keeps the fields, so a layer that comes back takes
 * input again.
 */
#include "engine/core/layer.h"

#include "engine/core/director.h"
#include "engine/core/render_context.h"

namespace eng {
Layer::Layer() {
    // Position then names the lower-left corner, while scaling and rotation still turn about the
    // centre.
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().winSize());
}

Layer::~Layer() {
    // The director was handed a raw pointer to this layer, so it must be withdrawn before the
    // object goes.
    Director& director = Director::get();
    director.touches().remove(this);
    director.keys().remove(this);
}

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

void Layer::registerTouches(int priority, bool swallows) {
    wantsTouches_ = true;
    touchPriority_ = priority;
    swallows_ = swallows;
    if (isRunning()) Director::get().touches().add(this, priority, swallows);
}

void Layer::unregisterTouches() {
    wantsTouches_ = false;
    Director::get().touches().remove(this);
}

void Layer::setKeysEnabled(bool enabled) {
    wantsKeys_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        Director::get().keys().add(this);
    } else {
        Director::get().keys().remove(this);
    }
}

void Layer::onEnter() {
    // The layer registers before its children, so it comes first among equal priorities.
    if (wantsTouches_) Director::get().touches().add(this, touchPriority_, swallows_);
    if (wantsKeys_) Director::get().keys().add(this);
    Node::onEnter();
}

void Layer::onExit() {
    Director::get().touches().remove(this);
    Director::get().keys().remove(this);
    Node::onExit();
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4 color) {
    return create(color, Director::get().winSize());
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4 color, Size size) {
    auto layer = std::make_shared<ColorLayer>();
    layer->setContentSize(size);
    layer->setColor({color.r, color.g, color.b});
    // The colour's alpha is kept as node opacity, and draw() receives it already multiplied by the
    // parent's.
    layer->setOpacity(color.a);
    return layer;
}

void ColorLayer::draw(RenderContext& ctx, const Affine& toWorld, float opacity) {
    const Color3 c = color();
    // Adding 0.5 makes the cast round to nearest, so an opacity of 128 / 255 comes back as 128.
    const auto alpha = static_cast<std::uint8_t>(opacity * 255.0f + 0.5f);
    if (alpha == 0) return;
    const Size size = contentSize();
    ctx.drawSolid(quadOf(toWorld, {0, 0, size.width, size.height}), {c.r, c.g, c.b, alpha});
}

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::get().winSize());
}

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

}  // namespace eng

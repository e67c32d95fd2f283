#include "ui/widgets.h"

#include <string>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

namespace widgets {

namespace {

/// Puts `item` in its own menu and adds the menu to `parent`. The menu carries
/// position, visibility, z-order and tag; the item the tag as well, so a
/// handler can tell its button by the item it receives.
eng::Menu* placeButton(eng::Node* parent, std::shared_ptr<eng::ButtonItem> item, eng::Vec2 position,
                       bool visible, int z, int tag) {
    eng::ButtonItem* raw = item.get();
    auto menu = eng::Menu::create(std::move(item));
    raw->setTag(tag);  // after adoption: adding the item to its menu resets its tag
    menu->setPosition(position);
    menu->setVisible(visible);
    return parent->addChild(std::move(menu), z, tag);
}

/// The two looks of a one-image button: the image as it is, and a grey-tinted copy.
std::shared_ptr<eng::ButtonItem> greyPressedItem(std::shared_ptr<eng::Sprite> normal,
                                                 std::shared_ptr<eng::Sprite> pressed, Handler handler) {
    normal->setColor(eng::kWhite);
    pressed->setColor(kPressedGrey);
    return eng::ButtonItem::create(std::move(normal), std::move(pressed), std::move(handler));
}

}  // namespace

eng::Menu* addButton(eng::Node* parent, const Button& button, Handler handler) {
    const auto look = [&button](std::string_view name) {
        return button.files ? eng::Sprite::withFile(name) : eng::Sprite::withFrame(name);
    };
    auto item = button.pressed.empty()
                    ? greyPressedItem(look(button.normal), look(button.normal), std::move(handler))
                    : eng::ButtonItem::create(look(button.normal), look(button.pressed), std::move(handler));
    if (button.anchor) item->setAnchorPoint(*button.anchor);
    return placeButton(parent, std::move(item), button.position, button.visible, button.z, button.tag);
}

eng::Node* addImageNum(eng::Node* parent, int number, std::string_view digitImage, eng::Vec2 position,
                       eng::Vec2 anchor, int z, int tag) {
    // The strip holds "0".."9" side by side, so a glyph is a tenth of its width.
    const eng::Size strip = eng::Director::get().textures().load(digitImage)->pixelSize();
    const int glyphWidth = static_cast<int>(strip.width / 10);
    const int glyphHeight = static_cast<int>(strip.height);
    auto label = eng::NumberLabel::create(std::to_string(number), digitImage, glyphWidth, glyphHeight, '0');
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return parent->addChild(std::move(label), z, tag);
}

void setVisibleByTag(eng::Node* parent, int tag, bool visible) {
    if (parent == nullptr) return;
    if (eng::Node* node = parent->getChildByTag(tag)) node->setVisible(visible);
}

void setNumberByTag(eng::Node* parent, int tag, int value) {
    if (parent == nullptr) return;
    if (auto* number = parent->childAs<eng::NumberLabel>(tag)) number->setString(std::to_string(value));
}

void initTsLayer(eng::Node* screen) {
    // Popups open now and then: their sheet decodes when the first one shows.
    eng::Director::get().frames().addSheet("ts_img.plist", eng::PictureLoad::WhenShown);

    auto dim = eng::ColorLayer::create(eng::Color4{0, 0, 0, 120});
    dim->setVisible(false);
    screen->addChild(std::move(dim), kPopupZ, kDimLayerTag);

    auto frame = eng::Sprite::withFrame("ts_kuang_x.png");
    frame->setAnchorPoint({0, 1});
    frame->setPosition(designPoint(10, 380));
    frame->setVisible(false);
    screen->addChild(std::move(frame), kPopupZ, kPopupFrameTag);
}

eng::Node* openPopupFrame(eng::Node* screen, bool& popupOpen) {
    eng::Node* dim = screen->getChildByTag(kDimLayerTag);
    eng::Node* frame = screen->getChildByTag(kPopupFrameTag);
    if (dim == nullptr || frame == nullptr) return nullptr;  // the screen never called initTsLayer

    popupOpen = true;
    dim->setVisible(true);
    frame->setVisible(true);
    frame->removeAllChildren();

    auto background = eng::Sprite::withFrame("ts_kuang.png");
    background->setAnchorPoint({0, 0});
    background->setPosition(designPoint(0, 0));
    // The background is drawn at twice the design size and stretched to the window's height.
    background->setScaleY(eng::Director::get().winSize().height / kDesignFrame.height / 2.0f);
    if (windowAspectRatio() == kRatioTall) background->setScaleY(1.2f);
    frame->addChild(std::move(background));
    return frame;
}

void closePopupFrame(eng::Node* screen, bool& popupOpen) {
    popupOpen = false;
    if (eng::Node* dim = screen->getChildByTag(kDimLayerTag)) dim->setVisible(false);
    if (eng::Node* frame = screen->getChildByTag(kPopupFrameTag)) frame->setVisible(false);
}

eng::SpriteFramePtr frameOrPicture(std::string_view name) {
    eng::SpriteFrameCache& cache = eng::Director::get().frames();
    if (auto frame = cache.find(name)) return frame;
    eng::logLine("NULL");
    return cache.findOrLoadFile(name);
}

void tw_playEffect(std::string_view path) {
    // Effects are played by the host; the switch is tested before every call.
    if (!ZQ_App::share()->sound()) return;
    host::HostBridge::shared().call(host::kEngineClass, "playEffect", "(Ljava/lang/String;)V",
                                    {std::string(path)}, false);
}

}  // namespace widgets

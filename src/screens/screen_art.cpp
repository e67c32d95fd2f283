/*
 * Builds sprites, places them and hands their ownership to the parent node.
 */
#include "screens/screen_art.h"

#include <utility>

#include "engine/core/sprite.h"
#include "shell/scaling.h"

namespace screens {

void addMenuBackground(eng::Node* screen) {
    auto background = eng::Sprite::withFile("ui_bg.png");
    fitBackground(background.get());
    screen->addChild(std::move(background), 0);
}

eng::Sprite* addFrame(eng::Node* parent, std::string_view frame, eng::Vec2 anchor, eng::Vec2 position,
                      int z) {
    auto sprite = eng::Sprite::withFrame(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    // The returned pointer does not own the sprite; it holds good only while the sprite is alive,
    // normally as long as `parent` keeps it.
    return parent->addChild(std::move(sprite), z);
}

}  // namespace screens

#include "shell/scaling.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/sprite.h"

eng::Vec2 percentPoint(eng::Size size, float a, float b) {
    return {size.width * a / 100.0f, size.height * b / 100.0f};
}

eng::Vec2 winPercentPoint(float a, float b) {
    return percentPoint(eng::Director::get().winSize(), a, b);
}

eng::Vec2 designPoint(float x, float y) {
    // Design points per percent of the window, across and upright.
    constexpr float kAcross = kDesignFrame.width / 100.0f;
    constexpr float kUpright = kDesignFrame.height / 100.0f;
    const eng::Size win = eng::Director::get().winSize();
    if (win.width > win.height) return winPercentPoint(x / kUpright, y / kAcross);
    return winPercentPoint(x / kAcross, y / kUpright);
}

namespace {

/// Window points per design unit upright, for pictures that keep their size.
float pictureDesignPitchY() {
    const eng::Size win = eng::Director::get().winSize();
    if (win.width > win.height) return win.height / kDesignFrame.width;
    const float height = std::min(win.height, win.width * kTallestDrawnRatio);
    return height / kDesignFrame.height;
}

}  // namespace

eng::Vec2 pictureDesignPoint(float x, float y) {
    return {designPoint(x, y).x, y * pictureDesignPitchY()};
}

float tallWindowStretch() {
    const eng::Size win = eng::Director::get().winSize();
    if (win.width > win.height) return 1.0f;
    return (win.height / kDesignFrame.height) / pictureDesignPitchY();
}

eng::Vec2 designPointFrom(float anchorY, float x, float y) {
    const eng::Vec2 anchor = designPoint(x, anchorY);
    return {anchor.x, anchor.y + (y - anchorY) * pictureDesignPitchY()};
}

float aspectRatio(eng::Size size) {
    if (size.width > size.height) return size.width / size.height;
    return size.height / size.width;
}

float windowAspectRatio() {
    return aspectRatio(eng::Director::get().winSize());
}

void fitBackground(eng::Sprite* background) {
    if (background == nullptr) return;
    const eng::Size win = eng::Director::get().winSize();
    const eng::Size picture = background->contentSize();
    background->setAnchorPoint({0.5f, 0.5f});
    background->setPosition(win.width / 2.0f, win.height / 2.0f);
    if (picture.width <= 0.0f || picture.height <= 0.0f) return;
    // A picture taller than the window fits its width and is cut at top and
    // bottom; a wider one fits its height. In a portrait window height / width
    // is the aspect ratio itself; using the window's own shape keeps the
    // picture covering a landscape window too.
    const float windowShape = win.height / win.width;
    const float scale = picture.height / picture.width > windowShape ? win.width / picture.width
                                                                     : win.height / picture.height;
    background->setScale(scale);
}

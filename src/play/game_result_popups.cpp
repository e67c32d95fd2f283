// One popup per achievement this level end unlocked, one after another. The
// popups are found by comparing the flags with those held when the screen was
// built, because one true make_cj call can stand for several achievements.

#include <cstddef>

#include "data/texts.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/sprite.h"
#include "lang/catalogue.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

eng::Sprite* addFramePicture(eng::Node* parent, const char* frame, eng::Vec2 at, eng::Vec2 anchor) {
    auto sprite = eng::Sprite::withFrame(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return parent->addChild(std::move(sprite));
}

/// The popup's OK button.
constexpr int kCloseButtonZ = 10;
constexpr int kCloseButtonTag = 10;

}  // namespace

void ZQ_Game::achievementPopupStep() {
    const ZQ_App* app = ZQ_App::share();
    if (haveCj && !cjTsShowing_) {
        for (int k = cjCursor; k < data::kAchievementCount; ++k) {
            const auto index = static_cast<std::size_t>(k);
            if (app->cj_open()[index] == 1 && !cjOpenAtStart[index]) {
                cjCursor = k + 1;
                newCjNum_ -= 1;
                cjTsShowing_ = true;
                dealTs(0);
                return;
            }
        }
        cjCursor = data::kAchievementCount;
    }
    if (cjTsShowing_) return;
    // The count may end below 0 when one call unlocked several achievements.
    if (newCjNum_ <= 0) gameState_ = kGameResultPanel;
}

void ZQ_Game::dealTs(int kind) {
    if (kind != 0) return;  // the achievement popup is the play screen's only one
    eng::Node* frame = widgets::openPopupFrame(this, isTsOpen_);
    if (frame == nullptr) {
        // No popup nodes: nothing can be shown, so nothing may wait for a close.
        cjTsShowing_ = false;
        return;
    }
    frame->setPosition(designPoint(10, 680));

    addFramePicture(frame, "ts_cjdc.png", designPoint(155, 150), {0.5f, 1});
    addFramePicture(frame, "ts_cj1.png", designPoint(265, 170), {0.5f, 0.5f});
    addFramePicture(frame, "ts_cj0.png", designPoint(265, 170), {0.5f, 0.5f});
    const int shown = cjCursor - 1;
    const char* name = shown >= 0 && shown < data::kAchievementCount
                           ? lang::tr(data::cjNames[static_cast<std::size_t>(shown)])
                           : "";
    // 28 px on the 640-pixel-wide surface, in proportion on every other.
    auto label =
        eng::TextLabel::create(name, "Courier-Bold", 28 * eng::Director::get().winSize().width / 640.0f);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(designPoint(155, 100));
    frame->addChild(std::move(label));
    widgets::addButton(frame,
                       {.normal = "ts_true.png",
                        .position = designPoint(155, widgets::kPopupButtonY),
                        .z = kCloseButtonZ,
                        .tag = kCloseButtonTag},
                       handle(&ZQ_Game::ts_close));

    frame->runAction(eng::act::moveBy(0.1f, designPoint(0, -300)));
}

void ZQ_Game::ts_close(eng::ButtonItem* /*item*/) {
    widgets::closePopupFrame(this, isTsOpen_);
    cjTsShowing_ = false;
}

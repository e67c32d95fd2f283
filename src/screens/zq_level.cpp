// The level map's build and its dragging. The prompt a tap opens is in
// zq_level_prompt.cpp.

#include "screens/zq_level.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "profile/zq_app.h"
#include "screens/screen_art.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

constexpr eng::Vec2 kTopLeft{0.0f, 1.0f};

/// A point of the map's art tables (640 wide, measured down from the map's
/// top) on the map layer, `top` being the design height of the art's y 0.
eng::Vec2 artPoint(int x, int y, int top) {
    return designPoint(static_cast<float>(x / 2), static_cast<float>(top - y / 2));
}

/// Where the tables put level buttons and path dots: 540 design points up.
constexpr int kLevelArtTop = 540;
/// Where the decorations' art frame starts, and the bottom end's.
constexpr int kDecorationArtTop = 480;
constexpr int kBottomEndArtTop = 450;

struct Decoration {
    const char* frame;
    int x, y;
};

constexpr Decoration kDecorations[] = {
    {"lv_sp6.png", 70, 554},  {"lv_sp6.png", 476, 688}, {"lv_sp6.png", 472, 1430}, {"lv_sp7.png", 388, 724},
    {"lv_sp7.png", 480, 800}, {"lv_sp1.png", 78, 890},  {"lv_sp1.png", 120, 2324}, {"lv_sp4.png", 100, 1222},
    {"lv_sp0.png", 80, 1566}, {"lv_sp3.png", 86, 1904}, {"lv_sp8.png", 0, 2382},
};

/// On a button: the star row's centre above its bottom and the number's drop below its middle.
constexpr float kStarRowY = 100.0f;
constexpr float kNumberDrop = 5.0f;

/// The map's repeating field piece: three copies, 291 design points apart.
constexpr int kFieldCopies = 3;
constexpr int kFieldTop = 19;
constexpr int kFieldPitch = 291;

/// A map background: drawn at twice the design size, stretched to the window.
void addBackground(eng::Node* map, const char* file, float designTop) {
    auto background = eng::Sprite::withFile(file);
    background->setAnchorPoint(kTopLeft);
    background->setPosition(designPoint(0, designTop));
    const eng::Size win = eng::Director::get().winSize();
    background->setScaleX(win.width / kDesignFrame.width / 2.0f);
    background->setScaleY(win.height / kDesignFrame.height / 2.0f);
    if (windowAspectRatio() == kRatioTall) background->setScaleY(1.2f);
    map->addChild(std::move(background), 0);
}

}  // namespace

std::shared_ptr<eng::Scene> ZQ_Level::scene() {
    return sceneOf<ZQ_Level>();
}

std::shared_ptr<ZQ_Level> ZQ_Level::createNode() {
    return createNodeOf<ZQ_Level>();
}

bool ZQ_Level::initRes() {
    if (!initScreen()) return false;
    isTsOpen = false;
    scrollRangeX = 0;
    scrollRangeY = static_cast<int>(winSize().height * 854.0f / kDesignFrame.height);

    eng::Director::get().frames().addSheet("img_lv.plist");
    screens::addFrame(this, "str_gksz.png", {0.5f, 1.0f}, designPoint(160, 475), 100);
    mapLayer = addChild(eng::Node::create(), 0);
    mapLayer->setPosition(0, 0);

    addBackgrounds();
    addDecorations();
    addLevelButtons();
    addPathDots();
    addArrow();
    widgets::addButton(this,
                       {.normal = "btn_back.png",
                        .pressed = "btn_back_sel.png",
                        .position = designPoint(40, 460),
                        .z = 10,
                        .tag = kBackTag,
                        .files = true},
                       bind(&ZQ_Level::level_back));
    isTsOpen = false;
    widgets::initTsLayer(this);
    return true;
}

void ZQ_Level::addBackgrounds() {
    addBackground(mapLayer, "lv_bg0.png", kDesignFrame.height);
    for (int k = 0; k < kFieldCopies; ++k)
        addBackground(mapLayer, "lv_bg1.png", static_cast<float>(kFieldTop - kFieldPitch * k));
}

void ZQ_Level::addDecorations() {
    for (const Decoration& d : kDecorations) {
        const bool bottomEnd = std::string_view(d.frame) == "lv_sp8.png";
        screens::addFrame(mapLayer, d.frame, kTopLeft,
                          artPoint(d.x, d.y, bottomEnd ? kBottomEndArtTop : kDecorationArtTop), 10);
    }
}

void ZQ_Level::addLevelButtons() {
    const ZQ_App* app = ZQ_App::share();
    // The offsets on a button are measured for the 640-wide window, where the star
    // row sits on the button's top edge; a narrower window has a smaller button.
    const float fit = winSize().width / 640.0f;
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        const bool open = app->lv_open()[i] == 1;
        auto button = eng::Sprite::withFrame(open ? "guan1.png" : "guan0.png");
        button->setAnchorPoint(kTopLeft);
        button->setPosition(artPoint(data::lv_sp_x[i], data::lv_sp_y[i], kLevelArtTop));
        eng::Sprite* placed = mapLayer->addChild(std::move(button), 11, kLevelTagBase + static_cast<int>(i));
        levelButtons[i] = placed;
        if (!open) continue;

        const eng::Size size = placed->contentSize();
        if (app->lv_play()[i] == 1) {
            const int stars = std::clamp(app->lv_star()[i], 0, 3);
            screens::addFrame(placed, "xing" + std::to_string(stars) + ".png", {0.5f, 0.5f},
                              {size.width / 2, kStarRowY * fit}, 0);
        }
        widgets::addImageNum(placed, static_cast<int>(i) + 1, "num_game_gold.png",
                             {size.width / 2, size.height / 2 - kNumberDrop * fit}, {0.5f, 0.5f}, 2,
                             kNumberTag);
    }
}

void ZQ_Level::addPathDots() {
    for (std::size_t k = 0; k < pathDots.size(); ++k)
        pathDots[k] = screens::addFrame(mapLayer, "point0.png", kTopLeft,
                                        artPoint(data::lv_point_x[k], data::lv_point_y[k], kLevelArtTop), 10);
    // The stretch after an open level is lit: the way to the next one is known.
    const ZQ_App* app = ZQ_App::share();
    const auto lit = widgets::frameOrPicture("point1.png");
    for (std::size_t i = 0; i + 1 < levelButtons.size(); ++i) {
        if (app->lv_open()[i] != 1) continue;
        pathDots[2 * i]->setDisplayFrame(lit);
        pathDots[2 * i + 1]->setDisplayFrame(lit);
    }
}

void ZQ_Level::addArrow() {
    // The last level is never marked: with every level open the arrow stays on the one before.
    const ZQ_App* app = ZQ_App::share();
    arrowLevel = 0;
    for (std::size_t i = 0; i + 1 < levelButtons.size(); ++i)
        if (app->lv_open()[i] == 1) arrowLevel = static_cast<int>(i);
    const auto a = static_cast<std::size_t>(arrowLevel);
    auto arrow = eng::Sprite::withFrame("lv_jt.png");
    arrow->setAnchorPoint({0.0f, 0.0f});
    arrow->setPosition(designPoint(static_cast<float>(data::lv_sp_x[a] / 2 + 8),
                                   static_cast<float>(535 - data::lv_sp_y[a] / 2)));
    mapLayer->addChild(std::move(arrow), 200, kArrowTag);
}

void ZQ_Level::onEnterTransitionDidFinish() {
    ZQ_Screen::onEnterTransitionDidFinish();
    if (eng::Node* arrow = mapLayer != nullptr ? mapLayer->getChildByTag(kArrowTag) : nullptr)
        arrow->runAction(eng::act::repeatForever(
            eng::act::seq(eng::act::moveBy(0.5f, {0.0f, 10.0f}), eng::act::moveBy(0.5f, {0.0f, -10.0f}))));
}

// ---- touches -----------------------------------------------------------------

eng::Vec2 ZQ_Level::onMapAtStart(eng::Vec2 p) const {
    return {p.x - static_cast<float>(mapStartX), p.y - static_cast<float>(mapStartY)};
}

int ZQ_Level::levelAt(eng::Vec2 p) const {
    for (std::size_t i = 0; i < levelButtons.size(); ++i)
        if (levelButtons[i]->boundingBox().contains(p)) return static_cast<int>(i);
    return -1;
}

void ZQ_Level::releaseLevels() {
    pressedLevel = -1;
    for (eng::Sprite* button : levelButtons) button->setColor(eng::kWhite);
}

bool ZQ_Level::onTouchBegan(const eng::Touch& touch) {
    // While a prompt shows only its buttons act; the map neither scrolls nor reacts.
    if (isTsOpen) return false;
    touchStartX = static_cast<int>(touch.location.x);
    touchStartY = static_cast<int>(touch.location.y);
    mapStartX = static_cast<int>(mapLayer->position().x);
    mapStartY = static_cast<int>(mapLayer->position().y);
    eng::logf("startX = %d", touchStartX);
    eng::logf("startY = %d", touchStartY);
    dragging_ = false;
    pressedLevel = levelAt(onMapAtStart(touch.location));
    if (pressedLevel >= 0) levelButtons[static_cast<std::size_t>(pressedLevel)]->setColor(kPressedTint);
    // Claimed even off the buttons, so that a drag anywhere scrolls.
    return true;
}

void ZQ_Level::onTouchMoved(const eng::Touch& touch) {
    const float dx = touch.location.x - static_cast<float>(touchStartX);
    const float dy = touch.location.y - static_cast<float>(touchStartY);
    // A finger that travels is a drag: the level it began on is let go for good.
    const float slop = kTapSlop * winSize().height / kDesignFrame.height;
    if (!dragging_ && std::hypot(dx, dy) > slop) {
        dragging_ = true;
        releaseLevels();
    }
    moveMapTo(static_cast<float>(mapStartX) + dx, static_cast<float>(mapStartY) + dy);
}

void ZQ_Level::onTouchEnded(const eng::Touch& touch) {
    const int pressed = pressedLevel;
    releaseLevels();
    if (pressed < 0 || dragging_) return;
    // Measured on the map as it lay when the touch began.
    if (levelButtons[static_cast<std::size_t>(pressed)]->boundingBox().contains(onMapAtStart(touch.location)))
        level_press(pressed);
}

void ZQ_Level::onTouchCancelled(const eng::Touch&) {
    releaseLevels();
}

void ZQ_Level::moveMapTo(float x, float y) {
    const float rangeX = static_cast<float>(scrollRangeX);
    const float rangeY = static_cast<float>(scrollRangeY);
    mapLayer->setPosition(std::clamp(x, -rangeX, 0.0f), std::clamp(y, 0.0f, rangeY));
}

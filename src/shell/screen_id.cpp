/*
 * Opens screens by id: the installed factory builds the scene and the Director swaps it in, while
 * a scene that is null or has no children is logged and dropped.
 */
#include "shell/screen_id.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"

namespace {

ScreenFactory& factory() {
    static ScreenFactory installed;
    return installed;
}

std::optional<ScreenId>& opening() {
    static std::optional<ScreenId> id;
    return id;
}

}  // namespace

// Builds may nest: with Shop marked inside Hub, screenBeingOpened gives Shop, then Hub again, then
// none.
OpeningScreen::OpeningScreen(ScreenId id) : outer_(opening()) {
    opening() = id;
}

OpeningScreen::~OpeningScreen() {
    opening() = outer_;
}

std::optional<ScreenId> screenBeingOpened() {
    return opening();
}

void setScreenFactory(ScreenFactory made) {
    factory() = std::move(made);
}

std::shared_ptr<eng::Scene> makeScene(ScreenId id) {
    if (!factory()) {
        eng::logLine("changeScene: no screens are installed");
        return nullptr;
    }
    return factory()(id);
}

void changeScene(std::shared_ptr<eng::Scene> scene) {
    // ZQ_Screen::sceneOf answers a failed build with an empty scene rather than null, so both
    // count as failures.
    if (scene == nullptr || scene->children().empty()) {
        eng::logLine("changeScene: the next screen could not be built; staying on this one");
        return;
    }
    eng::Director::get().replaceScene(std::move(scene), 0.5f);
}

void changeScene(ScreenId id) {
    changeScene(makeScene(id));
}

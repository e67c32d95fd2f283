#include "shell/screen_id.h"

#include <utility>

#include "engine/core/log.h"
#include "shell/screen.h"

namespace {

ScreenFactory& factory() {
    static ScreenFactory installed;
    return installed;
}

}  // namespace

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

void changeScene(ScreenId id) {
    changeScene(makeScene(id));
}

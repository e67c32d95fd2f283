// What a test or tool driving the page in a browser may ask the running
// game, read-only: where a picture or a board cell shows on the page and what
// the store holds. The driver then touches those places through the
// browser's own touch events, as a player would.
//
// orchard_web_probe(query) answers one of:
//   "frame:NAME"  the page point "x y" (CSS pixels) of the first visible
//                 button or sprite showing sheet frame NAME; "" when none does
//   "cell:N"      the page point of board cell N on the play screen; "" elsewhere
//   "saved:KEY"   the stored text form of KEY; "" when it is not stored
//   "settled"     "true" when the screen takes touches: no cross-fade is
//                 under way and no pictures are awaited; else "false"
//   "frames"      the game's time per frame since the last "frames":
//                 "count mean p95 max" in milliseconds
//   "drawn"       how many frames were drawn since the page opened (a
//                 frame whose picture did not change is not)
//   "score"       the score of the level in play

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/zq_board.h"
#include "board/zq_sp.h"
#include "engine/backends/web/web_backend.h"
#include "engine/core/director.h"
#include "engine/core/menu.h"
#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"
#include "profile/zq_app.h"

namespace {

std::string pagePoint(eng::Vec2 windowPoint) {
    const eng::WebBackend* backend = eng::WebBackend::current();
    if (backend == nullptr) return {};
    const eng::Vec2 at = backend->windowToPage(windowPoint);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(at.x), static_cast<double>(at.y));
    return text;
}

bool showsFrame(eng::Node* node, std::string_view frame) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    return sprite != nullptr && sprite->displayFrame() != nullptr && sprite->displayFrame()->name == frame;
}

/// The window point of the first visible node showing `frame`, depth first.
std::optional<eng::Vec2> findFrame(eng::Node* node, std::string_view frame) {
    if (node == nullptr || !node->isVisible()) return std::nullopt;
    if (auto* menu = dynamic_cast<eng::Menu*>(node); menu != nullptr && menu->item() != nullptr) {
        if (showsFrame(menu->item()->normalImage(), frame)) return menu->convertToWorldSpace({0, 0});
    }
    if (showsFrame(node, frame)) {
        const eng::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    for (const auto& child : node->children()) {
        if (auto found = findFrame(child.get(), frame)) return found;
    }
    return std::nullopt;
}

std::string answer(std::string_view query) {
    eng::Scene* scene = eng::Director::get().runningScene();
    if (query.starts_with("frame:")) {
        auto found = findFrame(scene, query.substr(6));
        return found ? pagePoint(*found) : std::string();
    }
    if (query.starts_with("cell:")) {
        if (scene == nullptr || scene->children().empty()) return {};
        if (dynamic_cast<ZQ_Board*>(scene->children().front().get()) == nullptr) return {};
        const int cell = std::atoi(std::string(query.substr(5)).c_str());
        if (cell < 0 || cell >= ZQ_Board::kCells) return {};
        return pagePoint(ZQ_Sp::cellCentre(cell % ZQ_Board::kSide, cell / ZQ_Board::kSide));
    }
    if (query == "settled") {
        const eng::WebBackend* backend = eng::WebBackend::current();
        const bool held = backend == nullptr || backend->isInputHeld();
        return scene != nullptr && !held && !eng::Director::get().isInTransition() ? "true" : "false";
    }
    if (query == "frames") {
        eng::WebBackend* backend = eng::WebBackend::current();
        if (backend == nullptr) return {};
        std::vector<float> ms = backend->takeFrameTimes();
        if (ms.empty()) return "0 0 0 0";
        double sum = 0;
        for (float m : ms) sum += m;
        std::sort(ms.begin(), ms.end());
        const float p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        char text[96];
        std::snprintf(text, sizeof text, "%zu %.2f %.2f %.2f", ms.size(),
                      sum / static_cast<double>(ms.size()), static_cast<double>(p95),
                      static_cast<double>(ms.back()));
        return text;
    }
    if (query == "drawn") {
        const eng::WebBackend* backend = eng::WebBackend::current();
        return backend != nullptr ? std::to_string(backend->framesDrawn()) : std::string();
    }
    if (query == "score") return std::to_string(ZQ_App::share()->levelScore);
    if (query.starts_with("saved:")) {
        const std::string key(query.substr(6));
        for (const auto& [stored, text] : eng::SettingsStore::shared().dump()) {
            if (stored == key) return text;
        }
    }
    return {};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* orchard_web_probe(const char* query) {
    static std::string last;
    last = answer(query != nullptr ? query : "");
    return last.c_str();
}

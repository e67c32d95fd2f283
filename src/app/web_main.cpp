// The game in a browser page: the web backend and host, the resources this
// surface needs fetched into the page's file system, then the same boot as
// the window. main() returns once the fetch is under way; the browser runs
// the frames from then on.

#include <emscripten.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/boot.h"
#include "app/screen_registry.h"
#include "data/level_maps.h"
#include "engine/backends/web/web_backend.h"
#include "engine/backends/web/web_page.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/music.h"
#include "engine/core/resources.h"
#include "host/host_bridge.h"
#include "host/web/web_host.h"

#ifndef ORCHARD_WEB_FONT_FILE
#define ORCHARD_WEB_FONT_FILE "wqy-microhei.ttc"
#endif

// The page's ?level=N: the level whose play screen opens right after the
// title menu, as the window's --level does; 0 when absent or not a number.
// clang-format off
EM_JS(int, orchard_launch_level, (), {
    var n = parseInt(new URLSearchParams(location.search).get("level"), 10);
    return isNaN(n) ? 0 : n;
});
// The language whose captioned pictures the page fetched; the page keeps the
// one the game speaks for its next start.
EM_JS(int, orchard_page_fetches_language, (const char* code), {
    return typeof OrchardPage === "undefined" || OrchardPage.language() === UTF8ToString(code) ? 1 : 0;
});
EM_JS(void, orchard_page_use_language, (const char* code), {
    if (typeof OrchardPage !== "undefined") OrchardPage.useLanguage(UTF8ToString(code));
});
// clang-format on

namespace {

constexpr const char* kResourceRoot = "/res";
constexpr const char* kSaveDir = "/save";  // the page mounts the browser's storage here
// Frames drawn at the device's own pixels ask for no high-density mode:
// the game's resolution rules fit its design frame to them.
constexpr bool kHighDensity = false;

std::string lastLogLine() {
    const auto& lines = eng::LogCapture::shared().lines();
    return lines.empty() ? std::string("no reason given") : lines.back();
}

/// The language whose captioned pictures are in the page's file system.
std::string& fetchedLanguage() {
    static std::string code;
    return code;
}

/// Fetches the captioned pictures of the language the game speaks now when
/// they are not there yet, then builds `screen` again with them. Touches wait
/// meanwhile, as they wait for any picture.
void fetchLanguage(eng::WebBackend& backend, const std::string& pictureSet, ScreenId screen,
                   std::function<void()> then) {
    const std::string spoken = eng::Director::get().resources().variant();
    fetchedLanguage() = spoken;
    orchard_page_use_language(spoken.c_str());
    backend.holdInput(true);
    backend.loadResources(kResourceRoot, {pictureSet + "@" + spoken}, [&backend, screen, then](bool ok) {
        if (!ok) {
            eng::web::pageFailed("The game's pictures could not be loaded.");
            return;
        }
        eng::Director& director = eng::Director::get();
        // What was looked for before the pictures were there is looked for again.
        director.frames().clear();
        director.textures().clear();
        director.replaceScene(app::buildScreen(screen), 0.0f);
        backend.holdInput(false);
        if (then) then();
    });
}

/// Called each frame: the settings screen's language row switched the
/// language, whose pictures the page may not have fetched yet.
void followLanguage(eng::WebBackend& backend, const std::string& pictureSet) {
    const std::string& spoken = eng::Director::get().resources().variant();
    if (spoken.empty() || spoken == fetchedLanguage() || backend.isInputHeld()) return;
    fetchLanguage(backend, pictureSet, ScreenId::Settings, nullptr);
}

void play(eng::WebBackend& backend, const std::string& pictureSet, bool wholeSet);

void start(eng::WebBackend& backend, eng::Size surface, const std::string& pictureSet, bool wholeSet,
           bool resourcesLoaded) {
    if (!resourcesLoaded) {
        eng::web::pageFailed("The game's pictures could not be loaded.");
        return;
    }
    shell::LaunchOptions boot;
    boot.resourceRoot = kResourceRoot;
    boot.saveDir = kSaveDir;
    boot.surface = surface;
    boot.highDensity = kHighDensity;
    if (!app::boot(boot)) {
        eng::web::pageFailed("The game could not start (" + lastLogLine() + ").");
        return;
    }
    backend.setApplication(&app::application());
    const std::string spoken = eng::Director::get().resources().variant();
    fetchedLanguage() = spoken;
    if (!spoken.empty() && orchard_page_fetches_language(spoken.c_str()) == 0) {
        // The profile speaks another language than the page guessed (it was
        // reset, say): that language's pictures first, then the title again.
        fetchLanguage(backend, pictureSet, ScreenId::Menu,
                      [&backend, pictureSet, wholeSet] { play(backend, pictureSet, wholeSet); });
        backend.startLoop([&backend, pictureSet] { followLanguage(backend, pictureSet); });
        return;
    }
    backend.startLoop([&backend, pictureSet] { followLanguage(backend, pictureSet); });
    play(backend, pictureSet, wholeSet);
}

/// The first frame is under way: the rest comes behind it.
void play(eng::WebBackend& backend, const std::string& pictureSet, bool wholeSet) {
    // Until the rest of the pictures are there, touches wait: the next screen needs them.
    backend.holdInput(!wholeSet);
    // The sounds cannot play before the player's first touch anyway: they
    // come behind the first frame, with the pictures of the other screens
    // and the face when the title menu draws no text.
    std::vector<std::string> rest = {"sound"};
    if (!wholeSet) rest.insert(rest.begin(), {pictureSet + "@rest", "font@rest"});
    backend.loadResources(kResourceRoot, rest, [&backend](bool ok) {
        if (!ok) {
            eng::web::pageFailed("The game's pictures and sounds could not be loaded.");
            return;
        }
        backend.holdInput(false);
        backend.soundsArrived();
        // The title asked for its music before the sounds were there.
        eng::music::playMissed();
    });
}

}  // namespace

// The page wrote a face with more characters than the first one (all the
// common hanzi, for a name the player typed): labels use it from now on.
extern "C" EMSCRIPTEN_KEEPALIVE void orchard_web_use_face(const char* path) {
    if (auto* backend = eng::WebBackend::current()) {
        backend->useFontFile(path);
        backend->wake();
    }
}

int main() {
    int launchLevel = orchard_launch_level();
    if (launchLevel < 1 || launchLevel > data::kLevelCount) launchLevel = 0;
    AppDelegate::setLaunchLevel(launchLevel);
    eng::WebOptions options;
    options.fontPath = std::string(kResourceRoot) + "/font/" + ORCHARD_WEB_FONT_FILE;
    auto created = eng::WebBackend::create(options);
    if (!created) {
        eng::web::pageFailed("The game's canvas could not be opened (" + lastLogLine() + ").");
        return 1;
    }
    eng::WebBackend& backend = *created;
    eng::Director::get().setBackend(std::move(created));
    host::HostBridge::shared().setRecording(false);
    host::registerWebHost(backend);

    const eng::Size surface = backend.surfaceSize();
    const std::string pictureSet = AppDelegate::resourceSetFor(surface, kHighDensity);
    // The title menu's pictures (and the face if it draws text) first, unless
    // a level opens right after it: then touches are not held, and whatever
    // it shows must be there.
    const bool wholeSet = launchLevel > 0;
    const std::vector<std::string> folders =
        wholeSet ? std::vector<std::string>{pictureSet, "font"}
                 : std::vector<std::string>{pictureSet + "@first", "font@first"};
    backend.loadResources(kResourceRoot, folders, [&backend, surface, pictureSet, wholeSet](bool ok) {
        start(backend, surface, pictureSet, wholeSet, ok);
    });
    return 0;
}

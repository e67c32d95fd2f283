#include "app/windowed_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/app_delegate.h"
#include "app/boot.h"
#include "app/screen_registry.h"
#include "app/second_launch.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scratch_folder.h"
#include "engine/core/settings_store.h"
#include "harness/headless_session.h"
#include "host/host_bridge.h"
#include "lang/catalogue.h"
#include "lang/language.h"
#include "screens/zq_menu.h"

#if ORCHARD_HAVE_SDL
#include "engine/backends/sdl/sdl_backend.h"
#include "host/desktop/desktop_host.h"
#include "host/host_platform.h"
#endif

// The desktop entry's id (set by the build's install rules).
#ifndef ORCHARD_APP_ID
#define ORCHARD_APP_ID ""
#endif

namespace app {

namespace {

constexpr eng::Size kPhoneSurface{640, 1136};
constexpr double kBootNoticeSeconds = 20.0;
/// What the window says when saving fails during play (in the game's language).
constexpr const char* kCannotSaveNotice = "无法保存游戏进度：退出后本次的进度会丢失";
constexpr const char* kNoSoundNotice = "没有可用的声音设备：游戏将静音进行";
constexpr double kNoSoundNoticeSeconds = 6.0;
/// The window's title and the name on its dialogs.
constexpr const char* kTitle = "果园";
constexpr double kCannotSaveNoticeSeconds = 6.0;
constexpr const char* kWindowIcon = "orchard.png";

std::string joinedScreenNames() {
    std::string all;
    for (const auto& n : screenNames()) all += (all.empty() ? "" : ", ") + n;
    return all;
}

/// Whether `screen` names a screen; when not, says so and names them all.
bool isKnownScreen(const std::string& screen) {
    auto names = screenNames();
    if (std::find(names.begin(), names.end(), screen) != names.end()) return true;
    std::fprintf(stderr, "orchard: unknown screen \"%s\"; the screens are: %s\n", screen.c_str(),
                 joinedScreenNames().c_str());
    return false;
}

#if ORCHARD_HAVE_SDL

std::filesystem::path orDefault(const std::filesystem::path& p, std::filesystem::path (*fallback)()) {
    return p.empty() ? fallback() : p;
}

/// A temporary folder holding a copy of the profile in `saveDir` (none when
/// empty: a new profile), so a screenshot shows that profile without ever
/// writing to it. Empty when no folder could be made.
std::unique_ptr<eng::ScratchFolder> screenshotProfile(const std::filesystem::path& saveDir) {
    auto scratch = eng::ScratchFolder::make(harness::kScratchParent, "shot");
    if (!scratch || saveDir.empty()) return scratch;
    const std::filesystem::path& copy = scratch->path();
    std::error_code error;
    if (!std::filesystem::exists(saveDir / "profile.sqlite", error))
        std::fprintf(stderr, "orchard: no profile in %s; the screenshot shows a new one\n", saveDir.c_str());
    for (const char* file : {"profile.sqlite", "profile.sqlite-wal"}) {
        if (!std::filesystem::exists(saveDir / file, error)) continue;
        // A pipe would hang the copy; the profile's own start says what stands there.
        if (!std::filesystem::is_regular_file(saveDir / file, error)) {
            std::fprintf(stderr, "orchard: %s in %s is not a file; the screenshot does without it\n", file,
                         saveDir.c_str());
            continue;
        }
        std::filesystem::copy_file(saveDir / file, copy / file, error);
        if (error) eng::logf("screenshot: cannot copy %s: %s", file, error.message().c_str());
    }
    return scratch;
}

/// The window's icon: the art generator draws it into both picture sets.
std::string windowIconFile(const std::filesystem::path& resourceRoot) {
    return (resourceRoot / "hd" / kWindowIcon).string();
}

/// Where the title menu's pictures and the window's icon are, so that they decode while the window opens.
std::vector<std::string> firstPictures(const std::filesystem::path& resourceRoot) {
    eng::Resources files;
    files.setRoot(orDefault(resourceRoot, defaultResourceRoot));
    // The window's surface has the phone's shape, whose picture set is the same at any density.
    files.setResourceDirectory(AppDelegate::resourceSetFor(kPhoneSurface, false));
    // The profile, which may name the player's language, is not open yet: the
    // language asked for or the system's is the likely one.
    const lang::Language likely = lang::decide(
        {lang::commandLineChoice(), lang::environmentChoice(), std::nullopt, lang::fromSystem()});
    const std::string captions = std::string(lang::code(likely)) + "/";
    std::vector<std::string> paths;
    for (const char* name : ZQ_Menu::kFirstPictures) {
        if (auto path = files.resolve(name)) paths.push_back(path->string());
        if (auto path = files.resolve(captions + name)) paths.push_back(path->string());
    }
    paths.push_back(windowIconFile(files.root()));
    return paths;
}

std::string lastLogLine() {
    const auto& lines = eng::LogCapture::shared().lines();
    return lines.empty() ? std::string("no reason given") : lines.back();
}

// Drops the game's hold on the backend and closes it: the store was closed by
// shutdown(), the window and the audio go with the backend.
void closeBackend() {
    host::HostBridge::shared().unregisterAll();
    eng::Director::get().reset();
    eng::Director::get().setBackend(nullptr);
}

// What the window opened with (the renderer chosen) is logged before the game boots.
void echoLogWhenAsked() {
    if (const char* log = std::getenv("ORCHARD_LOG"); log && std::string_view(log) == "1")
        eng::LogCapture::shared().setEcho(true);
}

eng::SdlBackend* installBackend(const eng::SdlOptions& sdl) {
    echoLogWhenAsked();
    auto backend = eng::SdlBackend::create(sdl);
    if (!backend) return nullptr;
    eng::SdlBackend* raw = backend.get();
    eng::Director::get().setBackend(std::move(backend));
    host::HostBridge::shared().setRecording(false);
    host::registerDesktopHost(*raw);
    return raw;
}

// Each notice in turn, long enough to read; the first leads.
void showBootNotices(eng::SdlBackend& backend) {
    std::string all;
    for (const auto& notice : bootNotices()) all += (all.empty() ? "" : "\n\n") + notice;
    if (!all.empty()) backend.showNotice(all, kBootNoticeSeconds);
}

// The window's own words follow the game's language, now and when the player changes it.
void speakTheGamesLanguage(eng::SdlBackend& backend) {
    auto retitle = [&backend](lang::Language) { backend.setWindowTitle(lang::tr(kTitle)); };
    retitle(lang::current());
    lang::setChangeListener(retitle);
}

/// Shows `screen`, lets it settle undrawn for its settle time, draws one frame
/// and writes it to `png`. Returns the exit code.
int drawScreen(eng::SdlBackend& backend, const std::filesystem::path& png, const std::string& screen,
               int level) {
    auto scene = sceneByName(screen, level);
    if (!scene) {
        std::fprintf(stderr, "orchard: the screen \"%s\" could not be built\n", screen.c_str());
        return 1;
    }
    eng::Director& director = eng::Director::get();
    director.replaceScene(std::move(scene));
    double interval = director.animationInterval() > 0 ? director.animationInterval() : 1.0 / 60.0;
    backend.setDrawingEnabled(false);
    const double settle = settleSecondsOf(screen);
    for (double t = interval; t < settle; t += interval) director.mainLoop(static_cast<float>(interval));
    backend.setDrawingEnabled(true);
    director.mainLoop(static_cast<float>(interval));
    if (!backend.savePng(png.string())) {
        std::fprintf(stderr, "orchard: cannot write %s (%s)\n", png.string().c_str(), lastLogLine().c_str());
        return 1;
    }
    return 0;
}

#endif

}  // namespace

#if ORCHARD_HAVE_SDL

int runWindowed(const WindowOptions& options) {
    eng::SdlOptions sdl;
    sdl.windowWidth = options.width;
    sdl.windowHeight = options.height;
    sdl.hidpi = options.hidpi;
    sdl.appId = ORCHARD_APP_ID;
    sdl.firstPictures = firstPictures(options.resourceRoot);
    sdl.mix = {kSoundRate, kSoundChannels};
    const std::filesystem::path saveDir = orDefault(options.saveDir, defaultSaveDir);
    // A second copy on a profile in use says so before it opens a window of its own.
    if (eng::SettingsStore::isInUse(profileFile(saveDir))) {
        const std::string why = alreadyRunningMessage(saveDir);
        if (bringRunningCopyToFront(profileFile(saveDir))) {
            std::fprintf(stderr,
                         "orchard: Orchard is already running with this profile (%s): its window is brought "
                         "to the front\n",
                         saveDir.string().c_str());
            return 0;
        }
        // The copy that holds the profile has no window to show (a headless run).
        std::fprintf(stderr, "orchard: %s\n", why.c_str());
        // The profile in use cannot say which language its player chose.
        const lang::Language language = lang::decide(
            {lang::commandLineChoice(), lang::environmentChoice(), std::nullopt, lang::fromSystem()});
        eng::SdlBackend::alertWithoutWindow(lang::tr(kTitle, language),
                                            alreadyRunningNotice(saveDir, language));
        return 1;
    }
    echoLogWhenAsked();
    // Opened while the window opens: the title needs the profile's language and sound settings.
    const eng::Durability durability = eng::Durability::Normal;
    openStoreAhead(saveDir, durability);
    eng::SdlBackend* backend = installBackend(sdl);
    if (!backend) {
        abandonStoreOpenedAhead();
        std::fprintf(stderr, "orchard: no window could be opened (%s).\n", lastLogLine().c_str());
        std::fprintf(stderr, "orchard: without a display, try --headless --autoplay or --screenshot.\n");
        return 1;
    }
    eng::noteStartupPhase("window");
    backend->whenAudioOpened([backend](bool opened) {
        if (opened) return;
        std::fprintf(stderr, "orchard: no sound device could be opened; playing without sound\n");
        backend->showNotice(lang::tr(kNoSoundNotice), kNoSoundNoticeSeconds);
    });
    host::readStoreEnvironment();
    if (options.storeApprovesAll) host::setStoreApprovesAll(true);
    shell::LaunchOptions boot;
    // Empty: boot() searches, and tells the player when nothing is found.
    boot.resourceRoot = options.resourceRoot;
    boot.saveDir = saveDir;
    boot.durability = durability;
    boot.surface = kPhoneSurface;
    boot.highDensity = backend->highDensity();
    boot.shownIn = backend->outputSize();
    boot.language = lang::commandLineChoice();
    if (!app::boot(boot)) {
        const std::string why = lastLogLine();
        std::fprintf(stderr, "orchard: the game could not start (%s).\n", why.c_str());
        // Started from a desktop menu nobody reads standard error.
        backend->alert(lang::tr(kTitle), why);
        closeBackend();
        return 1;
    }
    backend->setWindowIcon(windowIconFile(eng::Director::get().resources().root()));
    // The title menu's pictures decoded ahead are the "hd" set's: a window
    // that draws the smaller set instead has no use for them.
    if (eng::Director::get().resources().standInDivisor() > 1) backend->dropPicturesDecodedAhead();
    showBootNotices(*backend);
    speakTheGamesLanguage(*backend);
    // Progress that stops being kept during play is told on the window too.
    eng::SettingsStore& store = eng::SettingsStore::shared();
    store.setProblemListener([backend](const std::string& problem) {
        std::fprintf(stderr, "orchard: %s\n", problem.c_str());
        backend->showNotice(lang::tr(kCannotSaveNotice), kCannotSaveNoticeSeconds);
    });
    if (options.afterBoot) options.afterBoot();
    // A second launch on this profile brings this window to the front.
    const SecondLaunchListener secondLaunches(profileFile(saveDir), [backend] { backend->bringToFront(); });
    backend->setApplication(&application());
    backend->runLoop(options.afterFrame);
    backend->setApplication(nullptr);
    store.setProblemListener(nullptr);
    lang::setChangeListener(nullptr);
    shutdown();
    closeBackend();
    return 0;
}

int renderScreenshot(const std::filesystem::path& png, const std::string& screen, int level, int surfaceW,
                     int surfaceH, const std::filesystem::path& saveDir,
                     const std::filesystem::path& resourceRoot) {
    if (!isKnownScreen(screen)) return 2;
    if (surfaceW <= 0 || surfaceH <= 0) {
        std::fprintf(stderr, "orchard: the screenshot size %dx%d is not a size\n", surfaceW, surfaceH);
        return 1;
    }
    eng::SdlOptions sdl;
    sdl.windowWidth = surfaceW;
    sdl.windowHeight = surfaceH;
    sdl.offscreen = true;
    eng::SdlBackend* backend = installBackend(sdl);
    if (!backend) {
        std::fprintf(stderr, "orchard: cannot render off-screen (%s)\n", lastLogLine().c_str());
        return 1;
    }
    shell::LaunchOptions boot;
    boot.resourceRoot = orDefault(resourceRoot, defaultResourceRoot);
    const auto profile = screenshotProfile(saveDir);
    if (!profile) {
        std::fprintf(stderr, "orchard: cannot make a temporary folder for the screenshot's profile\n");
        closeBackend();
        return 1;
    }
    boot.saveDir = profile->path();
    boot.surface = {static_cast<float>(surfaceW), static_cast<float>(surfaceH)};
    boot.language = lang::commandLineChoice();
    if (!app::boot(boot)) {
        std::fprintf(stderr, "orchard: the game could not start (%s)\n", lastLogLine().c_str());
        closeBackend();
        return 1;
    }
    const int result = drawScreen(*backend, png, screen, level);
    shutdown();
    closeBackend();
    return result;
}

#else

int runWindowed(const WindowOptions&) {
    std::fprintf(stderr,
                 "orchard: this build has no window (configured without the SDL backend); "
                 "use --headless --autoplay\n");
    return 1;
}

int renderScreenshot(const std::filesystem::path&, const std::string& screen, int, int, int,
                     const std::filesystem::path&, const std::filesystem::path&) {
    if (!isKnownScreen(screen)) return 2;
    std::fprintf(stderr,
                 "orchard: this build cannot render screenshots (configured without the SDL backend)\n");
    return 1;
}

#endif

}  // namespace app

#include "app/boot.h"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "app/app_delegate.h"
#include "app/screen_registry.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "harness/program.h"

#ifndef ORCHARD_RES_DIR
#define ORCHARD_RES_DIR "res"
#endif

namespace app {

namespace {

std::unique_ptr<AppDelegate>& theApplication() {
    static std::unique_ptr<AppDelegate> instance;
    return instance;
}

std::filesystem::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    return value;
}

}  // namespace

bool boot(const shell::LaunchOptions& options) {
    eng::Director& director = eng::Director::get();
    if (!director.hasBackend()) {
        eng::logLine("boot: no backend installed; cannot start");
        return false;
    }
    // ORCHARD_LOG=1 shows the game's log lines on standard error as they come.
    eng::LogCapture::shared().setEcho(fromEnvironment("ORCHARD_LOG") == "1");
    installScreens();
    director.resources().setRoot(options.resourceRoot.empty() ? defaultResourceRoot() : options.resourceRoot);
    if (!eng::SettingsStore::shared().open(options.saveDir / "profile.sqlite")) {
        // The game still runs; this session's progress just is not kept.
        eng::logf("boot: no save store in %s; progress lives in memory only",
                  options.saveDir.string().c_str());
    }
    director.setFrameSize(options.surface);
    // A new view has no design resolution until the launch hook gives it one
    // (a high-density start keeps the surface as its window).
    director.setDesignResolution({});

    auto& application = theApplication();
    application = std::make_unique<AppDelegate>(options.highDensity);
    if (!application->applicationDidFinishLaunching()) {
        eng::logLine("boot: the launch hook failed");
        return false;
    }
    return true;
}

void shutdown() {
    eng::Director& director = eng::Director::get();
    if (director.hasBackend()) {
        director.end();
        director.reset();
    }
    eng::SettingsStore::shared().close();
}

eng::Application& application() {
    auto& instance = theApplication();
    if (!instance) instance = std::make_unique<AppDelegate>();
    return *instance;
}

void installHarnessProgram() {
    harness::installProgram(
        {boot, shutdown, [] { return static_cast<eng::Application*>(theApplication().get()); }});
}

std::filesystem::path defaultResourceRoot() {
    if (auto fromEnv = fromEnvironment("ORCHARD_RES"); !fromEnv.empty()) return fromEnv;
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto beside = exe.parent_path() / "res";
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
    return ORCHARD_RES_DIR;
}

std::filesystem::path defaultSaveDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "orchard";
    if (auto home = fromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "orchard";
    return std::filesystem::current_path() / ".orchard";
}

}  // namespace app

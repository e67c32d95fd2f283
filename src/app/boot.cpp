#include "app/boot.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/screen_registry.h"
#include "engine/core/director.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "harness/program.h"

namespace app {

namespace {

std::vector<std::string>& notices() {
    static std::vector<std::string> list;
    return list;
}

// Told on standard error at once, and kept for the window to show.
void tellPlayer(std::string text) {
    std::fprintf(stderr, "orchard: %s\n", text.c_str());
    eng::logLine("boot: " + text);
    notices().push_back(std::move(text));
}

std::filesystem::path resourceRootFor(const shell::LaunchOptions& options) {
    if (options.resourceRoot.empty()) {
        ResourceLookup lookup = defaultResources();
        if (!lookup.found()) tellPlayer(lookup.problem);
        return lookup.root;
    }
    if (!holdsPictures(options.resourceRoot)) {
        tellPlayer("no pictures in " + options.resourceRoot.string() +
                   " (it needs hd/ or normal/): every picture shows as a placeholder");
    }
    return options.resourceRoot;
}

/// False when another running copy of the game owns the profile.
bool openStore(const std::filesystem::path& saveDir) {
    eng::SettingsStore& store = eng::SettingsStore::shared();
    // What goes wrong while opening is told once, below.
    store.setProblemListener(nullptr);
    const bool opened = store.open(profileFile(saveDir));
    if (store.inUseElsewhere()) return false;
    if (!opened || store.inMemory()) {
        // The game still runs; the player must know this session's progress is not kept.
        const std::string& why = store.problemCause();
        tellPlayer("the save folder " + saveDir.string() + " cannot be written" +
                   (why.empty() ? std::string() : " (" + why + ")") + ": progress made now will not be kept");
    }
    if (const auto& aside = store.setAside()) {
        tellPlayer("the saved profile was damaged; it was kept as " + aside->string() +
                   (store.salvagedValues() > 0 ? " and the " + std::to_string(store.salvagedValues()) +
                                                     " values it still held were kept"
                                               : std::string(" and a fresh profile begins")));
    }
    if (const auto& journal = store.foreignJournal()) {
        tellPlayer("the saved profile's journal belonged to another profile; it was set aside as " +
                   journal->string());
    }
    // Saving that fails later in the session is told as it happens.
    store.setProblemListener(
        [](const std::string& problem) { std::fprintf(stderr, "orchard: %s\n", problem.c_str()); });
    return true;
}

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
    notices().clear();
    if (!openStore(options.saveDir)) {
        eng::logLine(alreadyRunningMessage(options.saveDir));
        return false;
    }
    eng::noteStartupPhase("store");
    installScreens();
    director.resources().setRoot(resourceRootFor(options));
    director.setFrameSize(options.surface);
    // A new view has no design resolution until the launch hook gives it one
    // (a high-density start keeps the surface as its window).
    director.setDesignResolution({});

    auto& application = theApplication();
    application = std::make_unique<AppDelegate>(options.highDensity, options.shownIn);
    if (!application->applicationDidFinishLaunching()) {
        eng::logLine("boot: the launch hook failed");
        return false;
    }
    eng::noteStartupPhase("title_menu");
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

std::filesystem::path profileFile(const std::filesystem::path& saveDir) {
    return saveDir / "profile.sqlite";
}

std::string alreadyRunningMessage(const std::filesystem::path& saveDir) {
    return "Orchard is already running with this profile (" + saveDir.string() +
           "); close that copy first, or start this one with another --save-dir";
}

const std::vector<std::string>& bootNotices() {
    return notices();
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

ResourceLookup defaultResources() {
    return findResources(resourcePlaces(programFile()));
}

std::filesystem::path defaultResourceRoot() {
    return defaultResources().root;
}

std::filesystem::path defaultSaveDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (auto xdg = fromEnvironment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / "orchard";
    if (auto home = fromEnvironment("HOME"); !home.empty()) return home / ".local" / "share" / "orchard";
    return std::filesystem::current_path() / ".orchard";
}

}  // namespace app

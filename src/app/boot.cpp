/*
 * Takes launch options to a running title menu and takes the program down again. The store comes
 * first, because the player's chosen language is read from it and the notices are worded in that
 * language; the screens, the resource root and the application object follow. The store may have
 * been opened ahead on another thread, and boot() then collects that result instead of opening it.
 * Troubles that do not stop the start gather in one list, which boot() empties before it begins
 * and the window reads afterwards.
 */
#include "app/boot.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_delegate.h"
#include "app/screen_registry.h"
#include "engine/core/director.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "harness/program.h"
#include "lang/catalogue.h"
#include "lang/language.h"
#include "profile/save_keys.h"
#include "profile/save_steps.h"
#include "shell/game_language.h"

namespace app {

namespace {

// openStore() sets this, perhaps on the thread that openStoreAhead() started. tellStoreProblems()
// reads it only after that thread's future has been collected, which puts the write before the
// read.
bool& storeUnwritable() {
    static bool unwritable = false;
    return unwritable;
}

// bootNotices() hands out a reference to this very list, so a caller that wants to keep the texts
// past the next boot() must copy them.
std::vector<std::string>& notices() {
    static std::vector<std::string> list;
    return list;
}

// Told on standard error at once (in English, as every line there), and kept
// for the window to show in the game's language.
void tellPlayer(const std::string& english, std::string shown) {
    std::fprintf(stderr, "orchard: %s\n", english.c_str());
    eng::logLine("boot: " + english);
    notices().push_back(std::move(shown));
}

// Missing pictures do not stop the start: a path comes back either way. A folder named in the
// options is used as it stands, even without pictures; the default places are searched only when
// none was named.
std::filesystem::path resourceRootFor(const shell::LaunchOptions& options) {
    if (options.resourceRoot.empty()) {
        ResourceLookup lookup = defaultResources();
        if (!lookup.found())
            tellPlayer(lookup.problem, lang::trf("找不到游戏的图片和声音：所有图片都显示为占位图。%s",
                                                 lookup.problem.c_str()));
        return lookup.root;
    }
    if (!holdsPictures(options.resourceRoot)) {
        const std::string root = options.resourceRoot.string();
        tellPlayer(
            "no pictures in " + root + " (it needs hd/ or normal/): every picture shows as a placeholder",
            lang::trf("%s 中没有游戏图片（需要 hd/ 或 normal/）：所有图片都显示为占位图", root.c_str()));
    }
    return options.resourceRoot;
}

/// False when another running copy of the game owns the profile.
bool openStore(const std::filesystem::path& saveDir, eng::Durability durability) {
    eng::SettingsStore& store = eng::SettingsStore::shared();
    // What goes wrong while opening is told once, in tellStoreProblems().
    store.setProblemListener(nullptr);
    // The result waits until inUseElsewhere() is asked. A profile owned by another copy ends the
    // start, while a store that failed to open or lives in memory lets the game run with the
    // unwritable mark set.
    const bool opened = store.open(profileFile(saveDir), durability);
    if (store.inUseElsewhere()) return false;
    storeUnwritable() = !opened || store.inMemory();
    return true;
}

/// A store being opened on a thread of its own while the window opens.
struct StoreOpening {
    std::future<bool> opened;
    std::filesystem::path saveDir;
    eng::Durability durability = eng::Durability::Normal;
};

// The one pending opening. Its future is valid from openStoreAhead() until get() is called on it,
// and that is the test for whether an opening is pending.
StoreOpening& storeOpeningAhead() {
    static StoreOpening opening;
    return opening;
}

/// Whether the store opened ahead for this folder opened; empty when none was
/// (one opened for another folder is waited for and left to be opened anew).
std::optional<bool> storeOpenedAhead(const std::filesystem::path& saveDir, eng::Durability durability) {
    StoreOpening& ahead = storeOpeningAhead();
    if (!ahead.opened.valid()) return std::nullopt;
    // get() blocks until the thread is done and also empties the future, so a later boot() opens
    // the store itself. It is called before the folders are compared, because openStore() must not
    // run while the other thread still works on the shared store.
    const bool opened = ahead.opened.get();
    if (ahead.saveDir != saveDir || ahead.durability != durability) return std::nullopt;
    return opened;
}

/// The language of this start: asked for, chosen by the player, or the system's.
lang::Language startLanguage(const shell::LaunchOptions& options) {
    // Needs an open store, since the saved choice is read from it. The candidates are handed over
    // in the order --help gives for --lang.
    const std::string chosen = eng::SettingsStore::shared().getString(profile::kLanguageKey);
    return lang::decide(
        {options.language, lang::environmentChoice(), lang::fromCode(chosen), lang::fromSystem()});
}

/// What opening the store went through, told once the game's language is known.
void tellStoreProblems(const std::filesystem::path& saveDir) {
    eng::SettingsStore& store = eng::SettingsStore::shared();
    const std::string folder = saveDir.string();
    if (storeUnwritable()) {
        // The game still runs; the player must know this session's progress is not kept.
        const std::string& why = store.problemCause();
        // The length measured is that of the store file, not of the folder: a folder path of 100
        // characters without a trailing separator counts as 115 with "/profile.sqlite" added.
        const bool tooDeep = profileFile(saveDir).string().size() > eng::SettingsStore::kLongestPath;
        if (tooDeep) {
            tellPlayer("the save folder " + folder + " lies too deep for a save file (" + why +
                           "): progress made now will not be kept",
                       lang::trf("存档文件夹 %s 的路径太长，放不下存档文件（%s）：现在的进度不会被保存",
                                 folder.c_str(), why.c_str()));
        } else {
            tellPlayer("the save folder " + folder + " cannot be written" +
                           (why.empty() ? std::string() : " (" + why + ")") +
                           ": progress made now will not be kept",
                       why.empty() ? lang::trf("存档文件夹 %s 无法写入：现在的进度不会被保存", folder.c_str())
                                   : lang::trf("存档文件夹 %s 无法写入（%s）：现在的进度不会被保存",
                                               folder.c_str(), why.c_str()));
        }
    }
    // This check and those after it do not exclude one another, so one start can add several
    // notices.
    for (const auto& odd : store.oddFilesSetAside()) {
        const std::string name = odd.path.filename().string();
        const std::string kept = odd.keptAs.string();
        tellPlayer("beside the saved profile, " + name + " was " + odd.what +
                       ", not a file of the game's; it was set aside as " + kept,
                   lang::trf("存档旁的 %s 不是游戏自己的文件，已移开保留为 %s", name.c_str(), kept.c_str()));
    }
    if (store.foundEmpty()) {
        const std::string file = profileFile(saveDir).string();
        tellPlayer("the saved profile " + file + " was empty (0 bytes): a fresh profile begins",
                   lang::trf("存档 %s 是空的（0 字节）：新的存档从头开始", file.c_str()));
    }
    // With 12 salvaged values the message says that 12 were kept; with 0 it says that a fresh
    // profile begins.
    if (const auto& aside = store.setAside()) {
        const std::string kept = aside->string();
        const int salvaged = store.salvagedValues();
        tellPlayer(
            "the saved profile was damaged; it was kept as " + kept +
                (salvaged > 0 ? " and the " + std::to_string(salvaged) + " values it still held were kept"
                              : std::string(" and a fresh profile begins")),
            salvaged > 0 ? lang::trf("存档已损坏，原文件保留为 %s，其中仍可读出的 %d 项数据已保留",
                                     kept.c_str(), salvaged)
                         : lang::trf("存档已损坏，原文件保留为 %s，新的存档从头开始", kept.c_str()));
    }
    if (const auto& journal = store.foreignJournal()) {
        const std::string kept = journal->string();
        tellPlayer("the saved profile's journal belonged to another profile; it was set aside as " + kept,
                   lang::trf("存档旁的日志文件属于另一个存档，已移开保留为 %s", kept.c_str()));
    }
}

// Called after tellStoreProblems(), so that what the opening met is not told twice. These later
// messages go to standard error and do not join bootNotices().
void listenForStoreProblems() {
    eng::SettingsStore& store = eng::SettingsStore::shared();
    // Saving that fails later in the session is told as it happens.
    store.setProblemListener(
        [](const std::string& problem) { std::fprintf(stderr, "orchard: %s\n", problem.c_str()); });
}

// Owns the application object: empty until boot() or application() makes one, and replaced by each
// later boot() that gets that far.
std::unique_ptr<AppDelegate>& theApplication() {
    static std::unique_ptr<AppDelegate> instance;
    return instance;
}

// An unset variable and one set to an empty text both give an empty path, so callers cannot tell
// them apart.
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
    // Comes before the other work on the store, as the thread may still be busy with it. A start
    // refused above for want of a backend leaves the opening pending for
    // abandonStoreOpenedAhead().
    const std::optional<bool> openedAhead = storeOpenedAhead(options.saveDir, options.durability);
    // ORCHARD_LOG=1 shows the game's log lines on standard error as they come.
    eng::LogCapture::shared().setEcho(fromEnvironment("ORCHARD_LOG") == "1");
    notices().clear();
    // A false held in openedAhead is an answer, not an absence: another copy owns the profile, and
    // the store is not tried again.
    if (!(openedAhead ? *openedAhead : openStore(options.saveDir, options.durability))) {
        eng::logLine(alreadyRunningMessage(options.saveDir));
        return false;
    }
    shell::speak(startLanguage(options));
    tellStoreProblems(options.saveDir);
    listenForStoreProblems();
    profile::commitEachStepWhole();
    eng::noteStartupPhase("store");
    installScreens();
    director.resources().setRoot(resourceRootFor(options));
    director.setFrameSize(options.surface);
    // A new view has no design resolution until the launch hook gives it one
    // (a high-density start keeps the surface as its window).
    director.setDesignResolution({});

    auto& application = theApplication();
    // The new object is built before the old one is destroyed. References that application() gave
    // out earlier end here.
    application = std::make_unique<AppDelegate>(options.highDensity, options.shownIn);
    if (!application->applicationDidFinishLaunching()) {
        eng::logLine("boot: the launch hook failed");
        return false;
    }
    eng::noteStartupPhase("title_menu");
    return true;
}

void openStoreAhead(const std::filesystem::path& saveDir, eng::Durability durability) {
    StoreOpening& ahead = storeOpeningAhead();
    // A second call is ignored while an opening is pending, even for another folder; boot() then
    // notices the difference and opens the right one.
    if (ahead.opened.valid()) return;
    try {
        // The thread gets its own copy of the path, as the caller's may be gone before it is used.
        // If no thread starts, the future stays invalid and boot() sees nothing pending.
        ahead.opened =
            std::async(std::launch::async, [saveDir, durability] { return openStore(saveDir, durability); });
        ahead.saveDir = saveDir;
        ahead.durability = durability;
    } catch (const std::system_error&) {
        // No thread to be had: boot() opens it.
    }
}

void abandonStoreOpenedAhead() {
    StoreOpening& ahead = storeOpeningAhead();
    if (!ahead.opened.valid()) return;
    // Waits first, so that close() does not meet a store still being opened. The result does not
    // matter, as the store is closed either way.
    ahead.opened.get();
    eng::SettingsStore::shared().close();
}

// The director ends before the store closes, so that the exit hooks still find it open. The
// application object stays.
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

std::string alreadyRunningNotice(const std::filesystem::path& saveDir, lang::Language language) {
    const std::string folder = saveDir.string();
    return lang::formatted(
        lang::tr("果园已在使用这个存档（%s）：请先关闭那个窗口，或用另一个 --save-dir 启动", language),
        folder.c_str());
}

const std::vector<std::string>& bootNotices() {
    return notices();
}

// Before any boot() this makes a default AppDelegate whose launch hook has not run, so the
// reference always has an object behind it.
eng::Application& application() {
    auto& instance = theApplication();
    if (!instance) instance = std::make_unique<AppDelegate>();
    return *instance;
}

// The third entry looks the object up at each call, because boot() replaces it. Unlike
// application() it makes none, and gives null before the first boot().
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
    // With neither variable usable, the profile's place depends on the folder the program was
    // started from.
    return std::filesystem::current_path() / ".orchard";
}

}  // namespace app

// The `orchard` program: the game window, the built-in player without a
// window, scenarios and replays, and off-screen screenshots.

#include <stdlib.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/boot.h"
#include "app/command_line.h"
#include "app/screen_registry.h"
#include "app/windowed_run.h"
#include "engine/core/heap.h"
#include "harness/autoplay.h"
#include "harness/balance_report.h"
#include "harness/replay_play.h"
#include "harness/replay_window.h"
#include "harness/scenario_play.h"
#include "lang/language.h"

namespace {

// Exit status for a command line that cannot be used, including an unknown screen name; the other
// failures reported here give 1.
constexpr int kUsageError = 2;

// Opens the window, with a recorder attached when --record was given, and returns the program's
// exit status.
int runWindow(const app::CommandLine& cl) {
    app::WindowOptions options;
    // The parser sets both sides or neither, so testing the width is enough. Without --size the
    // defaults of WindowOptions stay.
    if (cl.width > 0) {
        options.width = cl.width;
        options.height = cl.height;
    }
    options.hidpi = cl.hidpi;
    options.storeApprovesAll = cl.storeApprovesAll;
    options.saveDir = cl.saveDir;
    options.resourceRoot = cl.resDir;
    // Set before the window runs, since the launch happens inside runWindowed(); the level is 0
    // when none was given.
    AppDelegate::setLaunchLevel(cl.level);
    if (cl.recordFile.empty()) return app::runWindowed(options);

    harness::WindowRecording recording(cl.recordFile, cl.level,
                                       cl.seed.value_or(harness::WindowRecording::seedFromClock()));
    // Both hooks hold a reference to `recording`, so it must live until runWindowed() has
    // returned.
    options.afterBoot = [&recording] { recording.afterBoot(); };
    options.afterFrame = [&recording] { recording.afterFrame(); };
    const int status = app::runWindowed(options);
    // Called even when the window failed, so the record is still finished.
    const bool written = recording.finish(std::cerr);
    // A failure of the window wins over one of the record: status 0 with an unwritten record gives
    // 1, any other status is returned as it is.
    return status != 0 ? status : written ? 0 : 1;
}

int runAutoplayMode(const app::CommandLine& cl) {
    harness::AutoplayOptions options;
    options.level = cl.level;
    options.seed = cl.seed.value_or(options.seed);
    options.runs = cl.runs;
    options.saveDir = cl.saveDir;
    options.recordFile = cl.recordFile;
    if (!cl.player.empty()) options.player = cl.player;
    return harness::runAutoplay(options);
}

int runBalanceReportMode(const app::CommandLine& cl) {
    harness::BalanceOptions options;
    options.outDir = cl.balanceDir;
    options.runs = cl.runs;
    options.firstSeed = cl.seed.value_or(options.firstSeed);
    options.workers = cl.jobs;
    if (!cl.player.empty()) options.players = {cl.player};
    if (cl.level != 0) options.levels = {cl.level};
    return harness::runBalanceReport(options, std::cout, std::cerr);
}

int runScreenshot(const app::CommandLine& cl) {
    // A size of 0 means --size was not given; the phone surface's usual 640x1136 is used then.
    const int width = cl.width > 0 ? cl.width : 640;
    const int height = cl.height > 0 ? cl.height : 1136;
    return app::renderScreenshot(cl.screenshotFile, cl.screen, cl.level, width, height, cl.saveDir,
                                 cl.resDir);
}

}  // namespace

int main(int argc, char** argv) {
    // Before any picture loads: the pixels of a screen left go back to the system.
    eng::heap::returnLargeBlocksWhenFreed();
    // A file grown past the size limit (ulimit -f) makes that write fail and be
    // told, as a full disk does, instead of the kernel ending the game unseen.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::parseCommandLine(args);
    if (!parsed.commandLine) {
        std::cerr << "orchard: " << parsed.error << '\n';
        return kUsageError;
    }
    app::CommandLine cl = *parsed.commandLine;
    app::installHarnessProgram();
    lang::setCommandLineChoice(cl.language);
    // Every mode finds its pictures through the same default; --res-dir overrides it everywhere.
    if (!cl.resDir.empty()) ::setenv("ORCHARD_RES", cl.resDir.c_str(), 1);
    if (cl.mode != app::RunMode::Help && cl.mode != app::RunMode::Version &&
        cl.mode != app::RunMode::Window) {
        // Without its pictures a headless run or a screenshot would measure and show placeholders.
        // The window opens all the same and tells the player on screen (boot() searches for it).
        const app::ResourceLookup resources = app::defaultResources();
        if (!resources.found()) {
            std::cerr << "orchard: " << resources.problem << '\n';
            return 1;
        }
        cl.resDir = resources.root;
    }

    switch (cl.mode) {
        case app::RunMode::Help:
            std::cout << app::usageText(app::screenNames());
            return 0;
        case app::RunMode::Version:
            std::cout << app::versionText();
            return 0;
        case app::RunMode::Autoplay:
            return runAutoplayMode(cl);
        case app::RunMode::Scenario:
            return harness::runScenarioFile(cl.scenarioFile, std::cout, std::cerr);
        case app::RunMode::Replay:
            return harness::runReplayFile(cl.replayFile, std::cout, std::cerr);
        case app::RunMode::BalanceReport:
            return runBalanceReportMode(cl);
        case app::RunMode::Screenshot: {
            const auto names = app::screenNames();
            if (std::find(names.begin(), names.end(), cl.screen) == names.end()) {
                std::cerr << "orchard: --screen: unknown screen '" << cl.screen << "'; known:";
                for (const auto& n : names) std::cerr << ' ' << n;
                std::cerr << '\n';
                return kUsageError;
            }
            return runScreenshot(cl);
        }
        case app::RunMode::Window:
            break;
    }
    return runWindow(cl);
}

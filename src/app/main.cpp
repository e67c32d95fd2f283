// The `orchard` program: the game window, the built-in player without a
// window, and off-screen screenshots.

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/command_line.h"
#include "app/screen_registry.h"

#if __has_include("app/windowed_run.h")
#include "app/windowed_run.h"
#define ORCHARD_HAVE_WINDOW 1
#endif
#if __has_include("app/autoplay.h")
#include "app/autoplay.h"
#define ORCHARD_HAVE_AUTOPLAY 1
#endif

namespace {

constexpr int kUsageError = 2;

int notBuilt(const std::string& what) {
    std::cerr << "orchard: " << what << " is not built into this program yet\n";
    return kUsageError;
}

int runWindow(const app::CommandLine& cl) {
#ifdef ORCHARD_HAVE_WINDOW
    (void)cl;
    return notBuilt("the game window");
#else
    (void)cl;
    return notBuilt("the game window");
#endif
}

int runAutoplayMode(const app::CommandLine& cl) {
#ifdef ORCHARD_HAVE_AUTOPLAY
    (void)cl;
    return notBuilt("the built-in player");
#else
    (void)cl;
    return notBuilt("the built-in player");
#endif
}

int runScreenshot(const app::CommandLine& cl) {
    (void)cl;
    return notBuilt("the screenshot renderer");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedCommandLine parsed = app::parseCommandLine(args);
    if (!parsed.commandLine) {
        std::cerr << "orchard: " << parsed.error << '\n';
        return kUsageError;
    }
    app::CommandLine cl = *parsed.commandLine;
    if (cl.saveDir.empty()) cl.saveDir = app::defaultSaveDir();
    if (cl.resDir.empty()) cl.resDir = app::defaultResourceRoot();

    switch (cl.mode) {
        case app::RunMode::Help:
            std::cout << app::usageText(app::screenNames());
            return 0;
        case app::RunMode::Autoplay:
            return runAutoplayMode(cl);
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

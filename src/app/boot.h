#pragma once
// Start-up shared by the window, the screenshot renderer and the headless
// session: the backend and the host operations are installed by the caller;
// boot() does the rest, as the phone host would on its first drawing surface.

#include <filesystem>

#include "shell/launch_options.h"

namespace eng {
class Application;
}

namespace app {

/// Opens the store in `saveDir`, sets the director's frame size and resource
/// root, creates the application object and runs its launch hook, which shows
/// the title menu. False (with a log line) when start-up failed.
bool boot(const shell::LaunchOptions& options);
/// Runs the exit hooks of the running screen and closes the store.
void shutdown();
/// The application object made by boot().
eng::Application& application();

/// Hands boot(), shutdown() and the application object to the harness, whose
/// headless sessions then start this program (tests and tools call it once).
void installHarnessProgram();

/// $ORCHARD_RES, else res/ beside the executable, else the build's resource folder.
std::filesystem::path defaultResourceRoot();
/// $XDG_DATA_HOME/orchard, else ~/.local/share/orchard.
std::filesystem::path defaultSaveDir();

}  // namespace app

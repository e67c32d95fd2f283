#pragma once
// Start-up shared by the window, the screenshot renderer and the headless
// session: the backend and the host operations are installed by the caller;
// boot() does the rest, as the phone host would on its first drawing surface.

#include <filesystem>

#include "engine/core/geometry.h"

namespace eng {
class Application;
}

namespace app {

struct BootOptions {
    std::filesystem::path resourceRoot;  ///< holds hd/, normal/ and sound/
    std::filesystem::path saveDir;       ///< folder of the settings store
    eng::Size surface{640, 1136};        ///< drawing surface in pixels
    bool highDensity = false;
};

/// Opens the store in `saveDir`, sets the director's frame size and resource
/// root, creates the application object and runs its launch hook, which shows
/// the title menu. False (with a log line) when start-up failed.
bool boot(const BootOptions& options);
/// Runs the exit hooks of the running screen and closes the store.
void shutdown();
/// The application object made by boot().
eng::Application& application();

/// $ORCHARD_RES, else res/ beside the executable, else the build's resource folder.
std::filesystem::path defaultResourceRoot();
/// $XDG_DATA_HOME/orchard, else ~/.local/share/orchard.
std::filesystem::path defaultSaveDir();

}  // namespace app

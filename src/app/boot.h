#pragma once
// Start-up shared by the window, the screenshot renderer and the headless
// session: the backend and the host operations are installed by the caller;
// boot() does the rest, as the phone host would on its first drawing surface.

#include <filesystem>
#include <string>
#include <vector>

#include "app/resource_folders.h"
#include "shell/launch_options.h"

namespace eng {
class Application;
}

namespace app {

/// Opens the store in `saveDir` (false when another running copy of the game
/// owns it: the log's last line says so), sets the
/// director's frame size and resource root (searching for it when none is
/// given), creates the application object and runs its launch hook, which
/// shows the title menu. False (with a log line) when start-up failed.
bool boot(const shell::LaunchOptions& options);
/// Starts opening the store in `saveDir` on a thread of its own, so that it is
/// open by the time boot() asks for it with the same folder (boot() waits for
/// it then; another folder is opened anew). The caller, while it runs, leaves
/// the store alone.
void openStoreAhead(const std::filesystem::path& saveDir, eng::Durability durability);
/// Waits for a store opened ahead that no boot() took, and closes it (a start
/// that failed before boot()).
void abandonStoreOpenedAhead();
/// Runs the exit hooks of the running screen and closes the store (which lets the save folder go).
void shutdown();
/// The profile's store file in a save folder.
[[nodiscard]] std::filesystem::path profileFile(const std::filesystem::path& saveDir);
/// The player's message for a save folder another running copy owns.
[[nodiscard]] std::string alreadyRunningMessage(const std::filesystem::path& saveDir);
/// The same in `language`, for the window's dialog (the profile in use cannot
/// say which language its player chose).
[[nodiscard]] std::string alreadyRunningNotice(const std::filesystem::path& saveDir, lang::Language language);
/// What the last boot() had to tell the player (resources missing, an
/// unwritable save folder, a damaged profile set aside); each was also
/// written to standard error. The window shows them over the game.
const std::vector<std::string>& bootNotices();
/// The application object made by boot().
eng::Application& application();

/// Hands boot(), shutdown() and the application object to the harness, whose
/// headless sessions then start this program (tests and tools call it once).
void installHarnessProgram();

/// The resource search from this program's place (see resource_folders.h).
ResourceLookup defaultResources();
/// The folder defaultResources() found, or where it looked first.
std::filesystem::path defaultResourceRoot();
/// $XDG_DATA_HOME/orchard, else ~/.local/share/orchard.
std::filesystem::path defaultSaveDir();

}  // namespace app

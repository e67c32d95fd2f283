#pragma once
// The two ways the game runs on the SDL backend: in a window for a player,
// and off-screen to render one screen into a PNG.

#include <filesystem>
#include <functional>
#include <string>

namespace app {

/// Every sound file of the game is 22.05 kHz mono: the window mixes in that
/// format, so each preloaded effect is held at its file's size.
inline constexpr int kSoundRate = 22050;
inline constexpr int kSoundChannels = 1;

struct WindowOptions {
    int width = 0;  ///< window size in screen units (0: as large as the screen holds); the phone surface
                    ///< stays 640 × 1136
    int height = 0;
    bool storeApprovesAll = false;  ///< the store approves every purchase without its dialog
    bool hidpi = false;  ///< full-resolution drawing and the high-density mode, also when the screen is dense
    std::filesystem::path saveDir;       ///< empty = app::defaultSaveDir()
    std::filesystem::path resourceRoot;  ///< empty = app::defaultResources()
    std::function<void()> afterBoot;     ///< runs once the game has started, before the first frame
    std::function<void()> afterFrame;    ///< runs after every frame the director ran
};

/// Opens the window and plays until it is closed or the game quits. 0 on a
/// normal end; 1 with a message when no window can be opened or start-up fails.
int runWindowed(const WindowOptions& options);

/// Renders screen `screen` (one of app::screenNames(); "game" plays `level`)
/// on a `surfaceW` × `surfaceH` phone surface off-screen, lets its cross-fade
/// and entry animations finish, and writes the frame to `png`. 0 when written,
/// 2 for an unknown screen name (the message lists the names), 1 otherwise.
int renderScreenshot(const std::filesystem::path& png, const std::string& screen, int level, int surfaceW,
                     int surfaceH, const std::filesystem::path& saveDir,
                     const std::filesystem::path& resourceRoot);

}  // namespace app

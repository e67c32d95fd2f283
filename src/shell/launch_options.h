#pragma once
// What the game starts with, whoever starts it: the window, the screenshot
// renderer or a headless session.

#include <filesystem>

#include "engine/core/geometry.h"

namespace shell {

struct LaunchOptions {
    std::filesystem::path resourceRoot;  ///< holds hd/, normal/ and sound/; empty = the program's default
    std::filesystem::path saveDir;       ///< folder of the settings store
    eng::Size surface{640, 1136};        ///< drawing surface in pixels
    bool highDensity = false;
    eng::Size shownIn;  ///< the output pixels the surface is shown in; empty = its own size
};

}  // namespace shell

#pragma once
// What the game starts with, whoever starts it: the window, the screenshot
// renderer or a headless session.

#include <filesystem>
#include <optional>

#include "engine/core/geometry.h"
#include "engine/core/settings_store.h"
#include "lang/language.h"

namespace shell {

struct LaunchOptions {
    std::filesystem::path resourceRoot;  ///< holds hd/, normal/ and sound/; empty = the program's default
    std::filesystem::path saveDir;       ///< folder of the settings store
    eng::Size surface{640, 1136};        ///< drawing surface in pixels
    bool highDensity = false;
    eng::Size shownIn;  ///< the output pixels the surface is shown in; empty = its own size
    /// The language asked for by whoever starts the game (--lang, ORCHARD_LANG,
    /// a test); empty: the player's choice in the profile, else the system's.
    std::optional<lang::Language> language;
    /// How hard the profile's writes go to the disk; Scratch for a profile
    /// deleted when the run ends.
    eng::Durability durability = eng::Durability::Normal;
};

}  // namespace shell

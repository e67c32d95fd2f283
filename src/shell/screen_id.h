#pragma once
// Every screen of the game by id. Screens never build each other: they ask
// for the next one by id, and the program that assembles them answers.

#include <functional>
#include <memory>

namespace eng {
class Scene;
}

enum class ScreenId {
    Menu,          ///< the title menu
    Hub,           ///< the hub with the daily gift
    LevelMap,      ///< the scrolling level map
    Story,         ///< the caption before the profile's curLevel (or the ending)
    Game,          ///< the play screen of the profile's curLevel
    Advisors,      ///< advisors and skills
    Shop,          ///< gold and medals
    Achievements,  ///< the 24 achievements
    Settings,      ///< music and sound
    Help,          ///< the help pages
    Recommend,     ///< recommended games
};

/// Builds the scene of a screen; null when it could not be built.
using ScreenFactory = std::function<std::shared_ptr<eng::Scene>(ScreenId)>;

/// Installed once by the program before the first screen shows.
void setScreenFactory(ScreenFactory factory);
/// A new scene of screen `id` (null without a factory or when the build failed).
std::shared_ptr<eng::Scene> makeScene(ScreenId id);
/// Replaces the running scene by `scene` with the 0.5 s cross-fade. A screen
/// that could not be built (null) leaves the current one showing, with a log line.
void changeScene(std::shared_ptr<eng::Scene> scene);
/// Replaces the running scene by a new scene of screen `id` with the 0.5 s cross-fade.
void changeScene(ScreenId id);

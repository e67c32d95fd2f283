#pragma once
// Every screen of the game by id. Screens never build each other: they ask
// for the next one by id, and the program that assembles them answers. A
// screen that can be reached from several places has an id for each where
// its way back differs, so it is told where it came from by the id it is
// opened with.

#include <functional>
#include <memory>
#include <optional>

namespace eng {
class Scene;
}

enum class ScreenId {
    Menu,                ///< the title menu
    Hub,                 ///< the hub with the daily gift
    LevelMap,            ///< the scrolling level map
    Story,               ///< the caption before the profile's curLevel
    Ending,              ///< the story screen telling the ending after the last level
    Game,                ///< the play screen of the profile's curLevel
    Advisors,            ///< advisors and skills; Back leads to the hub
    AdvisorsFromStory,   ///< the same, opened from the story: Back returns to it
    AdvisorsFromResult,  ///< the same, opened from a level's result: Back leads to the level map
    Shop,                ///< gold and medals; Back leads to the hub
    ShopFromAdvisors,    ///< the same, opened from the advisors screen: Back returns to it
    Achievements,        ///< the 24 achievements
    Settings,            ///< music and sound
    Help,                ///< the help pages
    Recommend,           ///< recommended games
};

/// Builds the scene of a screen; null when it could not be built.
using ScreenFactory = std::function<std::shared_ptr<eng::Scene>(ScreenId)>;

/// Marks the screen of `id` as being built while it lives: the program's
/// factory opens one around each build.
class OpeningScreen {
  public:
    explicit OpeningScreen(ScreenId id);
    ~OpeningScreen();
    OpeningScreen(const OpeningScreen&) = delete;
    OpeningScreen& operator=(const OpeningScreen&) = delete;

  private:
    std::optional<ScreenId> outer_;
};
/// The id of the screen being built now; none outside a build (a screen made
/// directly, as some tests do, is opened as its plain id).
[[nodiscard]] std::optional<ScreenId> screenBeingOpened();

/// Installed once by the program before the first screen shows.
void setScreenFactory(ScreenFactory factory);
/// A new scene of screen `id` (null without a factory or when the build failed).
std::shared_ptr<eng::Scene> makeScene(ScreenId id);
/// Replaces the running scene by `scene` with the 0.5 s cross-fade. A screen
/// that could not be built (null) leaves the current one showing, with a log line.
void changeScene(std::shared_ptr<eng::Scene> scene);
/// Replaces the running scene by a new scene of screen `id` with the 0.5 s cross-fade.
void changeScene(ScreenId id);

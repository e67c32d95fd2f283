#pragma once
// The program's screens, assembled in one place: the factory behind
// changeScene(ScreenId), and screens by name for the command line
// (--screenshot --screen NAME) and tools.

#include <memory>
#include <string>
#include <vector>

#include "shell/screen_id.h"

namespace eng {
class Scene;
}

namespace app {

/// Makes changeScene(ScreenId) build this program's screens.
void installScreens();
/// A new scene of screen `id`: the screen itself, or while it is not built
/// yet, the nearest screen that is.
std::shared_ptr<eng::Scene> buildScreen(ScreenId id);

/// The scene of screen `name` ("menu", "game", ...); "game", "story" and
/// "map-prompt" show `level`.
/// Null when the name is unknown.
std::shared_ptr<eng::Scene> sceneByName(const std::string& name, int level);
/// Seconds of play before the screenshot of screen `name` shows what it is named for.
double settleSecondsOf(const std::string& name);
/// Every name sceneByName knows, for --help and error messages.
std::vector<std::string> screenNames();

}  // namespace app

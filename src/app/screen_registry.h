#pragma once
// Screens by name, for the command line (--screenshot --screen NAME) and tools.

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace app {

/// The scene of screen `name` ("menu", "game", ...); "game" plays `level`.
/// Null when the name is unknown.
std::shared_ptr<eng::Scene> sceneByName(const std::string& name, int level);
/// Every name sceneByName knows, for --help and error messages.
std::vector<std::string> screenNames();

}  // namespace app

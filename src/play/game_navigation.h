#pragma once
// Where the play screen's ways out lead. Each screen it can leave for is
// built in one place here, so a screen that is added later changes only its
// own function. Until the level map, the hub, the story and the advisors
// screens exist, each function builds the nearest screen that does.

#include <memory>

namespace eng {
class Scene;
}

namespace play_nav {

/// The level map (stand-in: the title menu).
std::shared_ptr<eng::Scene> levelMapScene();
/// The hub (stand-in: the title menu).
std::shared_ptr<eng::Scene> hubScene();
/// The story caption before the profile's curLevel, or the ending when the
/// profile's isEnding is set (stand-ins: the level's play screen; the title
/// menu for the ending).
std::shared_ptr<eng::Scene> storyScene();
/// The advisors screen (stand-in: the title menu, as the hub would lead there).
std::shared_ptr<eng::Scene> advisorsScene();

}  // namespace play_nav

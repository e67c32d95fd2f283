#pragma once
// The game a headless session runs. The harness sits below the program that
// assembles the game (its application object and its screens), so that
// program hands its start-up over once, before the first session.

#include <functional>

#include "shell/launch_options.h"

namespace eng {
class Application;
}

namespace harness {

struct Program {
    /// Starts the game on the backend the session installed; false when start-up failed.
    std::function<bool(const shell::LaunchOptions&)> boot;
    /// Runs the exit hooks of the running screen and closes the store.
    std::function<void()> shutdown;
    /// The application object the last boot made (null before the first).
    std::function<eng::Application*()> application;
};

/// Replaces the program every later session boots.
void installProgram(Program program);
/// The installed program (its members are empty until one is installed).
const Program& program();

}  // namespace harness

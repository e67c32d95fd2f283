// The headless sessions of the tests boot the real program, with its
// application object and all its screens.

#include "app/boot.h"

namespace {

[[maybe_unused]] const bool kProgramInstalled = (app::installHarnessProgram(), true);

}  // namespace

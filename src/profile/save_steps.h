#pragma once
// What one step of the program saves (a touch that pays and delivers, a
// frame of play that books a level end) is committed together when the step
// ends: a program killed mid-step keeps the step before, never half of this one.

namespace profile {

/// Hooks the store's batch around every input event and frame's logic from
/// now on. Boot calls it once; calling it again changes nothing.
void commitEachStepWhole();

}  // namespace profile

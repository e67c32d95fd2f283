#pragma once
// Whether the shop screen is showing. The shop sets it while it is on screen
// and clears it when it is left; coming back to the foreground asks the host
// for offer gold only while it is set.

namespace shell {

inline bool shopShowing = false;

}  // namespace shell

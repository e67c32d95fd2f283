#pragma once
// The desktop host: what a phone's host application does for the game,
// done on a desktop. Sounds play through the SDL backend, the shake is the S
// key or a quick mouse shake, the store is a confirmation dialog, the name
// dialog is a text prompt over the game, and sharing copies a text to the
// clipboard.

#include "host/host_platform.h"

namespace eng {
class SdlBackend;
}

namespace host {

/// The reading of getAccelerometerX while the desktop is shaken (the game's threshold is 18).
inline constexpr float kDesktopShakeReading = 20.0f;

/// Registers every host operation on HostBridge::shared(), backed by
/// `backend` (which must outlive the registrations). Registering again
/// starts from a clean state.
void registerDesktopHost(eng::SdlBackend& backend);

}  // namespace host

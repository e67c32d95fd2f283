#pragma once
// The web host: the host operations in a phone's browser. Sounds play
// through the web backend, the shake is the device's motion (or the page's
// shake button), the store is the browser's confirmation dialog, the name
// dialog is the page's text input, and sharing uses the browser's share
// sheet, or its clipboard where there is none.

namespace eng {
class WebBackend;
}

namespace host {

/// Registers every host operation on HostBridge::shared(), backed by
/// `backend` (which must outlive the registrations).
void registerWebHost(eng::WebBackend& backend);

}  // namespace host

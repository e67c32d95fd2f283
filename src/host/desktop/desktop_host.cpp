/*
 * Ties the host operations to the SDL backend: registering builds one platform around the backend
 * and passes it to registerHostOperations. The platform itself supplies shaking and sharing, and
 * leaves the rest to BackendPlatform.
 */
#include "host/desktop/desktop_host.h"

#include "engine/backends/sdl/sdl_backend.h"
#include "lang/catalogue.h"

namespace host {

namespace {

class DesktopPlatform final : public BackendPlatform<eng::SdlBackend> {
  public:
    using BackendPlatform::BackendPlatform;

    float accelerometerX() override { return backend_.isShaking() ? kDesktopShakeReading : 0.0f; }
    std::string share(const std::string& text) override {
        // If the clipboard does not take the text, the caller gets the text itself back.
        return backend_.setClipboard(text) ? lang::tr(kSharedToClipboardNotice) : text;
    }
};

}  // namespace

void registerDesktopHost(eng::SdlBackend& backend) {
    // One platform per process: a new backend replaces the old one's.
    static std::optional<DesktopPlatform> platform;
    platform.emplace(backend);
    registerHostOperations(*platform);
}

}  // namespace host

#include "host/web/web_host.h"

#include <optional>

#include "engine/backends/web/web_backend.h"
#include "host/host_platform.h"
#include "lang/catalogue.h"

namespace host {

namespace {

class WebPlatform final : public BackendPlatform<eng::WebBackend> {
  public:
    using BackendPlatform::BackendPlatform;

    float accelerometerX() override { return backend_.accelerometerX(); }
    std::string share(const std::string& text) override {
        switch (backend_.share(text)) {
            case eng::WebBackend::Shared::Sheet:
                return {};
            case eng::WebBackend::Shared::Clipboard:
                return lang::tr(kSharedToClipboardNotice);
            case eng::WebBackend::Shared::Nowhere:
                break;
        }
        return text;
    }
};

}  // namespace

void registerWebHost(eng::WebBackend& backend) {
    static std::optional<WebPlatform> platform;
    platform.emplace(backend);
    registerHostOperations(*platform);
}

}  // namespace host

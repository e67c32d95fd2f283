/*
 * Runs the host operations in a browser page through a thin adapter over the web backend. Sounds,
 * notices, quitting and yes/no questions keep the shared handling; the shake, the share and the
 * text prompt go to the backend from here.
 */
#include "host/web/web_host.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/backends/web/web_backend.h"
#include "host/host_platform.h"
#include "lang/catalogue.h"

namespace host {

namespace {

class WebPlatform final : public BackendPlatform<eng::WebBackend> {
  public:
    using BackendPlatform::BackendPlatform;

    float accelerometerX() override { return backend_.accelerometerX(); }
    /// The page's own text field: a phone shows its keyboard and IME only for one.
    void promptText(const std::string& title, const std::string& initial,
                    std::function<void(std::optional<std::string>)> done) override {
        backend_.promptText(title, initial, std::move(done));
    }
    std::string share(const std::string& text) override {
        switch (backend_.share(text)) {
            case eng::WebBackend::Shared::Sheet:
                return {};
            case eng::WebBackend::Shared::Clipboard:
                return lang::tr(kSharedToClipboardNotice);
            case eng::WebBackend::Shared::Nowhere:
                break;
        }
        // Neither a sheet nor the clipboard took the text, so the caller shows the text itself as
        // the notice.
        return text;
    }
};

}  // namespace

void registerWebHost(eng::WebBackend& backend) {
    // Static, because the registered operations keep a pointer to it after this function returns.
    static std::optional<WebPlatform> platform;
    platform.emplace(backend);
    registerHostOperations(*platform);
}

}  // namespace host

#include "host/web/web_host.h"

#include <optional>

#include "engine/backends/web/web_backend.h"
#include "host/host_platform.h"

namespace host {

namespace {

class WebPlatform final : public HostPlatform {
  public:
    explicit WebPlatform(eng::WebBackend& backend) : backend_(backend) {}

    void playEffect(const std::string& path) override { backend_.playEffect(path); }
    void preloadEffect(const std::string& path) override { backend_.preloadEffect(path); }
    float accelerometerX() override { return backend_.accelerometerX(); }
    void showNotice(const std::string& text) override { backend_.showNotice(text); }
    void quit() override { backend_.quit(); }
    std::string share(const std::string& text) override {
        switch (backend_.share(text)) {
            case eng::WebBackend::Shared::Sheet:
                return {};
            case eng::WebBackend::Shared::Clipboard:
                return kSharedToClipboardNotice;
            case eng::WebBackend::Shared::Nowhere:
                break;
        }
        return text;
    }
    bool confirm(const std::string& title, const std::string& message, const std::string& yes,
                 const std::string& no) override {
        return backend_.confirm(title, message, yes, no);
    }
    void promptText(const std::string& title, const std::string& initial,
                    std::function<void(std::optional<std::string>)> done) override {
        backend_.promptText(title, initial, std::move(done));
    }

  private:
    eng::WebBackend& backend_;
};

}  // namespace

void registerWebHost(eng::WebBackend& backend) {
    static std::optional<WebPlatform> platform;
    platform.emplace(backend);
    registerHostOperations(*platform);
}

}  // namespace host

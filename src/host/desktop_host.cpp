/*
 * Answers the host operations by forwarding them to the SDL backend. Registering builds the
 * platform around the given backend and hands it to registerHostOperations; only the shake reading
 * and the sharing result are worked out here.
 */
#include "host/desktop_host.h"

#include "engine/backends/sdl/sdl_backend.h"

namespace host {

namespace {

class DesktopPlatform final : public HostPlatform {
  public:
    explicit DesktopPlatform(eng::SdlBackend& backend) : backend_(backend) {}

    void playEffect(const std::string& path) override { backend_.playEffect(path); }
    void preloadEffect(const std::string& path) override { backend_.preloadEffect(path); }
    float accelerometerX() override { return backend_.isShaking() ? kDesktopShakeReading : 0.0f; }
    void showNotice(const std::string& text) override { backend_.showNotice(text); }
    void quit() override { backend_.quit(); }
    std::string share(const std::string& text) override {
        // The caller gets the notice once the text is on the clipboard, otherwise the text itself.
        return backend_.setClipboard(text) ? kSharedToClipboardNotice : text;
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
    // Borrowed, not owned: the backend must live as long as the platform is in use.
    eng::SdlBackend& backend_;
};

}  // namespace

void registerDesktopHost(eng::SdlBackend& backend) {
    // One platform per process: a new backend replaces the old one's.
    static std::optional<DesktopPlatform> platform;
    // A class with a reference member cannot be assigned, so the old platform is destroyed and a
    // new one built in its place.
    platform.emplace(backend);
    registerHostOperations(*platform);
}

}  // namespace host

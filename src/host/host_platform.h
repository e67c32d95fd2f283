#pragma once
// What the host operations need from the platform they run on: the desktop
// window or a browser page. The operations themselves (texts, state, the
// store's products) are the same everywhere.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/game_panels.h"

namespace host {

class HostPlatform {
  public:
    virtual ~HostPlatform() = default;

    virtual void playEffect(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    /// The phone's accelerometer along X as the game reads it (the game's shake threshold is 18).
    [[nodiscard]] virtual float accelerometerX() = 0;
    virtual void showNotice(const std::string& text) = 0;
    /// Ends the game.
    virtual void quit() = 0;
    /// Hands `text` to the platform's share sheet or clipboard. Returns the
    /// notice to show afterwards, or empty when the platform shows its own.
    [[nodiscard]] virtual std::string share(const std::string& text) = 0;
    /// A yes/no question; `answered` hears the answer later, the game running
    /// on meanwhile (false when declined or when none can be asked).
    virtual void ask(const Question& question, std::function<void(bool)> answered) = 0;
    /// Asks for a line of text; `done` receives it, or nothing when cancelled.
    virtual void promptText(const std::string& title, const std::string& initial,
                            std::function<void(std::optional<std::string>)> done) = 0;
};

/// A platform whose backend plays the sounds, shows the notices and quits;
/// questions and text prompts are the panels the game draws in its own style.
/// Only the shake and the share differ per backend (and the browser's text prompt).
template <class Backend>
class BackendPlatform : public HostPlatform {
  public:
    explicit BackendPlatform(Backend& backend) : backend_(backend) {}

    void playEffect(const std::string& path) override { backend_.playEffect(path); }
    void preloadEffect(const std::string& path) override { backend_.preloadEffect(path); }
    void showNotice(const std::string& text) override { backend_.showNotice(text); }
    void quit() override { backend_.quit(); }
    void ask(const Question& question, std::function<void(bool)> answered) override {
        showQuestionPanel(question, std::move(answered));
    }
    void promptText(const std::string& title, const std::string& initial,
                    std::function<void(std::optional<std::string>)> done) override {
        showNamePanel(title, initial, std::move(done));
    }

  protected:
    Backend& backend_;
};

/// Registers every host operation of the game's contract on HostBridge::shared(),
/// each under its host class, name and signature, backed by `platform` (which
/// must outlive the registrations). Registering again starts from a clean state.
void registerHostOperations(HostPlatform& platform);

/// Gold earned on an offer page, credited at the next getGold.
void addPendingOfferGold(int amount);

/// Gold the desktop's offer page promises; it is credited at the next
/// getGold (the shop showing when the game comes back to the foreground).
/// One offer waits at a time: opening the page again adds nothing more.
inline constexpr int kOfferPageGold = 100;

/// With `on`, every store purchase is approved at once, without its
/// confirmation dialog (tests and automation). Survives registering again.
void setStoreApprovesAll(bool on);
[[nodiscard]] bool storeApprovesAll();
/// The value of $ORCHARD_STORE that approves every purchase.
inline constexpr const char* kStoreApproveValue = "approve";
/// Reads $ORCHARD_STORE: "approve" turns setStoreApprovesAll on; another
/// non-empty value is named in a log line and changes nothing.
void readStoreEnvironment();

/// The notice a platform without a share sheet shows once the text is on its clipboard.
inline constexpr const char* kSharedToClipboardNotice = "分享内容已复制到剪贴板";

}  // namespace host

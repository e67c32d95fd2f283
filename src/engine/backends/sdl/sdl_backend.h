#pragma once
// The SDL2 backend: a resizable window letter-boxed to the design resolution
// (show-all fit), GPU or software rendering, SDL_image pictures, SDL_ttf text,
// SDL_mixer music. Also renders off-screen to a PNG without any display.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/backend.h"

namespace eng {

struct SdlOptions {
    int windowWidth = 540;   ///< window size in screen pixels
    int windowHeight = 960;
    bool hidpi = false;
    bool offscreen = false;  ///< render into a surface only (screenshots)
    std::string title = "Orchard";
    std::string fontPath;    ///< the CJK TTF face used for every label
};

class SdlBackend : public Backend {
public:
    /// Opens the window (or off-screen surface); null with a log line on failure.
    static std::unique_ptr<SdlBackend> create(const SdlOptions& options);
    ~SdlBackend() override;

    [[nodiscard]] TexturePtr loadTexture(const std::string& path) override;
    [[nodiscard]] TexturePtr placeholderTexture(const std::string& name, Size size) override;
    [[nodiscard]] TexturePtr renderText(std::string_view text, const TextStyle& style) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void render(Node* scene) override;

    /// Plays a short sound effect (the desktop host's playEffect).
    void playEffect(const std::string& path);
    void preloadEffect(const std::string& path);

    /// Runs the window's loop: events → touches/keys, then Director::mainLoop,
    /// until quit() or the window closes. `perFrame` runs once per frame.
    void runLoop(const std::function<void()>& perFrame);
    void quit();
    /// Writes the last rendered frame to a PNG; false on failure.
    [[nodiscard]] bool savePng(const std::string& path);
    /// Puts text on the system clipboard.
    void setClipboard(const std::string& text);
    /// True while the S key is held (the desktop shake).
    [[nodiscard]] bool shakeKeyDown() const;
    /// Horizontal mouse speed reversals in the last half second (mouse shake).
    [[nodiscard]] int recentMouseReversals() const;

private:
    SdlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng

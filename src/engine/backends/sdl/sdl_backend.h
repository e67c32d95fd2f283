#pragma once
// The SDL2 backend: a resizable window letter-boxed to the design resolution
// (show-all fit), GPU or software rendering, SDL_image pictures, SDL_ttf text,
// SDL_mixer music and effects. Also renders off-screen to a PNG without any
// display. It draws two kinds of overlay over the frame for the desktop host:
// short notices.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_audio.h"
#include "engine/core/backend.h"

namespace eng {

class Application;

struct SdlOptions {
    int windowWidth =
        0;  ///< window size in screen units; 0 = the phone's shape, as large as the screen holds
    int windowHeight = 0;
    bool hidpi = false;      ///< high-density drawing; also chosen when the screen or the drawable is dense
    bool offscreen = false;  ///< render into a memory surface only (screenshots); no window, no audio
    std::string title = "Orchard";
    /// The desktop entry's id, which Wayland desktops match the window to
    /// (for its icon and name in the dock); empty = the program's name.
    std::string appId;
    std::string fontPath;  ///< the CJK face used for every label; empty = found by fontconfig
    /// Picture files (as loadTexture is given them) the first frame draws:
    /// they are decoded while the window opens.
    std::vector<std::string> firstPictures;
    MixFormat mix;  ///< how the sound device mixes
    /// How a GPU renderer keeps the last frame's pixels, so that a frame
    /// redraws only where the picture changed.
    enum class Retain {
        Texture,      ///< in a texture of the window's size, copied to the window whole
        Framebuffer,  ///< the window's framebuffer keeps them (a canvas that preserves its drawing)
        Nothing,      ///< every drawn frame is drawn whole
    };
    Retain retain = Retain::Texture;
};

class SdlBackend : public Backend {
  public:
    /// Opens the window (or off-screen surface); null with a log line on failure.
    static std::unique_ptr<SdlBackend> create(const SdlOptions& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    [[nodiscard]] TexturePtr loadTexture(const std::string& path) override;
    /// In a window the picture decodes when first drawn, and shows from the
    /// first frame it is decoded by; off screen it loads as loadTexture does.
    [[nodiscard]] TexturePtr loadTextureWhenShown(const std::string& path) override;
    /// Frees the pictures of SdlOptions::firstPictures that no load has taken.
    void dropPicturesDecodedAhead();
    [[nodiscard]] TexturePtr placeholderTexture(const std::string& name, Size size) override;
    [[nodiscard]] TexturePtr renderText(std::string_view text, const TextStyle& style) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    [[nodiscard]] bool isMusicPlaying() const override;
    /// Draws the scene letter-boxed, then any overlay. The window shows it at the
    /// next present (runLoop presents once per frame).
    void render(Node* scene) override;

    /// Plays a short sound effect file; it is loaded once and kept.
    void playEffect(const std::string& path);
    /// Loads an effect file into the cache without playing it.
    void preloadEffect(const std::string& path);

    /// Receives the background and foreground hooks when the window is
    /// minimised and restored; null = none.
    void setApplication(Application* app);
    /// Runs the window's loop until quit() or the window closes: events →
    /// touches and keys, Director::mainLoop with the real frame time (at most
    /// 0.25 s), `perFrame`, present, pacing to the director's frame interval.
    /// A minimised window runs no frames.
    void runLoop(const std::function<void()>& perFrame);
    /// Handles every pending event once (runLoop calls it each frame).
    void processEvents();
    /// Shows the frame drawn since the last present (runLoop calls it each
    /// frame); false when none was drawn and the window keeps its picture.
    bool present();
    /// Seconds until the next frame could show something new (0: the next
    /// one may): the soonest timed step, action change or overlay change,
    /// and never more than half a second. An input comes sooner.
    [[nodiscard]] double secondsUntilDue() const;
    /// True while the window is minimised or hidden: no frames should run.
    [[nodiscard]] bool inBackground() const;
    /// Ends runLoop after the current frame.
    void quit();
    [[nodiscard]] bool quitRequested() const;

    /// While off, render() leaves the last frame as it is; the off-screen
    /// renderer skips drawing the frames a screenshot only waits through.
    void setDrawingEnabled(bool on);

    /// Writes the last rendered frame to a PNG at the drawable's pixel size; false on failure.
    [[nodiscard]] bool savePng(const std::string& path);
    /// The drawable's size in pixels (the PNG size).
    [[nodiscard]] Size outputSize() const;

    /// Puts text on the system clipboard; false when there is none.
    bool setClipboard(const std::string& text);
    /// True while the desktop is "shaken": the S key held, or just after the
    /// mouse was shaken quickly left and right.
    [[nodiscard]] bool isShaking() const;
    /// A sound device is open: without one the game plays on silently.
    [[nodiscard]] bool hasAudio() const;
    /// The window opens its sound device after its first frame is on the
    /// screen (music and preloads asked for before then wait for it); `told`
    /// hears whether it opened.
    void whenAudioOpened(std::function<void(bool)> told);
    /// Opens the sound device if the first frame is on the screen and it is
    /// not open yet; every loop (the window's, the page's) calls it each pass.
    void openAudioWhenDue();

    /// Labels drawn from now on take their glyphs from the face in `fontPath`.
    void useFontFile(const std::string& fontPath);

    /// Shows `text` in a rounded dark box over the frame for `seconds`.
    void showNotice(const std::string& text, double seconds = 2.0);

    /// Whether the window draws in high density: asked for, or found dense (see SdlOptions::hidpi).
    [[nodiscard]] bool highDensity() const;
    /// The window's title (the language can change while it is open).
    void setWindowTitle(const std::string& title);
    /// The window's icon in the desktop's task bar and title, from a PNG file.
    void setWindowIcon(const std::string& png);
    /// Brings the window to the front (restored when minimised) at the loop's
    /// next pass; may be called from any thread.
    void bringToFront();
    /// Between the window and the whole screen (F11, Alt+Enter).
    void toggleFullscreen();
    [[nodiscard]] bool isFullscreen() const;

    /// An error told in a system dialog over the window, waiting for OK;
    /// nothing when there is no window or no dialog can be shown.
    void alert(const std::string& title, const std::string& message);
    /// The same before any window is open (nothing when no dialog can be shown).
    static void alertWithoutWindow(const std::string& title, const std::string& message);

  private:
    struct Impl;
    SdlBackend();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng

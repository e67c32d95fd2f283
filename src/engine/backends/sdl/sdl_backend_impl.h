#pragma once
// The SDL backend's state, shared by its source files.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/backends/sdl/decode_ahead.h"
#include "engine/backends/sdl/mouse_shake.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_overlays.h"
#include "engine/backends/sdl/sdl_render_context.h"
#include "engine/backends/sdl/sdl_text.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/backends/sdl/sub_buffer_present.h"
#include "engine/core/geometry.h"

namespace eng {

struct SdlBackend::Impl {
    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* frameSurface = nullptr;  ///< off-screen: the frame's pixels
    std::shared_ptr<int> rendererAlive = std::make_shared<int>(0);
    bool ttfReady = false;
    bool imageReady = false;
    std::unique_ptr<SdlText> text;
    SdlAudio audio;
    bool audioDue = false;  ///< the window opens its sound device once its first frame is on screen
    bool framePresented = false;
    std::function<void(bool)> audioOpened;
    SdlOverlays overlays;
    DecodeAhead decodeAhead;

    Application* app = nullptr;
    bool quit = false;
    bool drawingEnabled = true;
    SdlRenderContext drawing;             ///< kept between frames, so its buffers are allocated once
    bool issued = false;                  ///< a frame was drawn since the last present
    bool presentWhole = false;            ///< since the last present: a frame was drawn whole
    std::vector<SDL_Rect> presentDamage;  ///< else the pixels the frames drawn since then redrew
    bool mustIssue = true;  ///< the next render draws even a picture like the last (first frame, expose)
    Size issuedSize;        ///< the drawable's size at the last drawn frame
    bool background = false;
    bool focusLost = false;  ///< the window lost the input focus and has not been pressed or given it since
    /// Full screen made by sizing the window to its screen (no window manager
    /// to ask); the window's place and size before it, to go back to.
    std::optional<SDL_Rect> ownFullscreenFrom;
    int lastDrawCalls = 0;  ///< what the last drawn frame issued to the renderer
    int lastTextureSwitches = 0;

    // The mouse as the phone's single touch.
    bool touching = false;
    Vec2 touchStart, touchPrevious;

    // The desktop shake.
    MouseShake mouseShake;
    bool shakeKeyDown = false;
    double shakeKeyUntil = -1.0;

    /// Seconds since the backend opened.
    [[nodiscard]] static double now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
    [[nodiscard]] Size outputSize() const;
    [[nodiscard]] bool offscreen() const { return frameSurface != nullptr; }

    /// Draws every blend mode once with each kind of picture the game uses,
    /// unseen, so the driver builds its pipelines before the first glow of a
    /// clear needs them. One pair after each of the first frames on screen, so
    /// no frame waits for more than one build.
    void warmUpRendererStep();
    [[nodiscard]] bool warmUpDone() const;
    int warmUpSteps = 0;
    /// Pictures decoded off the main thread and not drawn yet: after the
    /// first frames they are uploaded one a frame, so that the first draw of
    /// an effect's sheet in play does not wait for its upload.
    std::vector<std::weak_ptr<SdlTexture>> pendingUploads;
    void uploadOnePending();

    bool openWindow();
    void openAudio();
    /// The renderer chosen for this machine (see renderer_choice.h), logged once.
    bool createRenderer();
    /// The window's renderer draws in software into the window's own surface,
    /// which keeps its pixels from one present to the next.
    bool windowSurfaceDrawing = false;
    /// A GL window on X11 that can show part of its back buffer: the back
    /// buffer keeps the frame, and a frame shows just what it redrew.
    std::optional<SubBufferPresent> partialPresent;
    /// Else a GPU renderer draws each frame into this texture, which keeps its
    /// pixels, and then copies it to the window (SdlOptions::Retain::Texture).
    SDL_Texture* retainedFrame = nullptr;
    Size retainedSize;
    bool retainedValid = false;   ///< the texture holds the last frame drawn
    bool lastDrawnLarge = false;  ///< the last frame drawn changed whole or nearly
    /// Where the frame drawn keeps its pixels for the next one: the window's
    /// surface, the memory surface, the retained texture (made or remade at
    /// the output's size) or a framebuffer said to keep them. False: draw whole.
    bool targetKeepsPixels(Size out);
    void toggleFullscreen();
    /// Sizes the window to the phone's shape, as large as the screen's usable area holds.
    void fitToScreen();
    /// The screen's density says high-density drawing.
    [[nodiscard]] bool displayIsDense() const;
    bool openSurface();
    void handle(const SDL_Event& e);
    /// The user event that asks for the window in front (SdlBackend::bringToFront).
    static constexpr Sint32 kBringToFrontEvent = 1;
    void raiseWindow();
    /// A key while a text field the game draws takes the keyboard.
    void textFieldKey(const SDL_KeyboardEvent& key);
    /// The game's text field starts or stops taking text.
    void textInputChanged(bool on, Rect field);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void handleWindowEvent(const SDL_WindowEvent& w);
    void mouseTouch(int phase, int x, int y);  ///< phase: 0 begin, 1 move, 2 end
    void cancelTouch();
    void enterBackground();
    void enterForeground();
};

}  // namespace eng

// The window's loop: SDL events become the phone's touches, Back and Menu
// keys, shakes and lifecycle changes; then one director frame per loop.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/backends/sdl/frame_clock.h"
#include "engine/backends/sdl/sdl_backend_impl.h"
#include "engine/backends/sdl/sdl_presentation.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/frame_stats.h"
#include "engine/core/redraw.h"
#include "engine/core/text_input.h"

namespace eng {

namespace {

constexpr Uint32 kBackgroundWaitMs = 100;
constexpr double kShakeKeyPulse = 0.3;
/// Even with nothing due the loop looks round now and then (a held shake key ends by time).
constexpr double kLongestSleepSeconds = 0.5;

enum TouchPhase { kBegin = 0, kMove = 1, kEnd = 2 };

}  // namespace

void SdlBackend::Impl::mouseTouch(int phase, int x, int y) {
    // Mouse positions are in window units; the drawable may have more pixels (high density).
    float sx = 1, sy = 1;
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        Size out = outputSize();
        if (ww > 0 && wh > 0) {
            sx = out.width / static_cast<float>(ww);
            sy = out.height / static_cast<float>(wh);
        }
    }
    Presentation p = currentPresentation(outputSize());
    Vec2 at = outputToWindow(p, {static_cast<float>(x) * sx, static_cast<float>(y) * sy});

    Touch t;
    t.id = 0;
    t.location = at;
    TouchDispatcher& touches = Director::get().touches();
    if (phase == kBegin) {
        touching = true;
        touchStart = touchPrevious = at;
        t.startLocation = t.previousLocation = at;
        touches.touchBegan(t);
        return;
    }
    if (!touching) return;
    t.startLocation = touchStart;
    t.previousLocation = touchPrevious;
    touchPrevious = at;
    if (phase == kMove) {
        touches.touchMoved(t);
    } else {
        touching = false;
        touches.touchEnded(t);
    }
}

void SdlBackend::Impl::cancelTouch() {
    if (!touching) return;
    touching = false;
    Touch t;
    t.location = t.previousLocation = touchPrevious;
    t.startLocation = touchStart;
    Director::get().touches().touchCancelled(t);
}

void SdlBackend::Impl::enterBackground() {
    if (background) return;
    background = true;
    cancelTouch();
    if (app) app->applicationDidEnterBackground();
}

void SdlBackend::Impl::enterForeground() {
    if (!background) return;
    background = false;
    mustIssue = true;
    redraw::request();
    if (app) app->applicationWillEnterForeground();
}

void SdlBackend::Impl::handleWindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases outside the window never arrive: let go of the touch and the shake key.
            cancelTouch();
            shakeKeyDown = false;
            focusLost = true;
            if (app) app->applicationFocusChanged(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost = false;
            if (app) app->applicationFocusChanged(true);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Every drawn frame fits the surface to the window anew; a frame is owed now.
            mustIssue = true;
            redraw::request();
            break;
        default:
            break;
    }
}

void SdlBackend::Impl::raiseWindow() {
    if (!window) return;
    if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0) {
        SDL_ShowWindow(window);
        SDL_RestoreWindow(window);
    }
    SDL_RaiseWindow(window);
}

void SdlBackend::Impl::textFieldKey(const SDL_KeyboardEvent& key) {
    TextInputReceiver* field = TextInput::shared().receiver();
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
        if (!key.repeat) field->textConfirmed();
    } else if (code == SDLK_ESCAPE) {
        if (!key.repeat) field->textCancelled();
    } else if (code == SDLK_BACKSPACE) {
        field->textErased();
    } else if (code == SDLK_v && (key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        char* pasted = SDL_GetClipboardText();
        field->textInserted(pasted);
        SDL_free(pasted);
    }
}

void SdlBackend::Impl::textInputChanged(bool on, Rect field) {
    if (!on) {
        SDL_StopTextInput();
        return;
    }
    // The IME shows its candidates by the field: its box in window units, top-left origin.
    const Presentation p = currentPresentation(outputSize());
    const Vec2 a = p.windowToOutput.apply(field.origin);
    const Vec2 b = p.windowToOutput.apply({field.maxX(), field.maxY()});
    float unitsPerPixel = 1;
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const Size out = outputSize();
        if (out.width > 0 && ww > 0) unitsPerPixel = static_cast<float>(ww) / out.width;
    }
    SDL_Rect ime{static_cast<int>(std::min(a.x, b.x) * unitsPerPixel),
                 static_cast<int>(std::min(a.y, b.y) * unitsPerPixel),
                 static_cast<int>(std::abs(b.x - a.x) * unitsPerPixel),
                 static_cast<int>(std::abs(b.y - a.y) * unitsPerPixel)};
    SDL_SetTextInputRect(&ime);
    SDL_StartTextInput();
}

void SdlBackend::Impl::handleKeyDown(const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    if (TextInput::shared().active()) {
        textFieldKey(key);
        return;
    }
    if (code == SDLK_s) {
        if (!shakeKeyDown) shakeKeyUntil = now() + kShakeKeyPulse;  // a quick tap still reads as a shake
        shakeKeyDown = true;
        return;
    }
    if (key.repeat) return;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
        toggleFullscreen();
    } else if (ctrl && code == SDLK_q) {
        quit = true;
    } else if (code == SDLK_p || code == SDLK_PAUSE) {
        if (app) app->applicationPauseRequested();
    } else if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE) {
        Director::get().keys().navigateBack();
    } else if (code == SDLK_AC_BACK) {
        Director::get().keys().back();  // a phone's own Back key, as SDL reports it there
    } else if (code == SDLK_F1 || code == SDLK_MENU) {
        Director::get().keys().menu();
    }
}

void SdlBackend::Impl::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press in the window is the player back at it, focus or not: without a window
            // manager a click gives no focus, and the clock would stay stopped after 继续游戏.
            if (focusLost) {
                focusLost = false;
                if (app) app->applicationFocusChanged(true);
            }
            if (e.button.button == SDL_BUTTON_LEFT) mouseTouch(kBegin, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            mouseShake.addMotion(now(), static_cast<float>(e.motion.xrel));
            if (touching) mouseTouch(kMove, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) mouseTouch(kEnd, e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN:
            handleKeyDown(e.key);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_s) shakeKeyDown = false;
            break;
        case SDL_TEXTINPUT:
            if (TextInputReceiver* field = TextInput::shared().receiver()) field->textInserted(e.text.text);
            break;
        case SDL_USEREVENT:
            if (e.user.code == kBringToFrontEvent) raiseWindow();
            break;
        case SDL_TEXTEDITING:
            if (TextInputReceiver* field = TextInput::shared().receiver()) field->textComposing(e.edit.text);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The retained frame's texture lost its pixels: the next frame is drawn whole.
            mustIssue = true;
            redraw::request();
            break;
        default:
            break;
    }
}

void SdlBackend::setApplication(Application* app) {
    impl_->app = app;
}

void SdlBackend::processEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->handle(e);
    // The caret's blink and a notice's fade change the picture with time alone.
    if (impl_->overlays.needsDrawing(Impl::now())) redraw::request();
}

bool SdlBackend::present() {
    Impl& im = *impl_;
    // A frame that drew nothing changed nothing: the window keeps showing the last one.
    if (!im.window || !im.issued) return false;
    im.issued = false;
    if (im.windowSurfaceDrawing && !im.presentWhole) {
        // The window's framebuffer holds the frame: only the pixels redrawn go to the screen.
        SDL_RenderFlush(im.renderer);
        SDL_UpdateWindowSurfaceRects(im.window, im.presentDamage.data(),
                                     static_cast<int>(im.presentDamage.size()));
    } else if (im.partialPresent) {
        const Size out = im.outputSize();
        im.partialPresent->show(im.presentWhole ? nullptr : &im.presentDamage, static_cast<int>(out.width),
                                static_cast<int>(out.height));
    } else {
        SDL_RenderPresent(im.renderer);
    }
    im.presentWhole = false;
    im.presentDamage.clear();
    im.framePresented = true;
    // Off the start-up path: the first frame is already on screen.
    if (!im.warmUpDone()) {
        im.warmUpRendererStep();
    } else if (!im.pendingUploads.empty() && !Director::get().isInTransition()) {
        // Not during a cross-fade, whose frames draw two screens already.
        im.uploadOnePending();
    }
    return true;
}

double SdlBackend::secondsUntilDue() const {
    return std::min({Director::get().secondsUntilDue(), impl_->overlays.secondsUntilChange(Impl::now()),
                     kLongestSleepSeconds});
}

bool SdlBackend::inBackground() const {
    return impl_->background;
}

void SdlBackend::quit() {
    impl_->quit = true;
}

bool SdlBackend::quitRequested() const {
    return impl_->quit;
}

void SdlBackend::runLoop(const std::function<void()>& perFrame) {
    Impl& im = *impl_;
    Director& director = Director::get();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto secondsSince = [ticksPerSecond](Uint64 start) {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
    };
    std::optional<FrameStats> stats;
    if (FrameStats::wanted()) stats.emplace();
    Uint64 last = SDL_GetPerformanceCounter();
    double planned = director.animationInterval();  // how long the loop meant to be away
    while (!im.quit) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        processEvents();
        if (im.quit) break;
        if (im.background) {
            // No frames while minimised; the clock restarts on return instead of jumping.
            SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // In a pass of its own once the first frame is on the screen.
        openAudioWhenDue();
        const double elapsed = static_cast<double>(frameStart - last) / ticksPerSecond;
        last = frameStart;
        director.mainLoop(static_cast<float>(frameSeconds(elapsed, planned)));
        if (perFrame) perFrame();
        const bool drawn = director.lastFrameDrawn() && im.issued;
        present();
        if (stats) {
            stats->addFrame(secondsSince(frameStart), drawn);
            if (drawn) {
                stats->addDrawCalls(im.lastDrawCalls, im.lastTextureSwitches);
                stats->firstFramePresented();
            }
        }

        // Sleep until the next frame could show something new: the frame rate
        // while anything changes every frame, else exactly until the next timed
        // step, action change or overlay change, or an input, whichever comes
        // first (a step or call-back is never put off to a later frame).
        const double spent = secondsSince(frameStart);
        const double due = secondsUntilDue();
        planned = due > 0.0 ? due : director.animationInterval();
        const double wait = planned - spent;
        if (wait > 0.0005) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000.0)));
    }
    if (stats) std::fprintf(stderr, "%s\n", stats->json().c_str());
}

}  // namespace eng

#include "engine/backends/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <string>
#include <system_error>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/desktop_scale.h"
#include "engine/backends/sdl/frame_damage.h"
#include "engine/backends/sdl/placeholder_art.h"
#include "engine/backends/sdl/renderer_choice.h"
#include "engine/backends/sdl/sdl_backend_impl.h"
#include "engine/backends/sdl/sdl_presentation.h"
#include "engine/backends/sdl/sdl_render_context.h"
#include "engine/backends/sdl/sdl_texture.h"
#include "engine/backends/sdl/system_font.h"
#include "engine/backends/sdl/window_fit.h"
#include "engine/backends/sdl/window_manager.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/output_file.h"
#include "engine/core/redraw.h"
#include "engine/core/text_input.h"
#include "engine/core/wake.h"

namespace eng {

namespace {

constexpr float kPhoneAspect = 1136.0f / 640.0f;
constexpr Size kMinimumWindow{160, 240};

}  // namespace

bool SdlBackend::Impl::openWindow() {
    Impl& im = *this;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logf("sdl: no video: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a player
    // would face a window that is not there. Only an explicit choice gets them.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        logf("sdl: no display found (only the \"%s\" video driver works)", driver);
        return false;
    }
    // A click that focuses the window is also a touch, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (im.options.windowWidth <= 0 || im.options.windowHeight <= 0) fitToScreen();
    if (!im.options.hidpi) im.options.hidpi = displayIsDense();
    // The drawable may have more pixels than the window has units (a scaled desktop): then it is dense too.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    im.window =
        SDL_CreateWindow(im.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, im.options.windowWidth), std::max(1, im.options.windowHeight), flags);
    if (!im.window) {
        logf("sdl: cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(im.window, static_cast<int>(kMinimumWindow.width),
                             static_cast<int>(kMinimumWindow.height));
    if (!im.createRenderer()) return false;
    if (!im.options.hidpi) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(im.window, &ww, &wh);
        const Size drawable = outputSize();
        if (isDenseDrawable(static_cast<float>(ww), drawable.width)) {
            logf("sdl: the drawable has %.0f pixels across a window of %d: high density", drawable.width, ww);
            im.options.hidpi = true;
        }
    }
    // Text input stays off until the name panel's field asks for it, so the IME takes no keys.
    SDL_StopTextInput();
    // Opening the sound device can take long where a sound server answers
    // slowly: it waits until the first frame is on screen.
    im.audioDue = true;
    return true;
}

bool SdlBackend::Impl::createRenderer() {
    const char* asked = SDL_getenv("ORCHARD_RENDERER");
    const char* sdlDriver = SDL_getenv("SDL_RENDER_DRIVER");
    const GpuNode node = probeGpuNode();
    RendererChoice choice = chooseRenderer(node, asked ? asked : "", sdlDriver ? sdlDriver : "");
    const auto gpu = [this, node] {
        const char* threads = SDL_getenv("LP_NUM_THREADS");
        if (const std::optional<int> n =
                processorGlThreads(node, SDL_GetCPUCount(), threads ? threads : "")) {
            SDL_setenv("LP_NUM_THREADS", std::to_string(*n).c_str(), 0);
            logf("sdl: no GPU to reach: the GL driver draws with %d threads", *n);
        }
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    };
    const auto software = [this] {
        // Drawn straight into the window's own framebuffer: without this SDL
        // would stream the picture through a GL texture and load GL after all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    };
    // Either falls back on the other: a window that draws somehow beats none.
    if (choice.kind == RendererKind::Gpu) {
        renderer = gpu();
        if (!renderer) {
            choice.reason += std::string("; no GPU renderer: ") + SDL_GetError();
            renderer = software();
        }
    } else {
        renderer = software();
        if (!renderer) {
            // A video driver without a framebuffer of its own (Wayland) draws only through GL.
            choice.reason += std::string("; no software renderer: ") + SDL_GetError();
            renderer = gpu();
        }
    }
    if (!renderer) {
        logf("sdl: cannot create a renderer (%s): %s", choice.reason.c_str(), SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    windowSurfaceDrawing = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    logf("sdl: drawing with the %s renderer (%s)", info.name ? info.name : "unnamed", choice.reason.c_str());
    if (!windowSurfaceDrawing && options.retain == SdlOptions::Retain::Texture) {
        partialPresent = SubBufferPresent::find(window, renderer);
        if (partialPresent)
            logLine("sdl: a frame shows just the rectangles it redrew (GLX_MESA_copy_sub_buffer)");
    }
    return true;
}

void SdlBackend::Impl::warmUpRendererStep() {
    static constexpr SDL_BlendMode kModes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    // Pictures with and without an alpha channel, as the PNG files give them, and solid quads.
    static constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, 0};
    const int step = warmUpSteps++;
    const SDL_BlendMode mode = kModes[step / 3];
    const Uint32 format = kFormats[step % 3];
    SDL_Texture* texture = nullptr;
    if (format != 0) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, SDL_BITSPERPIXEL(format), format);
        if (picture) texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, mode);
    }
    const SDL_Rect corner{0, 0, 1, 1};
    SDL_RenderSetClipRect(renderer, &corner);
    const SDL_Vertex quad[4] = {{{0, 0}, {255, 255, 255, 128}, {0, 0}},
                                {{1, 0}, {255, 255, 255, 128}, {1, 0}},
                                {{1, 1}, {255, 255, 255, 128}, {1, 1}},
                                {{0, 1}, {255, 255, 255, 128}, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
    // Reading the pixel back waits until the driver has really drawn it.
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (texture) SDL_DestroyTexture(texture);
    redraw::request();  // the corner drawn into is painted over by the next frame
}

void SdlBackend::Impl::uploadOnePending() {
    std::erase_if(pendingUploads, [](const std::weak_ptr<SdlTexture>& t) {
        const std::shared_ptr<SdlTexture> texture = t.lock();
        return texture == nullptr || !texture->isDecoding();
    });
    for (const auto& t : pendingUploads) {
        const std::shared_ptr<SdlTexture> texture = t.lock();
        if (texture && texture->readyToUpload()) {
            (void)texture->handle();
            return;
        }
    }
}

bool SdlBackend::Impl::warmUpDone() const {
    // Software drawing builds no pipelines; its warm-up would leave a pixel behind a frame drawn only in
    // part.
    return windowSurfaceDrawing || warmUpSteps >= 9;
}

void SdlBackend::Impl::fitToScreen() {
    SDL_Rect usable{};
    const int display = 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        logf("sdl: the screen's size is unknown (%s); the window opens at 540x960", SDL_GetError());
        options.windowWidth = 540;
        options.windowHeight = 960;
        return;
    }
    const Size fit = fitWindowToScreen({static_cast<float>(usable.w), static_cast<float>(usable.h)},
                                       kPhoneAspect, kMinimumWindow);
    options.windowWidth = static_cast<int>(fit.width);
    options.windowHeight = static_cast<int>(fit.height);
}

bool SdlBackend::Impl::displayIsDense() const {
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && isDenseScreen(dpi)) {
        logf("sdl: the screen has %.0f dots per inch: high density", dpi);
        return true;
    }
    // SDL cannot read the DPI of many X11 screens (or reads the unscaled 96):
    // the desktop's own scale settings tell, as they tell its other programs.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return false;
    const DesktopScale scale =
        desktopScaleOf([](const char* name) -> const char* { return SDL_getenv(name); }, xResources());
    if (!isDenseDrawable(1.0f, scale.factor())) return false;
    logf("sdl: the desktop scales its programs by %.2g (%s): high density",
         static_cast<double>(scale.factor()), scale.source().c_str());
    return true;
}

bool SdlBackend::Impl::openSurface() {
    Impl& im = *this;
    int w = std::max(1, im.options.windowWidth), h = std::max(1, im.options.windowHeight);
    im.frameSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!im.frameSurface) {
        logf("sdl: cannot make a %dx%d frame: %s", w, h, SDL_GetError());
        return false;
    }
    im.renderer = SDL_CreateSoftwareRenderer(im.frameSurface);
    if (!im.renderer) {
        logf("sdl: cannot create the off-screen renderer: %s", SDL_GetError());
        return false;
    }
    return true;
}

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}

namespace {

/// Ends the loop's sleep from any thread: SDL's event queue is thread-safe.
void pushUserEvent(Sint32 code) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    SDL_PushEvent(&e);
}

void pushWakeEvent() {
    pushUserEvent(0);
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlOptions& options) {
    // Read when the video driver starts; a value the player set is kept.
    if (!options.appId.empty()) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        logf("sdl: cannot start SDL: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    Impl& im = *backend->impl_;
    im.options = options;
    im.decodeAhead.start(options.firstPictures);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Looking the face up reads every fontconfig file: done beside the window's opening.
    std::future<std::string> fontLookup;
#ifndef __EMSCRIPTEN__  // the browser build has no threads
    if (options.fontPath.empty()) {
        try {
            fontLookup =
                std::async(std::launch::async, [] { return findFontFile(kDefaultFontFamily, "zh-cn"); });
        } catch (const std::system_error&) {
            // No thread to be had: looked up when the text is made.
        }
    }
#endif
    bool opened = options.offscreen ? im.openSurface() : im.openWindow();
    if (!opened) return nullptr;
    im.imageReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!im.imageReady) logf("sdl: no PNG support: %s", IMG_GetError());
    im.ttfReady = TTF_Init() == 0;
    if (!im.ttfReady) logf("sdl: no text rendering: %s", TTF_GetError());
    // Without SDL_ttf it measures by rule.
    im.text = fontLookup.valid() ? std::make_unique<SdlText>(std::move(fontLookup))
                                 : std::make_unique<SdlText>(options.fontPath);
    SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
    SDL_RenderClear(im.renderer);
    wake::waker.store(pushWakeEvent);
    Impl* impl = backend->impl_.get();
    TextInput::shared().setBackendHook([impl](bool on, Rect field) { impl->textInputChanged(on, field); });
    return backend;
}

SdlBackend::~SdlBackend() {
    wake::waker.store(nullptr);
    TextInput::shared().setBackendHook(nullptr);
    Impl& im = *impl_;
    im.overlays.releaseTextures();
    im.drawing.releasePictures();
    im.text.reset();
    im.audio.close();
    im.rendererAlive.reset();  // textures still held by caches must not free their handles now
    if (im.retainedFrame) SDL_DestroyTexture(im.retainedFrame);
    if (im.renderer) SDL_DestroyRenderer(im.renderer);
    if (im.frameSurface) SDL_FreeSurface(im.frameSurface);
    if (im.window) SDL_DestroyWindow(im.window);
    if (im.ttfReady) TTF_Quit();
    if (im.imageReady) IMG_Quit();
    SDL_Quit();
}

bool SdlBackend::Impl::targetKeepsPixels(Size out) {
    if (windowSurfaceDrawing || offscreen() || partialPresent) return true;
    if (options.retain == SdlOptions::Retain::Framebuffer) return true;
    if (options.retain != SdlOptions::Retain::Texture || !renderer) return false;
    if (retainedFrame != nullptr && out == retainedSize) return true;
    if (retainedFrame != nullptr) SDL_DestroyTexture(retainedFrame);
    retainedSize = out;
    retainedFrame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      std::max(1, static_cast<int>(out.width)),
                                      std::max(1, static_cast<int>(out.height)));
    if (retainedFrame == nullptr) {
        // Drawn whole from now on: no worse than before the texture was tried.
        logf("sdl: no texture to keep the frame in (%s); every frame is drawn whole", SDL_GetError());
        options.retain = SdlOptions::Retain::Nothing;
        return false;
    }
    SDL_SetTextureBlendMode(retainedFrame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(retainedFrame, SDL_ScaleModeNearest);
    mustIssue = true;  // a new texture holds nothing yet
    retainedValid = false;
    return true;
}

Size SdlBackend::Impl::outputSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

Size SdlBackend::outputSize() const {
    return impl_->outputSize();
}

TexturePtr SdlBackend::loadTexture(const std::string& path) {
    // A PNG's size is in its header: the screen is built at once while the
    // pictures decode side by side on other threads, each uploaded when first drawn.
#ifndef __EMSCRIPTEN__  // the browser build has no threads
    if (int w = 0, h = 0; readPngSize(path, w, h)) {
        try {
            std::future<SDL_Surface*> decoding = impl_->decodeAhead.take(path);
            if (!decoding.valid()) decoding = decodeOnThread(path);
            auto texture =
                std::make_shared<SdlTexture>(path, Size{static_cast<float>(w), static_cast<float>(h)},
                                             std::move(decoding), impl_->renderer, impl_->rendererAlive);
            impl_->pendingUploads.push_back(texture);
            return texture;
        } catch (const std::system_error&) {
            // No thread to be had: decoded here and now.
        }
    }
#endif
    SDL_Surface* surface = decodePicture(path);
    if (!surface) {
        logf("sdl: cannot read the picture %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    auto tex = textureFromSurface(impl_->renderer, surface, path, false, impl_->rendererAlive);
    SDL_FreeSurface(surface);
    return tex;
}

TexturePtr SdlBackend::loadTextureWhenShown(const std::string& path) {
#ifndef __EMSCRIPTEN__  // the browser build has no threads
    Impl& im = *impl_;
    // A screenshot draws one frame: everything in it must be there at once.
    if (int w = 0, h = 0; !im.offscreen() && !im.decodeAhead.started(path) && readPngSize(path, w, h)) {
        auto start = [path] {
            try {
                return decodeOnThread(path);
            } catch (const std::system_error&) {
                // No thread to be had: decoded when it is handed to the renderer.
                return std::async(std::launch::deferred, [path] { return decodePicture(path); });
            }
        };
        auto texture = std::make_shared<SdlTexture>(path, Size{static_cast<float>(w), static_cast<float>(h)},
                                                    std::move(start), im.renderer, im.rendererAlive);
        im.pendingUploads.push_back(texture);
        return texture;
    }
#endif
    return loadTexture(path);
}

void SdlBackend::dropPicturesDecodedAhead() {
    impl_->decodeAhead.dropUntaken();
}

TexturePtr SdlBackend::placeholderTexture(const std::string& name, Size size) {
    SDL_Surface* surface = makePlaceholderSurface(name, size, *impl_->text);
    if (!surface) return std::make_shared<SdlTexture>(name, size, true, nullptr, impl_->rendererAlive);
    auto tex = textureFromSurface(impl_->renderer, surface, name, true, impl_->rendererAlive);
    SDL_FreeSurface(surface);
    if (!tex) return std::make_shared<SdlTexture>(name, size, true, nullptr, impl_->rendererAlive);
    return tex;
}

TexturePtr SdlBackend::renderText(std::string_view text, const TextStyle& style) {
    RenderedText out = impl_->text->render(text, style.size, style.box, style.hAlign, style.vAlign);
    std::string label(text);
    if (out.surface) {
        // The label's size is the box even where the surface rounds it up to whole pixels.
        auto tex =
            textureFromSurface(impl_->renderer, out.surface, label, false, impl_->rendererAlive, out.size);
        SDL_FreeSurface(out.surface);
        if (tex) return tex;
    }
    return std::make_shared<SdlTexture>(label, out.size, false, nullptr, impl_->rendererAlive);
}

void SdlBackend::playMusic(const std::string& path, bool loop) {
    impl_->audio.playMusic(path, loop);
}
void SdlBackend::stopMusic() {
    impl_->audio.stopMusic();
}
void SdlBackend::pauseMusic() {
    impl_->audio.pauseMusic();
}
void SdlBackend::resumeMusic() {
    impl_->audio.resumeMusic();
}
bool SdlBackend::isMusicPlaying() const {
    return impl_->audio.isMusicPlaying();
}
void SdlBackend::playEffect(const std::string& path) {
    impl_->audio.playEffect(path);
}
void SdlBackend::preloadEffect(const std::string& path) {
    impl_->audio.preloadEffect(path);
}

void SdlBackend::setDrawingEnabled(bool on) {
    impl_->drawingEnabled = on;
    impl_->mustIssue = on;
    if (on) redraw::request();  // the frames skipped meanwhile left the picture behind
}

void SdlBackend::render(Node* scene) {
    Impl& im = *impl_;
    if (!im.drawingEnabled) return;
    const Size out = im.outputSize();
    const Presentation p = currentPresentation(out);
    Director::get().setWindowToOutput(p.windowToOutput);
    im.drawing.begin(im.renderer, p.windowToOutput, p.designArea, im.frameSurface);
    im.drawing.setShownFrameOverlaid(im.overlays.shown(Impl::now()));
    if (scene) scene->visit(im.drawing, Affine{}, 1.0f);
    const double now = Impl::now();
    const bool keepsPixels = im.targetKeepsPixels(out);
    const bool asBefore = !im.mustIssue && out == im.issuedSize;
    const bool overlaysChanged = im.overlays.changedSinceDrawn(now);
    // Nothing moved by a whole pixel: the window keeps showing the picture it has.
    if (asBefore && !im.offscreen() && !overlaysChanged && im.drawing.sameAsLastIssued()) return;
    // A target that keeps its pixels is drawn only where the picture changed,
    // the overlays' own changes (a notice fading) included; a prompt, or a
    // notice new or changed, has the whole frame drawn again under it.
    std::optional<std::vector<SDL_Rect>> damage;
    if (asBefore && keepsPixels) {
        if (const std::optional<SDL_Rect> over = im.overlays.damage(now)) {
            damage = im.drawing.damage();
            SDL_Rect shown{};
            if (damage && SDL_IntersectRect(&*over, &p.designArea, &shown) == SDL_TRUE)
                addDamage(*damage, shown);
        }
    }
    if (damage && damage->empty()) return;
    // A GPU window's frame goes into its retained texture and is copied to the
    // window; while frame after frame changes whole, or nearly (a drag of the
    // map), they are drawn straight to the window instead, the copy saved, and
    // the texture is drawn whole again once a frame changes only in part.
    bool intoRetained = false;
    if (im.retainedFrame != nullptr && !im.windowSurfaceDrawing && !im.offscreen() &&
        im.options.retain == SdlOptions::Retain::Texture) {
        long long changed = 0;
        if (damage)
            for (const SDL_Rect& r : *damage) changed += static_cast<long long>(r.w) * r.h;
        const auto whole = static_cast<long long>(out.width) * static_cast<long long>(out.height);
        const bool inPart = damage && changed * 2 <= whole;
        intoRetained = inPart || !im.lastDrawnLarge;
        if (!inPart || !im.retainedValid) damage.reset();
        im.lastDrawnLarge = !inPart;
        im.retainedValid = intoRetained;
    }
    im.mustIssue = false;
    im.issuedSize = out;
    im.issued = true;
    if (damage) {
        for (const SDL_Rect& r : *damage) addDamage(im.presentDamage, r);
    } else {
        im.presentWhole = true;
    }
    // Over each rectangle as soon as it is drawn: one drawn again later then
    // has the overlays blended over it once, not twice.
    if (intoRetained) SDL_SetRenderTarget(im.renderer, im.retainedFrame);
    im.drawing.finish(damage ? &*damage : nullptr, [&](const SDL_Rect* clip) {
        im.overlays.draw(im.renderer, *im.text, p.designArea, now, clip);
    });
    if (intoRetained) {
        SDL_SetRenderTarget(im.renderer, nullptr);
        SDL_RenderCopy(im.renderer, im.retainedFrame, nullptr, nullptr);
    }
    im.lastDrawCalls = im.drawing.drawCalls();
    im.lastTextureSwitches = im.drawing.textureSwitches();
    SDL_RenderFlush(im.renderer);
}

bool SdlBackend::savePng(const std::string& path) {
    Impl& im = *impl_;
    SDL_RenderFlush(im.renderer);
    const auto writeTo = [&path](SDL_Surface* surface) {
        std::string sdlError;
        const std::string why = replaceFile(path, [&](std::FILE* file) {
            SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
            const bool written = out != nullptr && IMG_SavePNG_RW(surface, out, 0) == 0;
            if (!written) sdlError = IMG_GetError();
            if (out != nullptr) SDL_RWclose(out);
            return written;
        });
        if (why.empty()) return true;
        logLine(sdlError.empty() ? why : sdlError);
        return false;
    };
    if (im.frameSurface) return writeTo(im.frameSurface);
    Size out = im.outputSize();
    int w = static_cast<int>(out.width), h = static_cast<int>(out.height);
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGB888);
    if (!shot) return false;
    bool ok =
        SDL_RenderReadPixels(im.renderer, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0;
    if (!ok) logf("sdl: cannot read the frame for %s: %s", path.c_str(), SDL_GetError());
    ok = ok && writeTo(shot);
    SDL_FreeSurface(shot);
    return ok;
}

bool SdlBackend::setClipboard(const std::string& text) {
    if (!impl_->window) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlBackend::hasAudio() const {
    return impl_->audio.isOpen();
}

void SdlBackend::whenAudioOpened(std::function<void(bool)> told) {
    impl_->audioOpened = std::move(told);
}

void SdlBackend::openAudioWhenDue() {
    if (impl_->audioDue && impl_->framePresented) impl_->openAudio();
}

void SdlBackend::Impl::openAudio() {
    audioDue = false;
    const bool opened = audio.open(options.mix);
    if (audioOpened) audioOpened(opened);
}

bool SdlBackend::isShaking() const {
    const Impl& im = *impl_;
    double now = Impl::now();
    return im.shakeKeyDown || now < im.shakeKeyUntil || im.mouseShake.isActive(now);
}

void SdlBackend::useFontFile(const std::string& fontPath) {
    impl_->text->useFace(fontPath);
}

void SdlBackend::showNotice(const std::string& text, double seconds) {
    impl_->overlays.showNotice(text, Impl::now() + seconds);
}

bool SdlBackend::highDensity() const {
    return impl_->options.hidpi;
}

void SdlBackend::setWindowIcon(const std::string& png) {
    Impl& im = *impl_;
    if (!im.window) return;
    // Decoded ahead with the first pictures where it was among them.
    std::future<SDL_Surface*> decoded = im.decodeAhead.take(png);
    SDL_Surface* icon = decoded.valid() ? decoded.get() : decodePicture(png);
    if (!icon) {
        logf("sdl: no window icon: %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(im.window, icon);
    SDL_FreeSurface(icon);
}

void SdlBackend::Impl::toggleFullscreen() {
    if (!window) return;
    if (ownFullscreenFrom) {
        const SDL_Rect from = *ownFullscreenFrom;
        ownFullscreenFrom.reset();
        SDL_SetWindowSize(window, from.w, from.h);
        SDL_SetWindowPosition(window, from.x, from.y);
        logLine("sdl: back to a window");
        return;
    }
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!full && driver != nullptr && SDL_strcmp(driver, "x11") == 0 && x11WindowManagerRuns() == false) {
        // Nobody would answer SDL's request: the window itself covers its screen.
        SDL_Rect screen{};
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) {
            logf("sdl: cannot change to full screen: %s", SDL_GetError());
            return;
        }
        SDL_Rect from{};
        SDL_GetWindowPosition(window, &from.x, &from.y);
        SDL_GetWindowSize(window, &from.w, &from.h);
        ownFullscreenFrom = from;
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        SDL_RaiseWindow(window);
        logf("sdl: full screen by sizing the window to its screen (%dx%d): no window manager runs", screen.w,
             screen.h);
        return;
    }
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        logf("sdl: cannot change to %s: %s", full ? "a window" : "full screen", SDL_GetError());
}

void SdlBackend::bringToFront() {
    pushUserEvent(Impl::kBringToFrontEvent);
}

void SdlBackend::toggleFullscreen() {
    impl_->toggleFullscreen();
}

bool SdlBackend::isFullscreen() const {
    return impl_->window && (impl_->ownFullscreenFrom ||
                             (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void SdlBackend::setWindowTitle(const std::string& title) {
    impl_->options.title = title;
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

void SdlBackend::alert(const std::string& title, const std::string& message) {
    Impl& im = *impl_;
    if (!im.window) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), im.window) != 0)
        logf("sdl: cannot show a dialog: %s", SDL_GetError());
}

void SdlBackend::alertWithoutWindow(const std::string& title, const std::string& message) {
    // Needs no subsystem: SDL opens what the dialog needs and closes it again.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
        logf("sdl: cannot show a dialog: %s", SDL_GetError());
}

}  // namespace eng

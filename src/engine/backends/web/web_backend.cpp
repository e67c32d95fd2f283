#include "engine/backends/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_presentation.h"
#include "engine/backends/web/web_page.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"

namespace eng {

namespace {

constexpr double kMaxFrameSeconds = 0.25;  // a hidden tab's pause is not a time jump
constexpr double kShakePulseSeconds = 0.3;
// The game reads the accelerometer every play step; the button shows while it does.
constexpr double kMotionReadWindowSeconds = 1.0;
constexpr std::size_t kFrameTimesKept = 1200;
// A page at rest lets go of the browser's animation frames until its next
// change is due: only a wait longer than this is worth it.
constexpr double kShortestSleepSeconds = 0.05;
// The first frames open the sound and warm the renderer up, one step each.
constexpr int kFramesBeforeSleeping = 12;

// How the canvas keeps the last frame's pixels, so that a frame redraws only
// where the picture changed: the canvas preserves its drawing ("canvas", the
// default), or the frame is drawn into a texture copied to the canvas whole
// ("texture"), or every frame is drawn whole ("none"); the page's ?retain=
// picks one for measuring. Measured in headless Chromium, the texture is the
// dearest: setting a render target waits for the GPU process each frame.
// A preserved drawing is asked of the WebGL context before SDL opens it.
// clang-format off
EM_JS(int, orchard_retain_choice, (), {
    var asked = new URLSearchParams(location.search).get("retain");
    if (asked === "texture") return 1;
    if (asked === "none") return 2;
    var canvas = Module.canvas;
    if (!canvas) return 2;
    var open = canvas.getContext.bind(canvas);
    canvas.getContext = function (kind, attributes) {
        var kept = Object.assign({}, attributes || {});
        if (kind === "webgl" || kind === "webgl2" || kind === "experimental-webgl") kept.preserveDrawingBuffer = true;
        return open(kind, kept);
    };
    return 0;
});
// clang-format on

// An input wakes a page that let go of its animation frames: the game reads
// it in the next frame, as it would have had the frames gone on.
// clang-format off
EM_JS(void, orchard_wake_on_input, (), {
    var wake = function () { Module._orchard_web_wake(); };
    ["pointerdown", "pointermove", "pointerup", "touchstart", "touchmove", "touchend", "mousedown",
     "mousemove", "mouseup", "wheel", "keydown", "keyup", "resize", "focus", "blur", "visibilitychange"]
        .forEach(function (type) { window.addEventListener(type, wake, true); });
});
// clang-format on

SdlOptions::Retain retainChoice() {
    switch (orchard_retain_choice()) {
        case 1:
            return SdlOptions::Retain::Texture;
        case 2:
            return SdlOptions::Retain::Nothing;
        default:
            return SdlOptions::Retain::Framebuffer;
    }
}

WebBackend*& instance() {
    static WebBackend* current = nullptr;
    return current;
}

double seconds() {
    return emscripten_get_now() / 1000.0;
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* self) {
    // Browsers without a sensor send events with no acceleration at all.
    if ((e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY) != 0)
        static_cast<WebBackend*>(self)->pageMotion(static_cast<float>(e->accelerationIncludingGravityX));
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend() = default;

WebBackend* WebBackend::current() {
    return instance();
}

std::unique_ptr<WebBackend> WebBackend::create(const WebOptions& options) {
    // Keys go to the game only while the canvas has the focus, so typing in
    // the page's text dialog never reaches it.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    Size css = web::canvasCssSize();
    SdlOptions sdl;
    sdl.windowWidth = std::max(1, static_cast<int>(std::lround(css.width)));
    sdl.windowHeight = std::max(1, static_cast<int>(std::lround(css.height)));
    sdl.hidpi = true;  // draw at the device's pixels, so text and pictures are sharp
    sdl.fontPath = options.fontPath;
    sdl.title = "Orchard";
    sdl.retain = retainChoice();
    auto drawing = SdlBackend::create(sdl);
    if (!drawing) return nullptr;
    std::unique_ptr<WebBackend> backend(new WebBackend());
    backend->sdl_ = std::move(drawing);
    instance() = backend.get();
    emscripten_set_devicemotion_callback(backend.get(), EM_FALSE, &onMotion);
    return backend;
}

WebBackend::~WebBackend() {
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    if (instance() == this) instance() = nullptr;
}

TexturePtr WebBackend::loadTexture(const std::string& path) {
    return sdl_->loadTexture(path);
}
TexturePtr WebBackend::placeholderTexture(const std::string& name, Size size) {
    return sdl_->placeholderTexture(name, size);
}
TexturePtr WebBackend::renderText(std::string_view text, const TextStyle& style) {
    return sdl_->renderText(text, style);
}
void WebBackend::playMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
    sdl_->playMusic(path, loop);
}
void WebBackend::stopMusic() {
    musicPath_.clear();
    sdl_->stopMusic();
}
void WebBackend::pauseMusic() {
    musicPaused_ = true;
    sdl_->pauseMusic();
}
void WebBackend::resumeMusic() {
    musicPaused_ = false;
    sdl_->resumeMusic();
}
void WebBackend::soundsArrived() {
    if (!musicPath_.empty() && !musicPaused_ && !sdl_->isMusicPlaying())
        sdl_->playMusic(musicPath_, musicLoop_);
}
bool WebBackend::isMusicPlaying() const {
    return sdl_->isMusicPlaying();
}
void WebBackend::render(Node* scene) {
    sdl_->render(scene);
}
void WebBackend::playEffect(const std::string& path) {
    sdl_->playEffect(path);
}
void WebBackend::preloadEffect(const std::string& path) {
    sdl_->preloadEffect(path);
}
void WebBackend::showNotice(const std::string& text, double secondsShown) {
    sdl_->showNotice(text, secondsShown);
}

Size WebBackend::surfaceSize() const {
    return sdl_->outputSize();
}

Vec2 WebBackend::windowToPage(Vec2 windowPoint) const {
    const Size out = surfaceSize();
    const Size css = web::canvasCssSize();
    const float pixelsPerCss = css.width > 0 ? out.width / css.width : 1.0f;
    const Vec2 pixel = currentPresentation(out).windowToOutput.apply(windowPoint);
    return {pixel.x / pixelsPerCss, pixel.y / pixelsPerCss};
}

void WebBackend::setApplication(Application* app) {
    sdl_->setApplication(app);
}

void WebBackend::loadResources(const std::filesystem::path& root, const std::vector<std::string>& folders,
                               std::function<void(bool)> done) {
    resourcesDone_ = std::move(done);
    std::string list;
    for (const auto& f : folders) list += (list.empty() ? "" : "\n") + f;
    web::fetchResources(root.string(), list);
}

void WebBackend::pageResourcesDone(bool ok) {
    auto done = std::move(resourcesDone_);
    resourcesDone_ = nullptr;
    if (done) done(ok);
}

void WebBackend::startLoop(std::function<void()> perFrame) {
    perFrame_ = std::move(perFrame);
    lastFrame_ = seconds();
    persistedCommits_ = SettingsStore::fileCommitCount();
    persist();  // opening the store may have set a damaged file aside or written first-run values
    web::pageReady();
    // 0 frames per second: the browser's animation frames. No simulated
    // infinite loop: main() returns and the page keeps running.
    emscripten_set_main_loop_arg(&WebBackend::frameThunk, this, 0, EM_FALSE);
    orchard_wake_on_input();
}

void WebBackend::sleepUntilDue(double due) {
    sleeping_ = true;
    ++sleepId_;
    emscripten_pause_main_loop();
    emscripten_set_timeout(&WebBackend::wakeThunk, due * 1000.0, reinterpret_cast<void*>(sleepId_));
}

void WebBackend::wakeThunk(void* sleepId) {
    WebBackend* self = current();
    // A timer of a sleep that an input already ended wakes nothing.
    if (self != nullptr && reinterpret_cast<std::uintptr_t>(sleepId) == self->sleepId_) self->wake();
}

void WebBackend::wake() {
    if (!sleeping_ || quitting_) return;
    sleeping_ = false;
    emscripten_resume_main_loop();
}

void WebBackend::frameThunk(void* self) {
    static_cast<WebBackend*>(self)->frame();
}

void WebBackend::frame() {
    const double now = seconds();
    if (!inputHeld_) sdl_->processEvents();
    if (sdl_->quitRequested()) {
        quit();
        return;
    }
    if (sdl_->inBackground()) {
        lastFrame_ = now;  // the clock restarts on return instead of jumping
        return;
    }
    // In a frame of its own once the first frame is on the page.
    sdl_->openAudioWhenDue();
    // A frame after a sleep counts the sleep in full, as the window's loop does;
    // frame after frame, a stall counts at most kMaxFrameSeconds.
    const double dt = std::clamp(now - lastFrame_, 0.0, std::max(plannedSleep_, 0.0) + kMaxFrameSeconds);
    lastFrame_ = now;
    plannedSleep_ = 0.0;
    Director::get().mainLoop(static_cast<float>(dt));
    if (perFrame_) perFrame_();
    if (sdl_->present()) ++framesDrawn_;

    // A commit lives in the page's memory until copied out; copy it before the next frame.
    if (SettingsStore::fileCommitCount() != persistedCommits_) persist();

    const bool wantButton =
        !motionSeen_ && lastMotionRead_ >= 0 && now - lastMotionRead_ < kMotionReadWindowSeconds;
    if (wantButton != shakeButtonShown_) {
        shakeButtonShown_ = wantButton;
        web::showShakeButton(wantButton);
    }
    if (frameTimes_.size() == kFrameTimesKept) frameTimes_.erase(frameTimes_.begin());
    const double spent = seconds() - now;
    frameTimes_.push_back(static_cast<float>(spent * 1000.0));

    // Nothing can change for a while: no animation frames until then, or until an input.
    if (++framesRun_ <= kFramesBeforeSleeping || quitting_) return;
    const double due = sdl_->secondsUntilDue();
    if (due - spent >= kShortestSleepSeconds) {
        plannedSleep_ = due;
        sleepUntilDue(due - spent);
    }
}

std::vector<float> WebBackend::takeFrameTimes() {
    return std::exchange(frameTimes_, {});
}

void WebBackend::persist() {
    SettingsStore::shared().flush();
    persistedCommits_ = SettingsStore::fileCommitCount();
    web::syncStorage();
}

void WebBackend::quit() {
    if (quitting_) return;
    quitting_ = true;
    emscripten_cancel_main_loop();
    persist();
    web::leavePage();
}

float WebBackend::accelerometerX() {
    const double now = seconds();
    lastMotionRead_ = now;
    if (now < shakeUntil_) return kShakeButtonReading;
    return motionX_;
}

void WebBackend::pageMotion(float x) {
    motionSeen_ = true;
    motionX_ = x;
}

void WebBackend::pageShake() {
    shakeUntil_ = seconds() + kShakePulseSeconds;
}

void WebBackend::useFontFile(const std::string& fontPath) {
    sdl_->useFontFile(fontPath);
}

void WebBackend::holdInput(bool held) {
    inputHeld_ = held;
    if (!held && backPending_) {
        backPending_ = false;
        pageBack();
    }
}

void WebBackend::pageBack() {
    if (inputHeld_) {
        backPending_ = true;  // like a touch, it waits for the pictures of the screen it may lead to
        return;
    }
    if (prompting_) {
        pagePromptDone(nullptr);  // Back closes the dialog, as on the phone
        web::closePrompt();
        return;
    }
    Director::get().keys().navigateBack();
}

void WebBackend::promptText(const std::string& title, const std::string& initial,
                            std::function<void(std::optional<std::string>)> done) {
    if (prompting_) pagePromptDone(nullptr);
    prompting_ = true;
    promptDone_ = std::move(done);
    web::openPrompt(title, initial);
}

void WebBackend::pagePromptDone(const char* text) {
    if (!prompting_) return;
    prompting_ = false;
    auto done = std::move(promptDone_);
    promptDone_ = nullptr;
    std::optional<std::string> entered;
    if (text != nullptr && *text != '\0') entered = std::string(text);
    if (done) done(entered);
}

WebBackend::Shared WebBackend::share(const std::string& text) {
    switch (web::shareText(text)) {
        case 1:
            return Shared::Sheet;
        case 2:
            return Shared::Clipboard;
        default:
            return Shared::Nowhere;
    }
}

}  // namespace eng

// Called by the page's script (web/page.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void orchard_web_back() {
    if (auto* b = eng::WebBackend::current()) {
        b->wake();  // what the page asks may change the picture
        b->pageBack();
    }
}

EMSCRIPTEN_KEEPALIVE void orchard_web_shake() {
    if (auto* b = eng::WebBackend::current()) {
        b->wake();  // what the page asks may change the picture
        b->pageShake();
    }
}

EMSCRIPTEN_KEEPALIVE void orchard_web_prompt_done(const char* text) {
    if (auto* b = eng::WebBackend::current()) {
        b->wake();  // what the page asks may change the picture
        b->pagePromptDone(text);
    }
}

EMSCRIPTEN_KEEPALIVE void orchard_web_resources_done(int ok) {
    if (auto* b = eng::WebBackend::current()) {
        b->wake();  // what the page asks may change the picture
        b->pageResourcesDone(ok != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void orchard_web_wake() {
    if (auto* b = eng::WebBackend::current()) b->wake();
}

}  // extern "C"

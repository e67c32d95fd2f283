// The SDL backend off-screen: drawing through the letter-box, the mouse and
// keys coming back through it, the desktop host's name prompt, and the pure
// pieces (line breaking, mouse shake). Needs no display and no sound card.

#if ORCHARD_HAVE_SDL

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/mouse_shake.h"
#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/system_font.h"
#include "engine/backends/sdl/text_layout.h"
#include "engine/backends/sdl/window_fit.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "host/desktop/desktop_host.h"
#include "host/game_panels.h"
#include "host/host_bridge.h"

namespace {

namespace fs = std::filesystem;

// A 200 × 400 phone surface showing a 320 × 480 design: scale 0.625, the
// design occupies 200 × 300 pixels with 50-pixel black bands above and below.
constexpr int kFrameW = 200, kFrameH = 400;
// The smaller of 200 / 320 = 0.625 and 400 / 480 = 0.83 wins, so that the whole design fits. The
// band follows from it: (400 - 480 * 0.625) / 2 = 50. Both are written out by hand and must change
// together with the frame size.
constexpr float kScale = 0.625f;
constexpr int kBand = 50;

// Gives each test a fresh backend installed in the shared director, and a scratch folder that
// serves as the resource root. The process id in the folder's name keeps test processes running
// side by side apart.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. Both variables
        // have to be set before the backend is created, because SDL reads them when it starts the
        // subsystem.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = fs::temp_directory_path() / ("orchard_sdl_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "hd");

        eng::SdlOptions options;
        options.windowWidth = windowWidth();
        options.windowHeight = kFrameH;
        options.offscreen = true;
        auto backend = eng::SdlBackend::create(options);
        ASSERT_NE(backend, nullptr);
        // The plain pointer is taken before the move empties the local one. The director holds the
        // backend from then on, so backend_ is good until TearDown takes it away.
        backend_ = backend.get();
        eng::Director& d = eng::Director::get();
        d.setBackend(std::move(backend));
        d.setFrameSize({kFrameW, kFrameH});
        d.setDesignResolution({320, 480});
        // Root and directory together give dir_/hd, the folder writePicture saves into, so sprites
        // find test pictures by bare file name.
        d.resources().setRoot(dir_);
        d.resources().setResourceDirectory("hd");
    }

    /// The drawable's width; the phone surface stays kFrameW wide.
    [[nodiscard]] virtual int windowWidth() const { return kFrameW; }

    // Takes things down in the reverse order of their dependence: first the host handlers, which
    // were registered with the backend, then the director's state, and the backend last. The error
    // code overload keeps a failed clean-up from throwing.
    void TearDown() override {
        host::HostBridge::shared().unregisterAll();
        eng::Director::get().reset();
        eng::Director::get().setBackend(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A solid picture file in the resource set.
    void writePicture(const std::string& name, int side, SDL_Color c) {
        // RGBA32 means the bytes lie in the order red, green, blue, alpha on every machine. A
        // failed save ends just this helper, as ASSERT returns from the function it stands in, and
        // the calling test goes on.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "hd" / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // The position is in window pixels counted from the top left, not in design points. Nothing
    // happens until processEvents drains the queue, so a test can line up several events and have
    // them handled in order.
    static void pushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // Sends the press alone, with no release after it, so for the backend the key stays down.
    static void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    static void pushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event carries its text in a fixed array, so a longer string would be cut to fit and
        // still end in a zero.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }

    fs::path dir_;
    eng::SdlBackend* backend_ = nullptr;
};

// Reads a PNG back as RGBA pixels.
struct Picture {
    // A file that cannot be loaded leaves surface null, so tests check it before they call at().
    // The conversion gives every picture four bytes a pixel, which at() relies on.
    explicit Picture(const fs::path& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface accepts null, so a picture that failed to load needs no special case.
    ~Picture() { SDL_FreeSurface(surface); }
    [[nodiscard]] SDL_Color at(int x, int y) const {
        // The pitch is the length of a row in bytes, padding included, so a quarter of it is the
        // row's length in pixels. There is no range check: x and y must lie inside the picture.
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        SDL_Color c{};
        SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Surface* surface = nullptr;
};

// Frame pixel of a window point under the test's fit.
SDL_Point pixelOf(float x, float y) {
    // Window points count upwards from the bottom and pixels downwards from the top, hence 480 -
    // y. The design's centre (160, 240) becomes x = 160 * 0.625 = 100 and y = 50 + 240 * 0.625 =
    // 200.
    return {static_cast<int>(x * kScale), kBand + static_cast<int>((480 - y) * kScale)};
}

TEST_F(SdlBackendTest, RendersSpriteLabelAndColourLayerIntoALetterBoxedPng) {
    writePicture("dot.png", 16, {0, 255, 0, 255});
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({255, 0, 0, 255}));
    auto* sprite = scene->addChild(eng::Sprite::withFile("dot.png"), 1);
    sprite->setPosition(80, 120);
    sprite->setScale(2.0f);  // 32 points, 20 pixels
    auto* label = scene->addChild(eng::TextLabel::create("果园 Orchard", "Courier-Bold", 40), 2);
    label->setPosition(160, 400);
    eng::Director::get().runWithScene(scene);
    // One step of the main loop draws the scene, and the picture saved below is what that step
    // left behind.
    eng::Director::get().mainLoop(1.0f / 60);

    const fs::path png = dir_ / "frame.png";
    ASSERT_TRUE(backend_->savePng(png.string()));
    int w = 0, h = 0;
    ASSERT_TRUE(eng::readPngSize(png.string(), w, h));
    EXPECT_EQ(w, kFrameW);
    EXPECT_EQ(h, kFrameH);

    Picture shot(png);
    ASSERT_NE(shot.surface, nullptr);
    auto isRgb = [](SDL_Color c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; };
    EXPECT_TRUE(isRgb(shot.at(100, 10), 0, 0, 0)) << "the band above the design stays black";
    EXPECT_TRUE(isRgb(shot.at(100, kFrameH - 10), 0, 0, 0)) << "the band below the design stays black";
    SDL_Point spot = pixelOf(160, 240);
    EXPECT_TRUE(isRgb(shot.at(spot.x, spot.y), 255, 0, 0)) << "the colour layer fills the design area";
    SDL_Point dot = pixelOf(80, 120);
    EXPECT_TRUE(isRgb(shot.at(dot.x, dot.y), 0, 255, 0)) << "the sprite is drawn at its place";
    // The sprite's 20 pixels span x 40 to 60 around its centre at 50. This point falls on x = 62,
    // just outside, so a sprite drawn too large would cover the red here.
    SDL_Point besideDot = pixelOf(80 + 20, 120);
    EXPECT_TRUE(isRgb(shot.at(besideDot.x, besideDot.y), 255, 0, 0)) << "and at its scaled size";

    // The label's white glyphs show somewhere around its centre.
    SDL_Point text = pixelOf(160, 400);
    int whiteish = 0;
    // The label's centre is at pixel (100, 100), so the search covers x 40 to 160 and y 88 to 112.
    // Asking for green as well as red tells white glyphs from the red layer, which has no green.
    for (int y = text.y - 12; y <= text.y + 12; ++y)
        for (int x = text.x - 60; x <= text.x + 60; ++x)
            if (shot.at(x, y).g > 200 && shot.at(x, y).r > 200) ++whiteish;
    EXPECT_GT(whiteish, 20);
    EXPECT_GT(label->contentSize().width, 100.0f) << "the label is measured by the real face";
}

TEST_F(SdlBackendTest, SpritesKeepTheirOrientationWhenRotatedMirroredOrSkewed) {
    // A picture of four coloured quarters shows where each corner went.
    constexpr SDL_Color kTL{0, 255, 0, 255}, kTR{0, 0, 255, 255}, kBL{255, 255, 0, 255},
        kBR{255, 255, 255, 255};
    {
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        const SDL_Color quarters[4] = {kTL, kTR, kBL, kBR};
        for (int q = 0; q < 4; ++q) {
            // Quarter q takes its column from q % 2 and its row from q / 2: q = 2 gives (0, 8),
            // the bottom left, in step with the order of the colours above.
            SDL_Rect r{(q % 2) * 8, (q / 2) * 8, 8, 8};
            SDL_FillRect(pic, &r, SDL_MapRGBA(pic->format, quarters[q].r, quarters[q].g, quarters[q].b, 255));
        }
        ASSERT_EQ(IMG_SavePNG(pic, (dir_ / "hd" / "quarters.png").c_str()), 0);
        SDL_FreeSurface(pic);
    }
    struct Case {
        const char* what;
        float rotation;
        bool flipX, flipY;
        SDL_Color tl, tr, bl, br;  // what the screen shows in each quarter
    };
    // The last row also fixes the order of the two operations. Mirroring first gives TR TL over BR
    // BL, and the clockwise turn then brings the bottom left to the top left: BR TR over BL TL.
    // Turning first would give TL BL over TR BR.
    const Case cases[] = {
        {"upright", 0, false, false, kTL, kTR, kBL, kBR},
        {"mirrored left to right", 0, true, false, kTR, kTL, kBR, kBL},
        {"mirrored top to bottom", 0, false, true, kBL, kBR, kTL, kTR},
        {"turned a quarter clockwise", 90, false, false, kBL, kTL, kBR, kTR},
        {"turned and mirrored", 90, true, false, kBR, kTR, kBL, kTL},
    };
    for (const auto& c : cases) {
        auto scene = eng::Scene::create();
        auto* sprite = scene->addChild(eng::Sprite::withFile("quarters.png"));
        sprite->setPosition(160, 240);
        sprite->setScale(4.0f);  // 64 points, 40 pixels
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        eng::Director::get().runWithScene(scene);
        eng::Director::get().mainLoop(1.0f / 60);
        const fs::path png = dir_ / "orientation.png";
        ASSERT_TRUE(backend_->savePng(png.string()));
        Picture shot(png);
        ASSERT_NE(shot.surface, nullptr);
        SDL_Point centre = pixelOf(160, 240);
        auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        // Each quarter is 20 pixels wide on screen, so 10 pixels from the centre lands in its
        // middle, away from edges where neighbouring colours may blend.
        EXPECT_TRUE(same(shot.at(centre.x - 10, centre.y - 10), c.tl)) << c.what << ": top left";
        EXPECT_TRUE(same(shot.at(centre.x + 10, centre.y - 10), c.tr)) << c.what << ": top right";
        EXPECT_TRUE(same(shot.at(centre.x - 10, centre.y + 10), c.bl)) << c.what << ": bottom left";
        EXPECT_TRUE(same(shot.at(centre.x + 10, centre.y + 10), c.br)) << c.what << ": bottom right";
        // Drops the scene just shown, so the next case starts with none running.
        eng::Director::get().reset();
    }

    // A rotated child of a stretched parent is no rectangle; it is still drawn.
    auto scene = eng::Scene::create();
    auto* parent = scene->addChild(eng::Node::create());
    parent->setPosition(160, 240);
    // The stretch is applied after the child's turn, so the square's corners end up as a flat
    // rhombus, a shape that no position, angle and size of a rectangle can describe.
    parent->setScaleX(3.0f);
    auto* child = parent->addChild(eng::Sprite::withFile("quarters.png"));
    child->setRotation(45);
    eng::Director::get().runWithScene(scene);
    eng::Director::get().mainLoop(1.0f / 60);
    const fs::path png = dir_ / "skewed.png";
    ASSERT_TRUE(backend_->savePng(png.string()));
    Picture shot(png);
    ASSERT_NE(shot.surface, nullptr);
    SDL_Point centre = pixelOf(160, 240);
    SDL_Color mid = shot.at(centre.x, centre.y);
    // Every quarter has at least one channel at 255 and the empty background is black, so any
    // brightness at the centre means the quad was drawn. Which quarter lands there does not
    // matter.
    EXPECT_GT(mid.r + mid.g + mid.b, 0) << "the skewed quad is drawn";
}

TEST_F(SdlBackendTest, MissingPictureShowsAMagentaCheckerInItsPlace) {
    auto scene = eng::Scene::create();
    auto* sprite = scene->addChild(eng::Sprite::withFile("no_such_picture.png"));
    // A missing file still yields a sprite with a frame and a texture. The texture just reports
    // itself as a placeholder, so the scene can be drawn as usual.
    ASSERT_TRUE(sprite->displayFrame()->texture->isPlaceholder());
    sprite->setPosition(160, 240);
    sprite->setScale(4.0f);
    eng::Director::get().runWithScene(scene);
    eng::Director::get().mainLoop(1.0f / 60);
    const fs::path png = dir_ / "placeholder.png";
    ASSERT_TRUE(backend_->savePng(png.string()));

    Picture shot(png);
    ASSERT_NE(shot.surface, nullptr);
    int magenta = 0;
    // The whole frame is searched because nothing else in the scene is magenta. The loose limits
    // on each channel let slightly blended pixels count too.
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            SDL_Color c = shot.at(x, y);
            if (c.r > 240 && c.g < 16 && c.b > 240) ++magenta;
        }
    EXPECT_GT(magenta, 200);
}

struct RecordingHandler : eng::TouchHandler, eng::KeyHandler {
    // Returning true claims the touch, so that its later move and end are reported to this handler
    // as well.
    bool onTouchBegan(const eng::Touch& t) override {
        began.push_back(t.location);
        return true;
    }
    void onTouchMoved(const eng::Touch& t) override { moved.push_back(t.location); }
    void onTouchEnded(const eng::Touch& t) override { ended.push_back(t.location); }
    void keyBackClicked() override { ++backs; }
    void keyBackNavigated() override { ++navigations; }
    void keyMenuClicked() override { ++menus; }
    std::vector<eng::Vec2> began, moved, ended;
    // A phone's Back key and the desktop's Back are counted apart, so a test can tell which of the
    // two callbacks a key reached.
    int backs = 0, navigations = 0, menus = 0;
};

TEST_F(SdlBackendTest, MouseBecomesTouchesInWindowPointsAndKeysBecomeBackAndMenu) {
    RecordingHandler h;
    eng::Director::get().touches().add(&h, 0, true);
    eng::Director::get().keys().add(&h);

    // This is pixel (100, 200): x = 100 / 0.625 = 160 and y = 480 - (200 - 50) / 0.625 = 240, the
    // reverse of pixelOf.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, kBand + 150);  // the design's centre
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 50;
    move.motion.y = 100;
    SDL_PushEvent(&move);
    pushMouse(SDL_MOUSEBUTTONUP, 50, 100);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_F1);
    backend_->processEvents();

    ASSERT_EQ(h.began.size(), 1u);
    EXPECT_FLOAT_EQ(h.began[0].x, 160);
    EXPECT_FLOAT_EQ(h.began[0].y, 240);
    ASSERT_EQ(h.moved.size(), 1u);
    ASSERT_EQ(h.ended.size(), 1u);
    // The release at pixel (50, 100) must come back as the point (80, 400).
    EXPECT_FLOAT_EQ(h.ended[0].x, 50 / kScale);
    EXPECT_FLOAT_EQ(h.ended[0].y, 480 - (100 - kBand) / kScale);
    EXPECT_EQ(h.navigations, 2) << "Escape and Backspace are the desktop's Back";
    EXPECT_EQ(h.backs, 0) << "only a phone's own Back key is the phone's";
    EXPECT_EQ(h.menus, 1);

    // The handler lives on this test's stack while the director outlives it, so both registrations
    // are taken back before the test returns.
    eng::Director::get().touches().remove(&h);
    eng::Director::get().keys().remove(&h);
}

namespace {

// Keeps the focus changes in the order they arrive, so a test can see a repeated or missing report
// as well as a wrong one.
struct FocusRecorder : eng::Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void applicationFocusChanged(bool focused) override { calls.push_back(focused); }
    std::vector<bool> calls;
};

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

}  // namespace

TEST_F(SdlBackendTest, APressInAWindowThatLostTheFocusIsThePlayerBack) {
    FocusRecorder app;
    backend_->setApplication(&app);
    // Without a window manager a click gives no focus: the press itself says the player is back.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, kBand + 150);
    pushMouse(SDL_MOUSEBUTTONUP, 100, kBand + 150);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, kBand + 150);
    pushMouse(SDL_MOUSEBUTTONUP, 100, kBand + 150);
    backend_->processEvents();
    // Two presses follow the loss but a single true is expected: the first press brings the player
    // back, and the second finds the focus already there and reports nothing.
    EXPECT_EQ(app.calls, (std::vector<bool>{false, true}));

    // With one, the focus comes back first and the press changes nothing more.
    app.calls.clear();
    // The real gain is queued ahead of the press, so the true in the list comes from the window
    // event, and the press must not add another.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, kBand + 150);
    pushMouse(SDL_MOUSEBUTTONUP, 100, kBand + 150);
    backend_->processEvents();
    EXPECT_EQ(app.calls, (std::vector<bool>{false, true}));
    // The application is a local variable and the backend lives on until TearDown, so the backend
    // must let go of it here.
    backend_->setApplication(nullptr);
}

// A window twice as wide as the phone surface: the surface sits in the
// middle with black pillars, and touches find their way back through both fits.
class WideWindowTest : public SdlBackendTest {
  protected:
    // SetUp runs once the object is fully built, so its call reaches this override. The window
    // becomes 400 pixels wide while the director's frame stays at 200.
    [[nodiscard]] int windowWidth() const override { return 2 * kFrameW; }
};

TEST_F(WideWindowTest, SurfaceIsPillarBoxedAndTouchesStillLandOnWindowPoints) {
    auto scene = eng::Scene::create();
    scene->addChild(eng::ColorLayer::create({0, 0, 255, 255}));
    eng::Director::get().runWithScene(scene);
    eng::Director::get().mainLoop(1.0f / 60);
    const fs::path png = dir_ / "wide.png";
    ASSERT_TRUE(backend_->savePng(png.string()));
    Picture shot(png);
    ASSERT_NE(shot.surface, nullptr);
    EXPECT_EQ(shot.surface->w, 2 * kFrameW);
    // The spare width is split evenly: (400 - 200) / 2 = 100, which is the same as kFrameW / 2.
    const int left = kFrameW / 2;  // the surface's left edge in the window
    auto blue = [&](int x, int y) { return shot.at(x, y).b == 255 && shot.at(x, y).r == 0; };
    EXPECT_FALSE(blue(left - 5, kFrameH / 2)) << "left pillar";
    EXPECT_FALSE(blue(left + kFrameW + 5, kFrameH / 2)) << "right pillar";
    EXPECT_FALSE(blue(left + kFrameW / 2, kBand - 5)) << "the design's own band inside the surface";
    EXPECT_TRUE(blue(left + 5, kFrameH / 2));
    EXPECT_TRUE(blue(left + kFrameW - 5, kFrameH / 2));

    RecordingHandler h;
    eng::Director::get().touches().add(&h, 0, true);
    // Two fits are undone in turn. Window pixel (200, 200) less the pillar of 100 is surface pixel
    // (100, 200), which is the design point (160, 240).
    pushMouse(SDL_MOUSEBUTTONDOWN, left + kFrameW / 2, kBand + 150);
    pushMouse(SDL_MOUSEBUTTONUP, left, kBand);
    backend_->processEvents();
    ASSERT_EQ(h.began.size(), 1u);
    EXPECT_FLOAT_EQ(h.began[0].x, 160);
    EXPECT_FLOAT_EQ(h.began[0].y, 240);
    ASSERT_EQ(h.ended.size(), 1u);
    EXPECT_FLOAT_EQ(h.ended[0].x, 0) << "the design's top-left corner";
    EXPECT_FLOAT_EQ(h.ended[0].y, 480);
    eng::Director::get().touches().remove(&h);
}

TEST_F(SdlBackendTest, NamePanelHandsTheTypedNameToTheGameAndKeepsKeysFromIt) {
    eng::Director::get().runWithScene(eng::Scene::create());  // the panel opens over the running screen
    host::registerDesktopHost(*backend_);
    host::HostBridge& bridge = host::HostBridge::shared();
    RecordingHandler h;
    eng::Director::get().keys().add(&h);
    // Asks through the same bridge call as the game would. An operation with no answer reads as
    // false, not as an error.
    auto success = [&] {
        auto v = bridge.call(host::kEngineClass, "getSuccess", "()Z", {}, false);
        return v && std::get<bool>(*v);
    };

    // The panel opens with this name already in the field, so the keys below edit it instead of
    // starting from nothing.
    bridge.call(host::kEngineClass, "keyInput", "(Ljava/lang/String;)V", {std::string("小柯")}, true);
    ASSERT_NE(host::openPanel(), nullptr);
    ASSERT_TRUE(SDL_IsTextInputActive()) << "the field takes the keyboard and the IME";
    pushKey(SDLK_BACKSPACE);  // removes "柯", one whole character
    pushText("明");
    backend_->processEvents();
    EXPECT_FALSE(success()) << "nothing is handed over before Enter";
    pushKey(SDLK_RETURN);
    backend_->processEvents();

    EXPECT_EQ(host::openPanel(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(success());
    // Clears the flag that a name is ready but leaves the name itself, which is still read below.
    // With the flag down, a true after the second panel could come just from that panel.
    bridge.call(host::kEngineClass, "setGetName", "()V", {}, false);
    EXPECT_FALSE(success());
    auto name = bridge.call(host::kEngineClass, "getName", "()Ljava/lang/String;", {}, false);
    ASSERT_TRUE(name);
    EXPECT_EQ(std::get<std::string>(*name), "小明");
    EXPECT_EQ(h.backs + h.navigations, 0) << "Backspace in the field is not the Back key";

    // Escape cancels: no name is reported and the game does not see a Back key.
    bridge.call(host::kEngineClass, "keyInput", "(Ljava/lang/String;)V", {std::string("小明")}, true);
    pushText("X");
    pushKey(SDLK_ESCAPE);
    backend_->processEvents();
    EXPECT_EQ(host::openPanel(), nullptr);
    EXPECT_FALSE(success());
    EXPECT_EQ(h.backs + h.navigations, 0);
    eng::Director::get().keys().remove(&h);
}

TEST_F(SdlBackendTest, HoldingSReadsAsAShake) {
    host::registerDesktopHost(*backend_);
    auto reading = [] {
        auto v = host::HostBridge::shared().call(host::kEngineClass, "getAccelerometerX", "()F", {}, false);
        // An unanswered call gives -1, which fails the check for 0 below, so a missing handler
        // cannot pass for a phone at rest.
        return v ? std::get<float>(*v) : -1.0f;
    };
    EXPECT_EQ(reading(), 0.0f);
    // No release is ever sent, so the key still counts as held when the sensor is read.
    pushKey(SDLK_s);
    backend_->processEvents();
    EXPECT_GT(reading(), 18.0f);
}

TEST(SdlAudio, OpeningSaysNothingOnStandardErrorWhetherOrNotADeviceAnswers) {
    // With ALSA and no card the library prints its probing line after line;
    // with a card it opens. Either way nothing of it reaches standard error.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may overwrite or free the memory getenv points to. An
    // unset variable and an empty one both become "" and are both restored as unset.
    const std::string kept = before != nullptr ? before : "";
    for (const char* driver : {"alsa", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
        const fs::path caught = fs::temp_directory_path() / ("orchard_stderr_" + std::to_string(::getpid()));
        std::fflush(stderr);
        // The swap is made on the file descriptor, not on the C stream, so it also catches what a
        // library writes by other routes. The duplicate keeps the real standard error for putting
        // back.
        const int saved = ::dup(STDERR_FILENO);
        const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        {
            // The inner block makes the audio object close while standard error is still caught,
            // so anything printed on closing counts too.
            eng::SdlAudio audio;
            (void)audio.open();
            // Asked for whether or not the device opened, and with a file that does not exist:
            // neither case may print anything.
            audio.playEffect("no-such-sound.wav");
        }
        // Flushed before the descriptor is put back, or text still in the buffer would escape to
        // the real standard error and be missed.
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        SDL_Quit();
        std::ifstream in(caught);
        const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(caught);
        EXPECT_EQ(printed, "");
    }
    if (kept.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    }
}

TEST(MouseShake, ThreeQuickReversalsMakeAShakeSlowOrShortStrokesDoNot) {
    struct Case {
        const char* what;
        double stepSeconds;  // between strokes
        float stroke;        // window units per stroke
        bool shakes;
    };
    const Case cases[] = {
        {"quick wide strokes", 0.05, 40, true},
        {"strokes too slow", 0.4, 40, false},
        {"strokes too small", 0.05, 4, false},
    };
    for (const auto& c : cases) {
        eng::MouseShake shake;
        double t = 10.0;
        float dir = 1;
        // Four strokes in alternating directions make three reversals. In the quick case they fall
        // at 10.00, 10.05, 10.10 and 10.15, and t ends at 10.20, one step after the last stroke,
        // which is when the shake is asked for.
        for (int i = 0; i < 4; ++i, dir = -dir, t += c.stepSeconds) shake.addMotion(t, dir * c.stroke);
        EXPECT_EQ(shake.isActive(t), c.shakes) << c.what;
        if (c.shakes) {
            EXPECT_FALSE(shake.isActive(t + 1.0)) << "a shake reads only for a moment";
        }
    }
}

TEST(TextLayout, BreaksChineseAnywhereLatinAtSpacesAndKeepsClosingPunctuation) {
    // Every byte one pixel wide: a CJK character (3 bytes) is 3 pixels.
    auto measure = [](std::string_view s) { return static_cast<float>(s.size()); };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // With width 6, "苹果" would fill the first line and leave the comma to open the next, so "果"
    // moves down with it. Width 0 means no limit, the space at a break is dropped, a word longer
    // than the line is cut, and an empty text still gives one line.
    const Case cases[] = {
        {"", 10, {""}},
        {"one two three", 0, {"one two three"}},
        {"one two three", 8, {"one two", "three"}},
        {"苹果香蕉", 6, {"苹果", "香蕉"}},
        {"苹果，香蕉", 6, {"苹", "果，", "香蕉"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a\nb", 10, {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::breakLines(c.text, c.width, measure), c.lines) << c.text;
}

}  // namespace

#endif  // ORCHARD_HAVE_SDL

TEST(SystemFont, TheDefaultFaceIsFoundByFamilyAndAMissingFamilyFallsBackToAChineseFace) {
    struct Case {
        const char* family;
        bool mustBeTheDefault;
    };
    for (const Case& c : {Case{eng::kDefaultFontFamily, true}, Case{"No Such Family Anywhere", false}}) {
        const std::string file = eng::findFontFile(c.family, "zh-cn");
        ASSERT_FALSE(file.empty()) << c.family;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        // The file name is checked just for the default family. For an unknown one it is enough
        // that some existing file is found, since the choice depends on the machine.
        if (c.mustBeTheDefault) {
            EXPECT_NE(file.find("wqy-microhei"), std::string::npos) << file;
        }
    }
}

TEST(WindowFit, TheFirstWindowIsThePhonesShapeAsLargeAsTheUsableScreenHolds) {
    const float aspect = 1136.0f / 640.0f;
    const eng::Size minimum{160, 240};
    struct Case {
        eng::Size usable;
        eng::Size expected;
    };
    // The expected sizes leave 48 off the usable height and 16 off the width, and drop fractions.
    // For 1920 x 1040 the height is 1040 - 48 = 992 and the width 992 / 1.775 = 558.9, so 558. For
    // 600 x 2000 the width is 584 and the height 584 * 1.775 = 1036.6, so 1036.
    const Case cases[] = {
        {{1920, 1040}, {558, 992}},    // a 1080p desktop less its panel: the height decides
        {{3840, 2110}, {1161, 2062}},  // a 4K one
        {{600, 2000}, {584, 1036}},    // a tall narrow one: the width decides
        {{100, 100}, {160, 284}},      // too small to matter: never under the minimum size
    };
    for (const Case& c : cases) {
        const eng::Size fit = eng::fitWindowToScreen(c.usable, aspect, minimum);
        EXPECT_EQ(fit.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(fit.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
        // Dropping the fractions bends the shape a little, so the ratio is compared with a
        // tolerance: 992 / 558 is 1.778 against 1.775.
        EXPECT_NEAR(fit.height / fit.width, aspect, 0.01f);
    }
}

TEST(WindowFit, HighDensityIsFoundFromTheScreenOrTheDrawable) {
    struct Case {
        float dpi, windowWidth, drawableWidth;
        bool dense;
    };
    // Each row turns on one of the two tests. A drawable of 1080 for a window of 540 is a ratio of
    // 2 and counts as dense, while 700 / 540 = 1.3 does not. A window width of 0 gives no usable
    // ratio and must read as not dense.
    const Case cases[] = {
        {96, 540, 540, false},   // an ordinary desktop
        {143, 540, 540, false},  // just under twice 72
        {144, 540, 540, true},   // a dense screen the desktop does not scale
        {96, 540, 1080, true},   // a desktop scaled by 2: the drawable has twice the pixels
        {96, 540, 700, false},   // a slight scale is not high density
        {96, 0, 1080, false},    // no window yet
    };
    for (const Case& c : cases) {
        // Either sign is enough: a screen of many dots that the desktop leaves unscaled shows up
        // in the dpi, a scaled desktop in the drawable.
        EXPECT_EQ(eng::isDenseScreen(c.dpi) || eng::isDenseDrawable(c.windowWidth, c.drawableWidth), c.dense)
            << c.dpi << " dpi, " << c.windowWidth << " → " << c.drawableWidth;
    }
}

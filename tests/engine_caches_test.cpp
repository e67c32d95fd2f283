// Resources, textures and sheet frames: real sizes from PNG headers, the
// descriptor format, fall-backs to picture files and a visible placeholder
// with one log line for anything missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/music.h"
#include "engine/core/render_context.h"
#include "engine/core/sprite.h"

namespace {

namespace fs = std::filesystem;

/// The first bytes of a PNG file of `w` × `h` pixels: enough for its header reader.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    // The length is given because the literal holds zero bytes that would otherwise end it. The 16
    // bytes are the 8-byte PNG signature, the chunk length 13 (0x0d) and the name IHDR.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {w, h}) {
        // PNG stores sizes with the high byte first: a width of 640 (0x280) becomes 00 00 02 80.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
    // Depth 8, colour type 6 (RGBA) and three zero bytes complete the 13 bytes of IHDR. That makes
    // 16 + 8 + 5 = 29 bytes, with no checksum and no pixels.
    bytes.append("\x08\x06\0\0\0", 5);
    return bytes;
}

// Gives each test a new resource tree on disk and a director just reset. The director and the log
// capture are shared by the whole process, so SetUp must bring both back to a known state.
class EngineCaches : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process reuse the name, hence the removal first.
        root_ = fs::temp_directory_path() / ("orchard_engine_caches_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "hd");
        fs::create_directories(root_ / "normal");
        fs::create_directories(root_ / "sound");
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        director().resources().setRoot(root_);
        director().resources().setResourceDirectory("hd");
        eng::LogCapture::shared().clear();
    }
    void TearDown() override {
        director().reset();
        fs::remove_all(root_);
    }
    static eng::Director& director() { return eng::Director::get(); }
    // The folder must be one SetUp made. Binary mode keeps the bytes as given, and the temporary
    // stream closes at the end of the statement, so the file is complete before the next line
    // reads it.
    void write(const fs::path& relative, const std::string& bytes) const {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    static std::size_t logCount() { return eng::LogCapture::shared().lines().size(); }
    fs::path root_;
};

TEST_F(EngineCaches, ResourcesPreferTheChosenSetThenTheRootAndNeverClimbOut) {
    write("hd/a.png", pngHeader(2, 2));
    write("normal/a.png", pngHeader(1, 1));
    write("sound/click.wav", "RIFF");
    write("top.png", pngHeader(3, 3));
    const eng::Resources& res = director().resources();
    EXPECT_EQ(res.resolve("a.png"), root_ / "hd/a.png");
    EXPECT_EQ(res.resolve("sound/click.wav"), root_ / "sound/click.wav");
    EXPECT_EQ(res.resolve("top.png"), root_ / "top.png");
    EXPECT_FALSE(res.resolve("missing.png"));
    // This path would land on hd/a.png, which exists, so it is the climb that is refused and not a
    // missing file.
    EXPECT_FALSE(res.resolve("../hd/a.png"));
    EXPECT_FALSE(res.resolve("hd/../../etc/passwd"));
    EXPECT_FALSE(res.resolve((root_ / "top.png").string()));
    EXPECT_FALSE(res.resolve(""));
    // Only resolve() has been asked about a.png so far, so load() reads it for the first time
    // here. The 1 × 1 size tells normal/ from the 2 × 2 file in hd/.
    director().resources().setResourceDirectory("normal");
    EXPECT_EQ(director().textures().load("a.png")->pixelSize(), eng::Size(1, 1));
}

TEST_F(EngineCaches, PngHeaderGivesTheRealSizeAndOtherFilesAreRefused) {
    write("hd/wide.png", pngHeader(640, 600));
    // These 40 bytes are more than a full pngHeader() holds, so the wrong signature is the reason
    // for the refusal and not the length.
    write("hd/fake.png", "GIF89a not a png at all, but long enough");
    // Cut after 20 bytes, the header still has its signature and width but lacks the height.
    write("hd/short.png", pngHeader(5, 5).substr(0, 20));
    int w = 0, h = 0;
    EXPECT_TRUE(eng::readPngSize((root_ / "hd/wide.png").string(), w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(eng::readPngSize((root_ / "hd/fake.png").string(), w, h));
    EXPECT_FALSE(eng::readPngSize((root_ / "hd/short.png").string(), w, h));
    EXPECT_FALSE(eng::readPngSize((root_ / "hd/none.png").string(), w, h));

    eng::TexturePtr fake = director().textures().load("fake.png");
    EXPECT_TRUE(fake->isPlaceholder());
    EXPECT_EQ(logCount(), 1u);
}

TEST_F(EngineCaches, SheetFramesCarryTheirRectanglesAndShareTheAtlas) {
    write("hd/img_game.png", pngHeader(256, 128));
    // A sheet names its picture, then each frame as name, x, y, width, height. The blank line and
    // the carriage return after the last height must not spoil the parse.
    write("hd/img_game.plist",
          "# orchard sheet 1\n"
          "texture img_game.png\n"
          "\n"
          "frame sp0_0.png 0 0 82 82\n"
          "frame btn_pause.png 82 0 60 40\r\n");
    auto& frames = director().frames();
    frames.addSheet("img_game.plist");
    frames.addSheet("img_game.plist");  // twice is a no-op
    const eng::SpriteFramePtr piece = frames.find("sp0_0.png");
    const eng::SpriteFramePtr pause = frames.find("btn_pause.png");
    ASSERT_TRUE(piece && pause);
    EXPECT_EQ(pause->rect, eng::Rect(82, 0, 60, 40));
    EXPECT_EQ(piece->texture, pause->texture);
    EXPECT_EQ(piece->texture->pixelSize(), eng::Size(256, 128));
    auto sprite = eng::Sprite::withFrame("btn_pause.png");
    EXPECT_EQ(sprite->contentSize(), eng::Size(60, 40));
    EXPECT_EQ(sprite->anchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(logCount(), 0u);
}

// Each sheet is refused for a reason of its own: a coordinate that is no number, format version 2,
// no texture line, no file at all.
TEST_F(EngineCaches, MissingOrMalformedSheetsLogOnceAndAddNothing) {
    write("hd/bad.plist", "# orchard sheet 1\ntexture bad.png\nframe a.png 0 0 ten 10\n");
    write("hd/future.plist", "# orchard sheet 2\ntexture f.png\nframe b.png 0 0 1 1\n");
    // The absent version line is not what spoils this sheet, since other tests here load sheets
    // without one; the frame has no picture to belong to.
    write("hd/notexture.plist", "frame c.png 0 0 1 1\n");
    for (const char* sheet : {"bad.plist", "future.plist", "notexture.plist", "gone.plist"}) {
        // Counted afresh for each sheet: the first addSheet() adds one line, and the second must
        // stay silent although the sheet was not loaded.
        const std::size_t before = logCount();
        director().frames().addSheet(sheet);
        director().frames().addSheet(sheet);
        EXPECT_EQ(logCount(), before + 1) << sheet;
    }
    for (const char* frame : {"a.png", "b.png", "c.png"}) EXPECT_EQ(director().frames().find(frame), nullptr);
}

TEST_F(EngineCaches, MissingFrameFallsBackToThePictureFileThenToOnePlaceholder) {
    write("hd/title.png", pngHeader(300, 120));
    auto title = eng::Sprite::withFrame("title.png");
    EXPECT_EQ(title->contentSize(), eng::Size(300, 120));
    EXPECT_FALSE(title->displayFrame()->texture->isPlaceholder());
    EXPECT_EQ(logCount(), 0u);

    auto lost = eng::Sprite::withFrame("nowhere.png");
    auto lostAgain = eng::Sprite::withFrame("nowhere.png");
    // The same name by the other way in. All three requests together may add one line to the log.
    auto lostFile = eng::Sprite::withFile("nowhere.png");
    EXPECT_TRUE(lost->displayFrame()->texture->isPlaceholder());
    EXPECT_EQ(lost->contentSize(), eng::Size(32, 32));
    EXPECT_EQ(lostFile->contentSize(), eng::Size(32, 32));
    EXPECT_EQ(logCount(), 1u);
    EXPECT_NE(eng::LogCapture::shared().lines().front().find("nowhere.png"), std::string::npos);

    // Drawing a placeholder still draws (it is meant to be seen).
    auto scene = eng::Scene::create();
    scene->addChild(lost);
    director().runWithScene(scene);
    director().mainLoop(0.0f);
    // The cast to a reference throws if the backend is of another type, so the test fails cleanly.
    // The scene holds one sprite, hence one draw.
    EXPECT_EQ(dynamic_cast<eng::HeadlessBackend&>(*director().backend()).lastDrawCount(), 1);
}

TEST_F(EngineCaches, PurgeDropsOnlyTexturesNothingElseHolds) {
    write("hd/kept.png", pngHeader(4, 4));
    write("hd/dropped.png", pngHeader(4, 4));
    auto kept = eng::Sprite::withFile("kept.png");
    { auto dropped = eng::Sprite::withFile("dropped.png"); }
    // The sprite of dropped.png is already gone, yet its texture still counts: the cache itself
    // holds it until a purge.
    ASSERT_EQ(director().textures().size(), 2u);
    director().textures().purgeUnused();
    EXPECT_EQ(director().textures().size(), 1u);
    EXPECT_EQ(director().textures().load("kept.png"), kept->displayFrame()->texture);
}

TEST_F(EngineCaches, ASheetsPictureLoadsWhenAFrameIsAskedForAndGoesWithTheLastNodeShowingIt) {
    write("hd/sheet.png", pngHeader(64, 32));
    write("hd/sheet.plist", "texture sheet.png\nframe a.png 0 0 16 16\nframe b.png 16 0 8 4\n");
    auto& frames = director().frames();
    frames.addSheet("sheet.plist");
    EXPECT_EQ(director().textures().size(), 0u);  // a sheet no screen shows costs no picture

    auto a = eng::Sprite::withFrame("a.png");
    ASSERT_EQ(director().textures().size(), 1u);
    // A weak pointer lets the test watch the texture without being one of its users; a shared one
    // would keep it through the purges below.
    const std::weak_ptr<eng::Texture> first = a->displayFrame()->texture;
    {
        auto b = eng::Sprite::withFrame("b.png");
        EXPECT_EQ(b->displayFrame()->texture, first.lock());  // one picture for the sheet
        EXPECT_EQ(frames.find("a.png"), a->displayFrame());
    }
    director().textures().purgeUnused();
    EXPECT_FALSE(first.expired()) << "a node still shows a frame of the sheet";

    a.reset();
    director().textures().purgeUnused();
    // The frame cache still knows the sheet at this point, so that knowledge must not count as a
    // use of the picture.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(director().textures().size(), 0u);

    // Asked for again, the frame comes back where it was, on a fresh picture.
    auto again = eng::Sprite::withFrame("b.png");
    // No addSheet() was called again: the rectangles outlive the picture, and only the picture is
    // loaded anew.
    EXPECT_EQ(again->displayFrame()->rect, eng::Rect(16, 0, 8, 4));
    EXPECT_EQ(again->displayFrame()->texture->pixelSize(), eng::Size(64, 32));
    EXPECT_EQ(director().textures().size(), 1u);
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(EngineCaches, PictureFramesAndPlaceholdersArePurgedAndComeBackAlike) {
    write("hd/title.png", pngHeader(30, 12));
    struct Case {
        const char* name;
        eng::Size size;
        bool placeholder;
    };
    for (const Case& c : {Case{"title.png", {30, 12}, false}, Case{"nowhere.png", {32, 32}, true}}) {
        std::weak_ptr<eng::Texture> shown;
        {
            auto sprite = eng::Sprite::withFrame(c.name);
            shown = sprite->displayFrame()->texture;
        }
        director().textures().purgeUnused();
        EXPECT_TRUE(shown.expired()) << c.name;
        auto back = eng::Sprite::withFrame(c.name);
        EXPECT_EQ(back->contentSize(), c.size) << c.name;
        EXPECT_EQ(back->displayFrame()->texture->isPlaceholder(), c.placeholder) << c.name;
    }
    EXPECT_EQ(logCount(), 1u);  // the missing picture is told once, however often it comes back
}

/// A headless backend that notes which pictures were loaded to decode only when shown.
class NotingBackend : public eng::HeadlessBackend {
  public:
    // Notes the file name, then loads by the ordinary way, so the test sees which way was chosen
    // while the textures stay ordinary ones.
    [[nodiscard]] eng::TexturePtr loadTextureWhenShown(const std::string& path) override {
        whenShown.push_back(fs::path(path).filename().string());
        return loadTexture(path);
    }
    std::vector<std::string> whenShown;
};

TEST_F(EngineCaches, ASheetLoadedWhenShownHandsItsPictureToTheBackendSoAndSharesItLikeAnyOther) {
    auto noting = std::make_unique<NotingBackend>();
    // Taken before the move; the director then owns the object, and the reference holds as long as
    // that backend stays set.
    NotingBackend& backend = *noting;
    director().setBackend(std::move(noting));
    write("hd/panel.png", pngHeader(64, 64));
    write("hd/panel.plist", "texture panel.png\nframe board.png 0 0 32 32\nframe button.png 32 0 16 8\n");
    // A decoy under the name of a frame: were the file preferred to the sheet, the content size
    // below would be 4 × 4 and not 32 × 32.
    write("hd/board.png", pngHeader(4, 4));
    director().frames().addSheet("panel.plist", eng::PictureLoad::WhenShown);
    EXPECT_TRUE(backend.whenShown.empty());  // nothing asked for yet

    auto board = eng::Sprite::withFrame("board.png");  // the sheet's frame, not the file of that name
    auto button = eng::Sprite::withFrame("button.png");
    EXPECT_EQ(backend.whenShown, std::vector<std::string>{"panel.png"});
    EXPECT_EQ(board->displayFrame()->texture, button->displayFrame()->texture);
    EXPECT_EQ(board->contentSize(), eng::Size(32, 32));
    // The same file asked for the usual way is the picture already loaded.
    EXPECT_EQ(director().textures().load("panel.png"), board->displayFrame()->texture);
    EXPECT_EQ(backend.whenShown.size(), 1u);
}

/// What a sprite's draw hands the renderer: the source as a share of the
/// picture (texture coordinates) and the quad, and which file it comes from.
struct DrawnQuad {
    std::string file;
    eng::Rect uv;
    eng::Quad quad;
};

// Draws the sprite once into a recorder and returns the last drawTexture() call; solids and clips
// are ignored. If nothing is drawn, the file name stays empty.
DrawnQuad drawOf(eng::Sprite& sprite) {
    struct Recorder final : eng::RenderContext {
        void drawTexture(const eng::Texture& tex, const eng::Rect& source, const eng::Quad& quad, eng::Color4,
                         eng::Blend) override {
            // Dividing by the picture's size removes its resolution: 32 pixels of 64 and 16 of 32
            // both give 0.5. The file name keeps its folder, as in hd/half.png, since only that
            // tells the sets apart.
            const eng::Size px = tex.pixelSize();
            drawn = {fs::path(tex.path()).parent_path().filename().string() + "/" +
                         fs::path(tex.path()).filename().string(),
                     {source.origin.x / px.width, source.origin.y / px.height, source.size.width / px.width,
                      source.size.height / px.height},
                     quad};
        }
        void drawSolid(const eng::Quad&, eng::Color4) override {}
        void pushClip(const eng::Rect&) override {}
        void popClip() override {}
        DrawnQuad drawn;
    } recorder;
    sprite.setPosition(100, 50);
    sprite.visit(recorder, eng::Affine{}, 1.0f);
    return recorder.drawn;
}

TEST_F(EngineCaches, TheSmallerSetStandsInOnlyWhereItIsAnExactCopyAndDrawsTheSameQuads) {
    // Pictures: exactly half, not half, and only in the chosen set.
    write("hd/half.png", pngHeader(64, 40));
    write("normal/half.png", pngHeader(32, 20));
    write("hd/odd.png", pngHeader(64, 40));
    // Half of 40 is 20, so a height of 21 rules this copy out.
    write("normal/odd.png", pngHeader(32, 21));
    write("hd/only.png", pngHeader(64, 40));
    // Sheets, packed apart in each set: one whose frames are all exactly half, one with a frame that is not.
    write("hd/s.png", pngHeader(256, 128));
    write("hd/s.plist", "texture s.png\nframe a.png 0 0 82 82\nframe b.png 90 4 40 30\n");
    write("normal/s.png", pngHeader(64, 100));
    write("normal/s.plist", "texture s.png\nframe a.png 2 50 41 41\nframe b.png 2 2 20 15\n");
    write("hd/t.png", pngHeader(128, 128));
    write("hd/t.plist", "texture t.png\nframe c.png 0 0 82 82\nframe d.png 82 0 40 30\n");
    write("normal/t.png", pngHeader(64, 64));
    // Half of 30 is 15, but d.png is 16 high here. One such frame keeps the whole sheet on hd, so
    // c.png stays there too, although 41 × 41 is an exact half.
    write("normal/t.plist", "texture t.png\nframe c.png 0 0 41 41\nframe d.png 41 0 20 16\n");

    struct Case {
        const char* frame;
        const char* standInFile;  // the file drawn once the smaller set stands in
    };
    const Case cases[] = {
        {"half.png", "normal/half.png"}, {"odd.png", "hd/odd.png"}, {"only.png", "hd/only.png"},
        {"a.png", "normal/s.png"},       {"b.png", "normal/s.png"}, {"c.png", "hd/t.png"},
        {"d.png", "hd/t.png"},
    };
    std::vector<DrawnQuad> full;
    for (const char* sheet : {"s.plist", "t.plist"}) director().frames().addSheet(sheet);
    for (const Case& c : cases) full.push_back(drawOf(*eng::Sprite::withFrame(c.frame)));

    director().frames().clear();
    director().textures().clear();
    director().resources().setStandInSet("normal", 2);
    for (const char* sheet : {"s.plist", "t.plist"}) director().frames().addSheet(sheet);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.frame);
        const DrawnQuad shown = drawOf(*eng::Sprite::withFrame(c.frame));
        EXPECT_EQ(shown.file, c.standInFile);
        EXPECT_EQ(full[i].file.substr(0, 3), "hd/");
        EXPECT_EQ(shown.quad.bl, full[i].quad.bl);
        EXPECT_EQ(shown.quad.tr, full[i].quad.tr);
        // The shares are compared for an unchanged file only: the two s sheets are packed
        // differently, so a.png starts at 0 in one and at 2/64 in the other.
        if (shown.file == full[i].file) {
            EXPECT_EQ(shown.uv, full[i].uv);
        }
    }
    // The share of the smaller sheet a frame covers is its own rectangle there.
    const DrawnQuad a = drawOf(*eng::Sprite::withFrame("a.png"));
    EXPECT_EQ(a.uv, eng::Rect(2.0f / 64, 50.0f / 100, 41.0f / 64, 41.0f / 100));
    EXPECT_EQ(logCount(), 0u);
}

// A track whose file is missing is remembered, and playMissed() starts it once the file is there.
// A stop, a pause without a resume, or another track that is found holds it back.
TEST_F(EngineCaches, MusicAskedForBeforeItsFileArrivesPlaysWhenItDoes) {
    auto& backend = dynamic_cast<eng::HeadlessBackend&>(*director().backend());
    const std::string playIt = "play " + (root_ / "sound/game_music.wav").string();
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool playsOnArrival;
    };
    const Case cases[] = {
        {"nothing else", [] {}, true},
        {"stopped", [] { eng::music::stop(); }, false},
        {"paused", [] { eng::music::pause(); }, false},
        {"paused and resumed", [] { eng::music::pause(), eng::music::resume(); }, true},
        {"another track found",
         [this] { write("sound/other.wav", "RIFF"), eng::music::play("sound/other.wav"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, above all the file that would make play() succeed at
        // once. Removing a file that is not there is no error.
        eng::music::stop();
        fs::remove(root_ / "sound/game_music.wav");
        eng::music::play("sound/game_music.wav");
        EXPECT_FALSE(eng::music::isPlaying());
        c.meanwhile();
        write("sound/game_music.wav", "RIFF");
        // Taken after `meanwhile`, whose own calls must not count. The last entry alone might be
        // an old one, so the list must have grown too.
        const std::size_t callsBefore = backend.musicCalls().size();
        EXPECT_EQ(eng::music::playMissed(), c.playsOnArrival);
        const bool played =
            backend.musicCalls().size() > callsBefore && backend.musicCalls().back() == playIt;
        EXPECT_EQ(played, c.playsOnArrival);
        EXPECT_FALSE(eng::music::playMissed()) << "a missed track plays once";
    }
}

TEST_F(EngineCaches, MusicPlaysResolvedFilesAndIsRecordedHeadless) {
    write("sound/game_music.wav", "RIFF");
    auto& backend = dynamic_cast<eng::HeadlessBackend&>(*director().backend());
    eng::music::play("sound/game_music.wav");
    EXPECT_TRUE(eng::music::isPlaying());
    eng::music::pause();
    EXPECT_FALSE(eng::music::isPlaying());
    eng::music::resume();
    EXPECT_TRUE(eng::music::isPlaying());
    eng::music::stop();
    eng::music::resume();  // nothing to resume after a stop
    EXPECT_FALSE(eng::music::isPlaying());
    // The missing file makes no entry: the list below ends with the resume before it, which
    // reaches the backend although nothing plays.
    eng::music::play("sound/none.wav");
    EXPECT_FALSE(eng::music::isPlaying());
    const std::vector<std::string> expected = {"play " + (root_ / "sound/game_music.wav").string(), "pause",
                                               "resume", "stop", "resume"};
    EXPECT_EQ(backend.musicCalls(), expected);
}

}  // namespace

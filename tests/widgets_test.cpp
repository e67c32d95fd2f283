// The shared widgets on the headless backend: buttons, digit-strip numbers,
// the popup frame and the sound call.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

// Builds widgets on an empty layer of a real scene and checks the nodes they add, the presses they
// answer and the calls they make. Each test starts the director again with a headless backend, so
// the scene and screen_ are new, while the log, profile and host bridge are shared objects that
// tests clear or set themselves. Taps go through the director's touch handling, and recorder turns
// presses into a list of tags. The derived fixtures vary the window size or catch sound calls.
class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override { startWithWindow({640, 960}); }

    /// A running scene with one empty screen layer in a window of `size`.
    void startWithWindow(eng::Size size) {
        eng::Director& director = eng::Director::get();
        director.setBackend(std::make_unique<eng::HeadlessBackend>());
        director.resources().setRoot(ORCHARD_TEST_RES_DIR);
        director.resources().setResourceDirectory("hd");
        director.resources().setVariant("zh");  // the captioned pictures, as boot() chooses them
        // Frame and design size are the same, so no scaling comes between window and layout
        // coordinates.
        director.setFrameSize(size);
        director.setDesignResolution(size);
        auto scene = eng::Scene::create();
        // screen_ does not own the layer: the scene does, and the scene is moved to the director
        // below. The pointer is good until the next startWithWindow.
        screen_ = scene->addChild(eng::Layer::create());
        director.runWithScene(std::move(scene));
        frame();
    }
    static void frame() { eng::Director::get().mainLoop(1.0f / 60.0f); }
    static void tap(eng::Vec2 p) {
        // Began and ended share the touch id and the point, so this is a complete press without
        // movement and without a frame in between.
        auto& touches = eng::Director::get().touches();
        touches.touchBegan({1, p, p, p});
        touches.touchEnded({1, p, p, p});
    }
    /// Records every press of the buttons it hands out.
    eng::ButtonItem::Handler recorder() {
        // The handler holds a pointer to the fixture, so its buttons must not be pressed once the
        // test is over.
        return [this](eng::ButtonItem* item) { pressedTags_.push_back(item->tag()); };
    }

    eng::Node* screen_ = nullptr;
    std::vector<int> pressedTags_;
};

TEST_F(WidgetsTest, ButtonIsAMenuCentredOnItsPointCarryingTheTag) {
    const eng::Vec2 at = designPoint(160, 240);
    eng::Menu* menu = widgets::addButton(screen_,
                                         {.normal = "btn_back.png",
                                          .pressed = "btn_back_sel.png",
                                          .position = at,
                                          .z = 10,
                                          .tag = 7,
                                          .files = true},
                                         recorder());

    ASSERT_EQ(screen_->getChildByTag(7), menu);
    EXPECT_EQ(menu->zOrder(), 10);
    // The tag sits on both nodes: lookups on the screen find the menu by it, and the press handler
    // reads it from the item.
    EXPECT_EQ(menu->item()->tag(), 7);
    const eng::Size size = menu->item()->contentSize();
    ASSERT_GT(size.width, 0);
    // Converting the middle of the item's own box tests where it is drawn, whatever anchor the
    // item or its menu uses.
    const eng::Vec2 centre = menu->item()->convertToWorldSpace({size.width / 2, size.height / 2});
    EXPECT_FLOAT_EQ(centre.x, at.x);
    EXPECT_FLOAT_EQ(centre.y, at.y);

    tap(at);
    EXPECT_EQ(pressedTags_, std::vector<int>{7});
}

TEST_F(WidgetsTest, HiddenButtonStaysHiddenAndDeafUntilShownByTag) {
    const eng::Vec2 at = designPoint(100, 100);
    widgets::addButton(
        screen_,
        {.normal = "btn_gwsj.png", .position = at, .z = 5, .tag = 31, .visible = false, .files = true},
        recorder());
    // Half a second of frames shows that nothing brings the button into view on its own.
    for (int i = 0; i < 30; ++i) frame();
    tap(at);
    EXPECT_FALSE(screen_->getChildByTag(31)->isVisible());
    EXPECT_TRUE(pressedTags_.empty());

    screen_->getChildByTag(31)->setVisible(true);
    tap(at);
    // A single entry means the tap made while hidden was dropped, not kept for later.
    EXPECT_EQ(pressedTags_, std::vector<int>{31});
}

TEST_F(WidgetsTest, OneImageButtonPressesToAGreyCopy) {
    eng::Menu* menu = widgets::addButton(
        screen_, {.normal = "ts_close.png", .position = designPoint(267, 170), .z = 10, .tag = 10},
        recorder());
    EXPECT_EQ(menu->item()->normalImage()->color(), eng::kWhite);
    // With no pressed picture given, the normal one is used again, darkened by this tint.
    EXPECT_EQ(menu->item()->pressedImage()->color(), (eng::Color3{150, 150, 150}));
    auto* normal = dynamic_cast<eng::Sprite*>(menu->item()->normalImage());
    auto* pressed = dynamic_cast<eng::Sprite*>(menu->item()->pressedImage());
    ASSERT_TRUE(normal && pressed);
    // Both looks share one frame, so the colour is the only thing that tells them apart.
    EXPECT_EQ(normal->displayFrame(), pressed->displayFrame());

    eng::Menu* two = widgets::addButton(screen_,
                                        {.normal = "ts_true.png",
                                         .pressed = "ts_close.png",
                                         .position = designPoint(155, 32),
                                         .z = 10,
                                         .tag = 11},
                                        recorder());
    // A button with its own pressed picture keeps that picture's colours.
    EXPECT_EQ(two->item()->pressedImage()->color(), eng::kWhite);
}

TEST_F(WidgetsTest, AnchoredButtonPutsThatPointOfItsItemOnThePosition) {
    const eng::Vec2 at = designPoint(20, 400);
    eng::Menu* menu = widgets::addButton(
        screen_, {.normal = "ts_true.png", .position = at, .z = 1, .tag = 3, .anchor = eng::Vec2{0, 1}},
        recorder());
    const eng::Size size = menu->item()->contentSize();
    // Anchor {0, 1} is the top left corner because y grows upwards, hence the full height here.
    const eng::Vec2 topLeft = menu->item()->convertToWorldSpace({0, size.height});
    EXPECT_FLOAT_EQ(topLeft.x, at.x);
    EXPECT_FLOAT_EQ(topLeft.y, at.y);

    // The button still answers where it is drawn, not where its point is.
    tap({at.x + size.width / 2, at.y - size.height / 2});
    EXPECT_EQ(pressedTags_, std::vector<int>{3});
}

TEST_F(WidgetsTest, NumberZeroDrawsOneGlyph) {
    auto* label = dynamic_cast<eng::NumberLabel*>(
        widgets::addImageNum(screen_, 0, "num_gk.png", designPoint(100, 100), {0.5f, 0.5f}, 3, 44));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(screen_->getChildByTag(44), label);
    EXPECT_EQ(label->zOrder(), 3);
    EXPECT_EQ(label->string(), "0");
    const eng::Size strip = eng::Director::get().textures().load("num_gk.png")->pixelSize();
    // The strip holds ten digits side by side. A digit's width is cut to whole pixels, so a strip
    // 125 wide would give 12, not 12.5.
    EXPECT_FLOAT_EQ(label->contentSize().width, static_cast<float>(static_cast<int>(strip.width / 10)));
    EXPECT_FLOAT_EQ(label->contentSize().height, static_cast<float>(static_cast<int>(strip.height)));
}

TEST_F(WidgetsTest, RightAnchoredNumberGrowsLeftwards) {
    const eng::Vec2 at = designPoint(300, 200);
    float previousLeft = at.x;
    // These have 1, 2, 4 and 7 digits, so each label must reach further left than the one before
    // while its right edge stays put. The number doubles as the tag, which keeps the tags
    // distinct.
    for (int number : {7, 42, 9001, 1234567}) {
        eng::Node* label = widgets::addImageNum(screen_, number, "num_main.png", at, {1.0f, 0.5f}, 1, number);
        const eng::Rect box = label->boundingBox();
        EXPECT_FLOAT_EQ(box.maxX(), at.x) << number;
        EXPECT_LT(box.minX(), previousLeft) << number;
        EXPECT_FLOAT_EQ(box.minY() + box.size.height / 2, at.y) << number;
        previousLeft = box.minX();
    }
}

TEST_F(WidgetsTest, AnimationFrameMissingFromTheSheetsComesFromItsPictureFile) {
    eng::Director::get().frames().addSheet("img_menu.plist");
    // Cleared after the sheet is loaded, so the lines counted below come from the lookups alone.
    eng::LogCapture::shared().clear();
    const eng::SpriteFramePtr inSheet = widgets::frameOrPicture("menu_title0.png");
    ASSERT_NE(inSheet, nullptr);
    EXPECT_TRUE(eng::LogCapture::shared().lines().empty());

    // A picture file, not a frame of any loaded sheet: logged once, then cached as a frame.
    const eng::SpriteFramePtr fromFile = widgets::frameOrPicture("btn_back.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(eng::LogCapture::shared().lines(), (std::vector<std::string>{"NULL"}));
    EXPECT_EQ(eng::Director::get().frames().find("btn_back.png"), fromFile);
    const eng::Size picture = eng::Director::get().textures().load("btn_back.png")->pixelSize();
    EXPECT_EQ(eng::Sprite::withFrame("btn_back.png")->contentSize(), picture) << "the whole picture";
    // The second request returns the same frame, and the log still holds one line, so the miss was
    // not repeated.
    EXPECT_EQ(widgets::frameOrPicture("btn_back.png"), fromFile);
    EXPECT_EQ(eng::LogCapture::shared().lines().size(), 1u);
}

TEST_F(WidgetsTest, PopupNodesAreHiddenUntilOpened) {
    bool popupOpen = false;
    EXPECT_EQ(screen_->getChildByTag(widgets::kPopupFrameTag), nullptr);
    // Before initTsLayer there is no frame to open: the call returns null and must leave the flag
    // false, or the screen would believe a popup is up.
    EXPECT_EQ(widgets::openPopupFrame(screen_, popupOpen), nullptr);
    EXPECT_FALSE(popupOpen);

    widgets::initTsLayer(screen_);
    auto* dim = dynamic_cast<eng::ColorLayer*>(screen_->getChildByTag(20000));
    auto* frameNode = dynamic_cast<eng::Sprite*>(screen_->getChildByTag(20001));
    ASSERT_TRUE(dim && frameNode);
    EXPECT_FALSE(dim->isVisible());
    EXPECT_FALSE(frameNode->isVisible());
    EXPECT_EQ(dim->zOrder(), 10000);
    EXPECT_EQ(frameNode->zOrder(), 10000);
    EXPECT_EQ(dim->opacity(), 120);
    EXPECT_EQ(dim->color(), (eng::Color3{0, 0, 0}));
    EXPECT_EQ(dim->contentSize(), eng::Director::get().winSize());
    // Anchored by its top left corner, so the popup hangs down from this point.
    EXPECT_EQ(frameNode->anchorPoint(), (eng::Vec2{0, 1}));
    EXPECT_EQ(frameNode->position(), designPoint(10, 380));

    // The content of an earlier popup is gone when the next one opens.
    frameNode->addChild(eng::Sprite::withFrame("ts_true.png"), 10, 10);
    eng::Node* content = widgets::openPopupFrame(screen_, popupOpen);
    EXPECT_EQ(content, frameNode);
    EXPECT_TRUE(popupOpen);
    EXPECT_TRUE(dim->isVisible());
    EXPECT_TRUE(frameNode->isVisible());
    // The one child left is the background that opening adds; the sprite with tag 10 went with the
    // old content.
    ASSERT_EQ(frameNode->children().size(), 1u);
    EXPECT_EQ(frameNode->getChildByTag(10), nullptr);

    widgets::closePopupFrame(screen_, popupOpen);
    EXPECT_FALSE(popupOpen);
    // Closing hides the two nodes and leaves them in the tree, ready for the next opening.
    EXPECT_FALSE(dim->isVisible());
    EXPECT_FALSE(frameNode->isVisible());
}

struct PopupScaleCase {
    eng::Size window;
    float scaleY;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PopupScaleCase;
// otherwise failures print raw bytes.
void PrintTo(const PopupScaleCase& c, std::ostream* out) {
    *out << c.window.width << "x" << c.window.height << " stretches by " << c.scaleY;
}

class PopupBackground : public WidgetsTest, public ::testing::WithParamInterface<PopupScaleCase> {
  protected:
    // Replaces the base SetUp instead of calling it, so the window is started once, at the case's
    // size.
    void SetUp() override { startWithWindow(GetParam().window); }
};

TEST_P(PopupBackground, StretchesOnlyInHeight) {
    bool popupOpen = false;
    widgets::initTsLayer(screen_);
    eng::Node* frameNode = widgets::openPopupFrame(screen_, popupOpen);
    ASSERT_NE(frameNode, nullptr);
    ASSERT_EQ(frameNode->children().size(), 1u);
    eng::Node* background = frameNode->children().front().get();
    EXPECT_EQ(background->anchorPoint(), (eng::Vec2{0, 0}));
    EXPECT_EQ(background->position(), designPoint(0, 0));
    // The width keeps its scale at all four window sizes, even the one 320 wide.
    EXPECT_FLOAT_EQ(background->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(background->scaleY(), GetParam().scaleY);
}

// Three cases follow height / 480 / 2: 960 gives 1, 480 gives 0.5 and 1280 about 1.33. The window
// of 1136 is the exception, as the formula would give about 1.18 and 1.2 is expected.
INSTANTIATE_TEST_SUITE_P(Windows, PopupBackground,
                         ::testing::Values(PopupScaleCase{{640, 960}, 1.0f}, PopupScaleCase{{320, 480}, 0.5f},
                                           PopupScaleCase{{640, 1136}, 1.2f},  // the tall shape exactly
                                           PopupScaleCase{{720, 1280}, 1280.0f / 480.0f / 2.0f}),
                         [](const auto& info) {
                             // Sizes are cast to int because test names may not contain a decimal
                             // point: the first case becomes Window640x960.
                             return "Window" + std::to_string(static_cast<int>(info.param.window.width)) +
                                    "x" + std::to_string(static_cast<int>(info.param.window.height));
                         });

class SoundEffects : public WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        host::HostBridge::shared().clearCalls();  // calls earlier tests in this process made
        host::HostBridge::shared().registerOperation(
            host::kEngineClass, "playEffect", "(Ljava/lang/String;)V",
            [](const std::vector<host::Value>&) { return host::Value{}; });
    }
    // The bridge outlives the test, so the operation is removed before another test can meet it.
    void TearDown() override { host::HostBridge::shared().unregisterAll(); }
};

TEST_F(SoundEffects, SoundOffMakesNoHostCall) {
    // The setting lives in the shared profile, so each sound test sets it itself and does not rely
    // on what an earlier one left.
    ZQ_App::share()->set(ZQ_App::share()->sound(), false);
    widgets::tw_playEffect("sound/click.wav");
    widgets::tw_playEffect("sound/click2.wav");
    EXPECT_TRUE(host::HostBridge::shared().calls().empty());
}

TEST_F(SoundEffects, SoundOnMakesOneUnloggedCallPerEffect) {
    ZQ_App::share()->set(ZQ_App::share()->sound(), true);
    // The log is not cleared here, so its size is compared before and after.
    const auto logBefore = eng::LogCapture::shared().lines().size();
    widgets::tw_playEffect("sound/click.wav");
    widgets::tw_playEffect("sound/click2.wav");

    const auto& calls = host::HostBridge::shared().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, host::kEngineClass);
    EXPECT_EQ(calls[0].name, "playEffect");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    // std::string is spelled out so that the expected value is built from a string, not from a
    // character pointer.
    EXPECT_EQ(calls[0].args, std::vector<host::Value>{std::string("sound/click.wav")});
    EXPECT_EQ(calls[1].args, std::vector<host::Value>{std::string("sound/click2.wav")});
    EXPECT_EQ(eng::LogCapture::shared().lines().size(), logBefore);
}

}  // namespace

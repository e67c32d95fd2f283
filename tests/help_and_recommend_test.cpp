// The help pages and the recommended games: what each shows, the download
// buttons' calls to the host, and where Back leads.

#include <string>
#include <vector>

#include "engine/core/scroll_view.h"
#include "harness/fake_host.h"
#include "screens/zq_help.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_tuijian.h"
#include "screens_fixture.h"
#include "shell/scaling.h"

// Opens the help and recommended-games screens in a headless session and checks them from outside.
// A test opens a screen, sends keys, touches or taps, lets session time pass, and then reads the
// node tree, the current screen, the sounds played, the log and the arguments the host received.
// Where earlier activity could already have raised a sound or log count, it is read before the
// action and compared with the value after it.
class InformationScreensTest : public ScreenTest {};

TEST_F(InformationScreensTest, HelpHoldsItsFourPagesOnCardsSideBySide) {
    open(ScreenId::Help);
    auto* help = session().screenAs<ZQ_Help>();
    ASSERT_NE(help, nullptr);
    eng::Node* container = help->helpScroll->container();
    const float w = help->contentSize().width;
    EXPECT_EQ(container->contentSize(), (eng::Size{4 * w, help->contentSize().height}));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        eng::Sprite* page = spriteShowing(container, "help" + std::to_string(k) + ".png");
        ASSERT_NE(page, nullptr);
        // Page k is centred in a slot one screen wide: k = 2 gives 2.5 * w, which must also be
        // design x 320 * 2 + 160 = 800.
        EXPECT_FLOAT_EQ(page->position().x, (static_cast<float>(k) + 0.5f) * w);
        EXPECT_EQ(page->position(), designPoint(320.0f * static_cast<float>(k) + 160, 240));
    }
    // Each picture sits on a card of its own, drawn first.
    int cards = 0;
    for (const auto& child : container->children()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
        if (sprite != nullptr && sprite->displayFrame() != nullptr &&
            sprite->displayFrame()->name == "ts_bg.png")
            ++cards;
    }
    EXPECT_EQ(cards, 4);
}

TEST_F(InformationScreensTest, BackLeadsWhereEachScreenWasOpenedFrom) {
    struct Case {
        const char* name;
        ScreenId id;
        bool toHub;  // else the title menu
    };
    for (const Case c : {Case{"help", ScreenId::Help, true}, Case{"recommend", ScreenId::Recommend, false}}) {
        SCOPED_TRACE(c.name);
        open(c.id);
        const int clicks = played("sound/click2.wav");
        session().pressBack();
        session().pressMenu();
        // The second gives a key that did start a change of screen time to show it.
        session().advanceSeconds(1.0);
        EXPECT_FALSE(session().screenAs<ZQ_Main>() || session().screenAs<ZQ_Menu>()) << "the keys only log";
        // The recommended games' Back shares its tag with a download button: touch it where it is.
        session().touch(designPoint(44, 26));
        EXPECT_EQ(played("sound/click2.wav"), clicks + 1);
        // The click counts at the touch, but the screen behind Back is looked for only once the
        // transition is over.
        session().finishTransition();
        if (c.toHub) {
            EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);
        } else {
            EXPECT_NE(session().screenAs<ZQ_Menu>(), nullptr);
        }
    }
    // Counted over both cases: one press of each key on each of two screens.
    EXPECT_EQ(logCount("Android- KeyBackClicked!"), 2);
    EXPECT_EQ(logCount("Android- keyMenuClicked!"), 2);
}

TEST_F(InformationScreensTest, EachDownloadButtonHandsItsGameToTheHost) {
    open(ScreenId::Recommend);
    auto* shown = session().screenAs<ZQ_TuiJian>();
    ASSERT_NE(shown, nullptr);
    for (int k = 0; k < ZQ_TuiJian::kGameCount; ++k) {
        // The second download button comes before Back among the children with its tag.
        ASSERT_TRUE(tap(ZQ_TuiJian::kFirstDownloadTag + k)) << k;
        session().advanceSeconds(0.5);
    }
    // The tag's offset from the first download tag is the number sent, so taps in tag order give 0
    // to 3. The written-out list also holds kGameCount to four.
    EXPECT_EQ(intArgsOf("tuiJian"), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(played("sound/click.wav"), 4);
    EXPECT_EQ(session().screenAs<ZQ_TuiJian>(), shown) << "the screen stays";
}

TEST_F(InformationScreensTest, AHostWithoutTheOperationOnlyWritesItsLogLines) {
    harness::SessionOptions bare;
    bare.fakeHost = false;
    restart(bare);
    open(ScreenId::Recommend);
    // Read after the screen is open, so lines written while opening it do not count.
    const int missing = logCount("jni:此函数不存在");
    const int finished = logCount("jni-java函数执行完毕");
    ASSERT_TRUE(tap(ZQ_TuiJian::kFirstDownloadTag + 2));
    session().advanceSeconds(0.5);
    EXPECT_EQ(logCount("jni:此函数不存在"), missing + 1) << "the game's call is logged, the click's is not";
    EXPECT_EQ(logCount("jni-java函数执行完毕"), finished + 1);
    EXPECT_NE(session().screenAs<ZQ_TuiJian>(), nullptr);
}

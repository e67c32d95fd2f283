// The title menu: its animations, its buttons and the exit panel the Back key opens.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/render_context.h"
#include "engine/core/sprite.h"
#include "harness/fake_host.h"
#include "host/host_bridge.h"
#include "phone_shapes.h"
#include "profile/zq_app.h"
#include "screens/zq_achievement.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_tuijian.h"
#include "screens_fixture.h"

// Drives the title menu through simulated taps, Back presses and clock steps, then checks the
// pictures shown, the screen reached and the calls and sounds recorded by the host. The accessors
// look the menu up afresh, so they follow a restart or a scene change but need the title menu to
// be the current screen. The exit panel counts as showing only when both it and the dim layer are
// visible. Tests that leave the menu finish the transition before reading the new screen.
class MenuTest : public ScreenTest {
  protected:
    ZQ_Menu& menu() { return *session().screenAs<ZQ_Menu>(); }
    eng::Node* dim() { return menu().getChildByTag(ZQ_Menu::kDimTag); }
    bool panelShows() { return menu().exitPanel->isVisible() && dim()->isVisible(); }
};

TEST_F(MenuTest, AnimationsShowTheirPicturesInTheFrameOrder) {
    struct Animated {
        const char* stem;
        std::vector<int> quarters;  // picture shown in each 0.3 s quarter of the 1.2 s cycle
    };
    // The title row must stay first, because the cycle is timed from sprites[0]. Its row reads:
    // picture 0 for the first 0.3 s, then picture 1 for the remaining 0.9 s.
    const std::vector<Animated> table = {
        {"menu_title", {0, 1, 1, 1}},
        {"menu_sp1", {0, 0, 0, 1}},
        {"menu_sp2", {0, 1, 0, 0}},
        {"menu_sp3", {0, 1, 0, 0}},
    };
    std::vector<eng::Sprite*> sprites;
    for (const auto& a : table) {
        sprites.push_back(spriteShowing(&menu(), a.stem));
        ASSERT_NE(sprites.back(), nullptr) << a.stem;
    }
    // A cycle begins where the title goes back from its resting picture to its shine.
    const double frame = 1.0 / 60.0;
    // Both waits share this budget of 200 frames, about 3.3 s or nearly three cycles, so a title
    // that stands still fails the test instead of hanging it. Waiting for picture 1 first makes
    // the second wait stop at the change to 0, not somewhere inside that quarter.
    int guard = 0;
    while (pictureOf(sprites[0], "menu_title") != 1 && guard++ < 200) session().advanceFrames(1);
    while (pictureOf(sprites[0], "menu_title") != 0 && guard++ < 200) session().advanceFrames(1);
    ASSERT_LT(guard, 200) << "the title never changed its picture";

    // The change is noticed up to one frame after it happens. Taking off half a frame puts the
    // samples within half a frame of the middle of a quarter, well away from the picture changes.
    session().advanceSeconds(0.15 - frame / 2);
    // Eight quarters are two full cycles, so the pictures must also repeat; quarter 5 is checked
    // against column 1.
    for (int quarter = 0; quarter < 8; ++quarter) {
        for (std::size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(pictureOf(sprites[i], table[i].stem), table[i].quarters[quarter % 4])
                << table[i].stem << " in quarter " << quarter;
        session().advanceSeconds(0.3);
    }
}

TEST_F(MenuTest, ThePicturesDecodedWhileTheWindowOpensAreTheOnesItsFirstFrameDraws) {
    // Notes the picture files a frame would draw.
    class PictureFiles final : public eng::RenderContext {
      public:
        void drawTexture(const eng::Texture& tex, const eng::Rect&, const eng::Quad&, eng::Color4,
                         eng::Blend) override {
            // Only the bare file name is kept, without its folder, and the set folds repeated
            // draws of one picture into one entry.
            files.insert(std::filesystem::path(tex.path()).filename().string());
        }
        void drawSolid(const eng::Quad&, eng::Color4) override {}
        void pushClip(const eng::Rect&) override {}
        void popClip() override {}
        std::set<std::string> files;
    } drawn;
    eng::Director::get().runningScene()->visit(drawn, eng::Affine{}, 1.0f);
    const std::set<std::string> decodedAhead(ZQ_Menu::kFirstPictures.begin(), ZQ_Menu::kFirstPictures.end());
    // Equality works both ways: a picture drawn but not listed fails, and so does one listed but
    // not drawn.
    EXPECT_EQ(drawn.files, decodedAhead);
}

TEST_F(MenuTest, TheLightTurnsOnceEveryTwentySeconds) {
    eng::Sprite* light = spriteShowing(&menu(), "menu_light");
    ASSERT_NE(light, nullptr);
    const float before = light->rotation();
    session().advanceSeconds(5.0);
    // Five seconds of a twenty-second turn is a quarter, so 90 degrees. The one degree of slack is
    // about three frames of turning, at 0.3 degrees a frame.
    EXPECT_NEAR(light->rotation() - before, 90.0f, 1.0f);
}

TEST_F(MenuTest, TitleButtonsLeadOnWithAClick) {
    enum class Lands { Hub, Achievements, Recommend };
    struct Case {
        int tag;
        Lands lands;
    };
    for (const Case c :
         {Case{ZQ_Menu::kStartTag, Lands::Hub}, Case{ZQ_Menu::kAchievementsTag, Lands::Achievements},
          Case{ZQ_Menu::kRecommendTag, Lands::Recommend}}) {
        SCOPED_TRACE(c.tag);
        ASSERT_NE(session().screenAs<ZQ_Menu>(), nullptr);
        // The count is taken before the tap, since clicks from the earlier cases add up within the
        // same session.
        const int clicks = played("sound/click.wav");
        ASSERT_TRUE(tap(c.tag));
        session().finishTransition();
        EXPECT_EQ(played("sound/click.wav"), clicks + 1);
        switch (c.lands) {
            case Lands::Hub:
                EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);
                break;
            case Lands::Achievements:
                EXPECT_NE(session().screenAs<ZQ_Achievement>(), nullptr);
                break;
            case Lands::Recommend:
                EXPECT_NE(session().screenAs<ZQ_TuiJian>(), nullptr);
                break;
        }
        // Every case starts from the title menu, so the screen just reached is left again here.
        changeScene(ScreenId::Menu);
        session().finishTransition();
    }
}

TEST_F(MenuTest, BackOpensTheExitPanelAndTheTitleButtonsFallSilent) {
    EXPECT_FALSE(panelShows());
    session().pressBack();
    EXPECT_TRUE(panelShows());
    EXPECT_TRUE(menu().exitPanelOpen);
    session().pressBack();
    EXPECT_TRUE(panelShows()) << "Back again keeps it open";
    EXPECT_EQ(logCount("Android- KeyBackClicked!"), 2);

    // Kept to compare by address: had a tap led elsewhere, the lookup below would no longer give
    // this same menu.
    ZQ_Menu* shown = &menu();
    for (int tag : {ZQ_Menu::kStartTag, ZQ_Menu::kAchievementsTag, ZQ_Menu::kRecommendTag}) {
        // The title buttons still take their touches under the dim layer.
        ASSERT_TRUE(tap(tag)) << tag;
        session().advanceSeconds(1.0);
        EXPECT_EQ(session().screenAs<ZQ_Menu>(), shown) << tag;
    }
    // Covers the whole test so far, so neither the two Back presses nor the three title taps may
    // have made a sound.
    EXPECT_EQ(session().hostCallCount("playEffect"), 0);

    ASSERT_TRUE(tap(ZQ_Menu::kCloseTag, menu().exitPanel));
    EXPECT_FALSE(panelShows());
    EXPECT_FALSE(menu().exitPanelOpen);
    EXPECT_TRUE(intArgsOf("tuiJian").empty());
    ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr) << "start works again at once";
    // The single click belongs to the last start tap, which shows that the close button is silent
    // too.
    EXPECT_EQ(played("sound/click.wav"), 1);
}

TEST_F(MenuTest, ExitPanelEntriesGoToTheHost) {
    session().pressBack();
    // The entries' tags 0 to 3 are also the numbers the host receives. The search is limited to
    // the panel, which has to stay open between taps for the next one to land.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(tap(k, menu().exitPanel)) << k;
    EXPECT_EQ(intArgsOf("tuiJian"), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(panelShows());
    EXPECT_FALSE(session().fakeHost()->exitRequested);
    EXPECT_GE(logCount("jni:此函数存在"), 4);
    EXPECT_EQ(session().hostCallCount("playEffect"), 0) << "the panel's buttons make no sound";

    ASSERT_TRUE(tap(ZQ_Menu::kExitTag, menu().exitPanel));
    EXPECT_TRUE(session().fakeHost()->exitRequested);
    EXPECT_EQ(session().hostCallCount("keyExit"), 1);
    EXPECT_EQ(intArgsOf("tuiJian").size(), 4u) << "exit is no game entry";
}

TEST_F(MenuTest, ExitWithoutTheHostOperationLeavesThePanelOpen) {
    session().pressBack();
    // Removed only after the panel is open, so the exit button is still there to take the tap but
    // has no host operation to reach.
    host::HostBridge::shared().unregisterAll();
    ASSERT_TRUE(tap(ZQ_Menu::kExitTag, menu().exitPanel));
    session().advanceSeconds(0.5);
    EXPECT_TRUE(panelShows());
    EXPECT_EQ(session().hostCallCount("keyExit"), 0);
}

TEST_F(MenuTest, ExitPanelHoldsItsChildrenOnEverySurface) {
    for (const PhoneShape& shape : kPhoneShapes) {
        SCOPED_TRACE(shape.name);
        const eng::Size surface = shape.size;
        harness::SessionOptions options;
        options.surface = surface;
        restart(options);
        session().pressBack();
        // Read after the restart, which replaces the session and with it the earlier menu and its
        // panel.
        eng::Sprite* panel = menu().exitPanel;
        const eng::Size size = panel->contentSize();
        const eng::Vec2 low = panel->convertToWorldSpace({0, 0});
        const eng::Vec2 high = panel->convertToWorldSpace({size.width, size.height});
        const eng::Size win = eng::Director::get().winSize();
        EXPECT_GE(low.x, 0);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.x, win.width);
        EXPECT_LE(high.y, win.height);
        for (int tag : {0, 1, 2, 3, ZQ_Menu::kCloseTag, ZQ_Menu::kExitTag}) {
            // A tag that is missing and a node that is no menu both give null here. The bounds are
            // then taken from the menu's item, the part that has the button's size.
            auto* button = dynamic_cast<eng::Menu*>(panel->getChildByTag(tag));
            ASSERT_NE(button, nullptr) << tag;
            const eng::Size b = button->item()->contentSize();
            const eng::Vec2 bl = button->item()->convertToWorldSpace({0, 0});
            const eng::Vec2 tr = button->item()->convertToWorldSpace({b.width, b.height});
            EXPECT_GE(bl.x, low.x) << tag;
            EXPECT_GE(bl.y, low.y) << tag;
            EXPECT_LE(tr.x, high.x) << tag;
            EXPECT_LE(tr.y, high.y) << tag;
        }
    }
}

TEST_F(MenuTest, MusicOffKeepsTheTitleMenuAndTheHubSilent) {
    // Hearing both tunes with music on comes first; otherwise their absence after the restart
    // would prove nothing.
    EXPECT_TRUE(musicStarted("sound/game_music.wav"));
    ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
    session().finishTransition();
    EXPECT_TRUE(musicStarted("sound/game_music2.wav"));

    // Set before the restart, so the new session opens its title menu with music already off.
    session().profile().set(session().profile().music(), false);
    restart();
    ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Main>(), nullptr);
    EXPECT_FALSE(musicStarted("sound/game_music.wav"));
    EXPECT_FALSE(musicStarted("sound/game_music2.wav"));
    // The exact list also rules out any other music call: one stop from the title menu, one from
    // the hub.
    EXPECT_EQ(session().musicCalls(), (std::vector<std::string>{"stop", "stop"}))
        << "each screen stops the last one's";
}

// The hub: its numbers, its advisor, its buttons and where they lead.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/menu.h"
#include "engine/core/settings_store.h"
#include "profile/zq_app.h"
#include "screens/zq_help.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_set.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens_fixture.h"

// Drives the hub screen through a test session and checks what it shows and where its buttons
// lead. A test that needs saved progress writes it to the session's store first, then calls
// openHub(), which passes through the title menu so the values are reloaded. It then taps by tag
// or touches a point, steps the session's time and looks at nodes, sounds, host calls or log
// lines. The title menu's start button clicks too, so sound counts either include that click or
// are compared with a figure taken once the hub is open.
class HubTest : public ScreenTest {
  protected:
    /// Opens the hub from the start button of a new title menu, which reloads the store.
    void openHub() {
        // Each transition has to finish before the next step: the start button belongs to the
        // title menu, and the hub is looked for only once it has replaced that menu.
        changeScene(ScreenId::Menu);
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Main>(), nullptr);
    }
    // Needs the hub to be the current screen, so tests call it after openHub().
    ZQ_Main& hub() { return *session().screenAs<ZQ_Main>(); }

    /// The texts of the hub's number labels with `tag`, in the order they were added.
    std::vector<std::string> numbers(int tag) {
        std::vector<std::string> texts;
        for (const auto& child : hub().children())
            if (auto* label = dynamic_cast<eng::NumberLabel*>(child.get()); label && label->tag() == tag)
                texts.push_back(label->string());
        return texts;
    }
};

TEST_F(HubTest, NumbersShowTheSavedProgress) {
    // Levels open but never won do not count; achievements count by their flags.
    for (int level : {0, 1, 2, 3, 4}) session().store().setInt("lv_open" + std::to_string(level), 1);
    // Levels 2 and 4 are open but not played, so five open levels still give a pass count of 3.
    for (int level : {0, 1, 3}) session().store().setInt("lv_play" + std::to_string(level), 1);
    for (int k : {0, 5, 23}) session().store().setInt("cj_open" + std::to_string(k), 1);
    session().store().setInt("g_n", 1234);
    session().store().setInt("j_n", 56);
    openHub();  // the title menu reloads the store on the way

    // The order is that of the labels on the hub: 3 levels passed of 30, 3 achievements of 24,
    // then the 56 stored under j_n. Gold has a tag of its own and is read separately.
    EXPECT_EQ(numbers(ZQ_Main::kNumberTag), (std::vector<std::string>{"3", "30", "3", "24", "56"}));
    EXPECT_EQ(numbers(ZQ_Main::kGoldTag), (std::vector<std::string>{"1234"}));
    EXPECT_EQ(session().profile().levelPassCount, 3);
    EXPECT_EQ(session().profile().cjOpenCount, 3);
}

TEST_F(HubTest, TheAdvisorBeckonsUntilBothAreHired) {
    struct Case {
        bool first, second, beckons;
    };
    // All four combinations are tried; only with both flags set does the beckoning stop. The hub
    // is opened anew for each, as the flags are written to the store before it is built.
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second));
        session().store().setBool("r0_o", c.first);
        session().store().setBool("r1_o", c.second);
        openHub();
        // The sprite must exist in every case: once both are hired it is hidden, not absent.
        eng::Sprite* mentor = spriteShowing(&hub(), "mentor");
        ASSERT_NE(mentor, nullptr);
        EXPECT_EQ(mentor->isVisible(), c.beckons);
        // Its two pictures take turns every half second while it beckons.
        const int now = pictureOf(mentor, "mentor");
        session().advanceSeconds(0.5);
        // One comparison covers both outcomes: the picture must have changed after half a second
        // while beckoning, and must be the same one otherwise.
        EXPECT_EQ(pictureOf(mentor, "mentor") != now, c.beckons);
    }
}

TEST_F(HubTest, StartBobsAndTheGiftWiggles) {
    openHub();
    struct Case {
        int tag;
        double period;
        float dx, dy;
    };
    // The start button moves 2 points up and down in 1 second, the gift 3 points on both axes in 2
    // seconds.
    for (const Case c : {Case{ZQ_Main::kStartTag, 1.0, 0, 2}, Case{ZQ_Main::kGiftTag, 2.0, 3, 3}}) {
        SCOPED_TRACE(c.tag);
        eng::Node* node = hub().getChildByTag(c.tag);
        ASSERT_NE(node, nullptr);
        const eng::Vec2 start = node->position();
        eng::Vec2 low = start, high = start;
        // Steps one frame at a time, 60 to the second, so 60 frames for start and 120 for the
        // gift. Keeping the lowest and highest position seen measures the whole travel, wherever
        // in its swing the node began.
        for (int frame = 0; frame < static_cast<int>(c.period * 60); ++frame) {
            session().advanceFrames(1);
            low = {std::min(low.x, node->position().x), std::min(low.y, node->position().y)};
            high = {std::max(high.x, node->position().x), std::max(high.y, node->position().y)};
        }
        EXPECT_NEAR(high.x - low.x, c.dx, 0.2f);
        EXPECT_NEAR(high.y - low.y, c.dy, 0.2f);
        EXPECT_NEAR(node->position().x, start.x, 0.2f) << "back where it began after a period";
        EXPECT_NEAR(node->position().y, start.y, 0.2f);
    }
}

TEST_F(HubTest, SecondStartShowsItsNoteForASecondAndAPressRestartsIt) {
    openHub();
    eng::Node* note = hub().getChildByTag(ZQ_Main::kStartNoteTag);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    ASSERT_TRUE(tap(ZQ_Main::kSecondStartTag));
    session().advanceSeconds(0.1);
    EXPECT_TRUE(note->isVisible());
    session().advanceSeconds(0.5);
    ASSERT_TRUE(tap(ZQ_Main::kSecondStartTag));
    // The presses come at about 0 s and 0.6 s. At 1.4 s a note timed from the first press would be
    // gone; at 1.8 s, 1.2 s after the second, it must be hidden.
    session().advanceSeconds(0.8);
    EXPECT_TRUE(note->isVisible()) << "1.4 s after the first press, 0.8 s after the second";
    session().advanceSeconds(0.4);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(played("sound/click.wav"), 3) << "the title menu's start and two presses";
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);
}

TEST_F(HubTest, ButtonsLeadOnWithTheirSounds) {
    enum class Lands { Menu, Map, Settings, Help, Advisors, Shop };
    struct Case {
        const char* name;
        int tag;
        const char* sound;  // null: silent
        Lands lands;
    };
    const std::vector<Case> table = {
        {"start", ZQ_Main::kStartTag, "sound/click.wav", Lands::Map},
        {"back", ZQ_Main::kBackTag, "sound/click2.wav", Lands::Menu},
        {"advisors", ZQ_Main::kAdvisorsTag, "sound/click.wav", Lands::Advisors},
        {"settings", ZQ_Main::kSettingsTag, "sound/click.wav", Lands::Settings},
        {"help", ZQ_Main::kHelpTag, nullptr, Lands::Help},
        {"shop", ZQ_Main::kShopTag, "sound/click.wav", Lands::Shop},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        openHub();
        // Both counts are taken after openHub(), whose own click would otherwise be added to the
        // button's. The null sound of the help row is never passed to played().
        const int effects = session().hostCallCount("playEffect");
        const int sounds = c.sound != nullptr ? played(c.sound) : 0;
        ASSERT_TRUE(tap(c.tag));
        session().finishTransition();
        if (c.sound != nullptr) {
            EXPECT_EQ(played(c.sound), sounds + 1);
        }
        // The total of all effects is checked as well, so a second, different sound fails the row,
        // and so does any sound from the silent help button.
        EXPECT_EQ(session().hostCallCount("playEffect"), effects + (c.sound != nullptr ? 1 : 0));
        switch (c.lands) {
            case Lands::Menu:
                EXPECT_NE(session().screenAs<ZQ_Menu>(), nullptr);
                break;
            case Lands::Map:
                EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
                break;
            case Lands::Settings:
                EXPECT_NE(session().screenAs<ZQ_Set>(), nullptr);
                break;
            case Lands::Help:
                EXPECT_NE(session().screenAs<ZQ_Help>(), nullptr);
                break;
            case Lands::Advisors:
                EXPECT_NE(session().screenAs<ZQ_Skill>(), nullptr);
                break;
            case Lands::Shop:
                EXPECT_NE(session().screenAs<ZQ_Shop>(), nullptr);
                break;
        }
    }
}

TEST_F(HubTest, ShareGoesToTheHostAndTheHubStays) {
    openHub();
    ZQ_Main* shown = &hub();
    // The shop and share buttons share a tag; share is the one on the right.
    eng::Menu* share = nullptr;
    // There is no break, so the last menu with the tag wins; this relies on share being added
    // after the shop button.
    for (const auto& child : hub().children())
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get()); menu && menu->tag() == ZQ_Main::kShareTag)
            share = menu;
    ASSERT_NE(share, nullptr);
    // The menu's own origin is converted to window coordinates, since a touch is given as a point
    // in the window and the tag would not single out this button.
    session().touch(share->convertToWorldSpace({0, 0}));
    session().advanceSeconds(1.0);
    EXPECT_EQ(session().hostCallCount("share"), 1);
    EXPECT_GE(logCount("jni:此函数存在"), 1);
    EXPECT_EQ(played("sound/click.wav"), 2) << "the title menu's start and share";
    // Comparing the pointer with the one kept earlier shows that the same hub object is still on
    // screen, not a newly built one.
    EXPECT_EQ(session().screenAs<ZQ_Main>(), shown);
}

TEST_F(HubTest, KeysOnlyWriteTheirLogLines) {
    openHub();
    ZQ_Main* shown = &hub();
    session().pressBack();
    session().pressMenu();
    // A second passes before the check so that a scene change started by either key would have
    // time to show.
    session().advanceSeconds(1.0);
    EXPECT_EQ(session().screenAs<ZQ_Main>(), shown);
    EXPECT_EQ(logCount("Android- KeyBackClicked!"), 1);
    EXPECT_EQ(logCount("Android- keyMenuClicked!"), 1);
}

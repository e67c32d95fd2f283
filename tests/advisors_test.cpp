// The advisors screen: its pages, the hire and level-up purchases with their
// popups and single commits, the shortfalls, the ways out and the name change.

#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/settings_store.h"
#include "harness/fake_host.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "screens/name_display.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens/zq_story.h"
#include "screens_fixture.h"
#include "ui/widgets.h"

namespace {

using Tags = ZQ_Skill::AdvisorTags;
// The index goes unchecked into the array, so pass only 0 or 1. The level-up table's page -1 would
// turn into a huge index, which is why that test picks the magic button's tag before it comes
// here.
const Tags& tagsOf(int r) {
    return ZQ_Skill::kAdvisorTags[static_cast<std::size_t>(r)];
}

}  // namespace

class AdvisorsTest : public ScreenTest {
  protected:
    /// What the saved profile holds before the screen opens.
    struct Purse {
        // The defaults equal what the first test below sees on a new profile: nothing to spend,
        // nobody hired, and magic level 1 with 20 magic. A case therefore names only what differs.
        int medals = 0, gold = 0;
        bool hired0 = false, hired1 = false;
        // Level and amount of magic are saved apart, and neither is worked out from the other
        // here. A case that starts at magic level 5 has to give both 5 and 120.
        int skill0 = 1, skill1 = 1, magicLevel = 1, magic = 20;
    };
    // Writes all eight keys, defaults included, so a case in a loop inherits nothing from the case
    // before it. The screen sees the values only after openAdvisors() has gone through the title
    // menu.
    void save(const Purse& p) {
        eng::SettingsStore& store = session().store();
        store.setInt("j_n", p.medals);
        store.setInt("g_n", p.gold);
        store.setBool("r0_o", p.hired0);
        store.setBool("r1_o", p.hired1);
        store.setInt("r0_s_l", p.skill0);
        store.setInt("r1_s_l", p.skill1);
        store.setInt("m_v_l", p.magicLevel);
        store.setInt("m_v", p.magic);
    }
    /// Title menu (which reloads the store), hub, then the hub's advisors button.
    void openAdvisors() {
        // Starting from the title menu works from whatever screen is showing, so loops call this
        // again while a popup is still open. Each transition is finished before the next tap,
        // because that tap looks for a tag of the new screen. The ASSERT_ macros leave with a bare
        // return, which is why the helper is void.
        changeScene(ScreenId::Menu);
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Main::kAdvisorsTag));
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Skill>(), nullptr);
    }
    // Looks the screen up on every call, so nothing stale is held after openAdvisors() has built a
    // new one. It dereferences the result, so the advisors screen must be the current one.
    ZQ_Skill& advisors() { return *session().screenAs<ZQ_Skill>(); }
    // The frame remains a child of the screen after a popup closes and is merely hidden, so
    // finding it does not show that a popup is open.
    eng::Node* popup() { return advisors().getChildByTag(widgets::kPopupFrameTag); }
    // Asks for the flag, the visible frame and exactly one showing copy of the picture. A popup
    // that changed its flag but kept its old picture fails here.
    bool popupShows(const std::string& picture) {
        return advisors().isTsOpen && popup()->isVisible() && picturesShowing(popup(), picture) == 1;
    }
    // A missing node and a hidden one both count as not shown. Where the difference matters, as
    // for the magic button at level 6, the test asks for the node itself.
    bool shows(int tag) {
        eng::Node* node = advisors().getChildByTag(tag);
        return node != nullptr && node->isVisible();
    }
    // A missing label yields "(none)", so the comparison fails with a readable value instead of
    // going through a null pointer.
    std::string text(int tag) {
        auto* label = advisors().childAs<eng::TextLabel>(tag);
        return label != nullptr ? label->string() : "(none)";
    }
    std::string number(int tag) {
        auto* label = advisors().childAs<eng::NumberLabel>(tag);
        return label != nullptr ? label->string() : "(none)";
    }
    int saved(const char* key) { return session().store().getInt(key); }

    /// Counts the commits that reach the file from now on.
    const int* countCommits() {
        // Each call starts again from 0. The caller gets a pointer to the fixture's counter and
        // reads it after the purchase, so it sees commits made later.
        commits_ = 0;
        session().store().setWriteObserver([this](eng::SettingsStore::WriteEvent e) {
            // Other write events are passed over: a purchase may set several keys and still count
            // as one commit.
            if (e == eng::SettingsStore::WriteEvent::Commit) ++commits_;
        });
        return &commits_;
    }

  private:
    int commits_ = 0;
};

// No save() here: the values come from the profile the fixture starts with. Both advisors then go
// through the same course of offer, refusal and notice.
TEST_F(AdvisorsTest, ANewProfileSeesBothOffersAndCannotPayForThem) {
    openAdvisors();
    EXPECT_EQ(advisors().curRole, 0);
    // Advisor 0's page: its selected empty head, its silhouette and its story; advisor 1 only its head.
    for (int tag :
         {tagsOf(0).headFreeSelected, tagsOf(0).pictureFree, tagsOf(0).description, tagsOf(1).headFree})
        EXPECT_TRUE(shows(tag)) << tag;
    // The absent nodes matter as much as the present ones: advisor 0 must not look hired, and
    // nothing of advisor 1's page may show through except the head.
    for (int tag : {tagsOf(0).picture, tagsOf(0).levelUp, tagsOf(0).levelText, tagsOf(1).description,
                    tagsOf(1).pictureFree, tagsOf(1).headFreeSelected})
        EXPECT_FALSE(shows(tag)) << tag;
    EXPECT_EQ(number(ZQ_Skill::kMedalsTag), "0");
    EXPECT_EQ(number(ZQ_Skill::kGoldTag), "0");
    EXPECT_EQ(number(ZQ_Skill::kMagicLevelTag), "1");
    EXPECT_EQ(number(ZQ_Skill::kMagicValueTag), "20");

    struct Case {
        int advisor;
        const char* title;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{0, "男顾问", {"男顾问", "需要奖牌2", "需要金币100"}},
                          Case{1, "女顾问", {"女顾问", "需要奖牌2", "需要金币2000"}}}) {
        SCOPED_TRACE(c.title);
        // A press on the other page's empty head only turns the page; on the shown page
        // its head and its silhouette offer the hire.
        if (c.advisor == 1) {
            // The first press selects page 1 and must open no popup. The silhouette is pressed
            // only after that, as it belongs to the page now shown.
            ASSERT_TRUE(tap(tagsOf(1).headFree));
            EXPECT_EQ(advisors().curRole, 1);
            EXPECT_FALSE(advisors().isTsOpen);
            EXPECT_TRUE(shows(tagsOf(0).headFree));
            EXPECT_TRUE(shows(tagsOf(1).headFreeSelected));
            ASSERT_TRUE(tap(tagsOf(1).pictureFree));
        } else {
            ASSERT_TRUE(tap(tagsOf(0).headFreeSelected));
        }
        ASSERT_TRUE(popupShows("ts_gyyb.png"));
        EXPECT_EQ(textsOf(popup()), c.texts);
        EXPECT_EQ(buttonLooks(popup()), (std::vector<std::string>{"ts_close.png", "ts_true.png"}));

        // The confirm button replaces the offer with the notice inside the same frame, so the
        // checks that follow read popup() again.
        ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
        EXPECT_TRUE(popupShows("ts_jpbz.png")) << "short of both: the medals are named";
        EXPECT_EQ(buttonLooks(popup()), (std::vector<std::string>{"ts_true.png", "ts_shop.png"}));
        EXPECT_FALSE(session().profile().r0_o() || session().profile().r1_o());
        EXPECT_EQ(saved("g_n"), 0);
        EXPECT_EQ(saved("j_n"), 0);
        // Here the same button picture only closes the notice. This has to happen before the next
        // round, because the heads ignore presses while a popup is open.
        ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
        EXPECT_FALSE(advisors().isTsOpen);
        EXPECT_FALSE(popup()->isVisible());
    }
}

TEST_F(AdvisorsTest, HiringPaysAndHiresInOneCommitThatSurvivesARestart) {
    // Exactly the price of advisor 0, so both balances must end at 0 and a purse that just
    // suffices is accepted.
    save({.medals = 2, .gold = 100});
    openAdvisors();
    ASSERT_TRUE(tap(tagsOf(0).pictureFree));
    // Counting begins once the offer is open, so only writes caused by the confirm button are
    // included.
    const int* commits = countCommits();
    ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
    // Payment and hire must reach the file together. With two commits, a stop between them could
    // leave the medals and gold spent and the advisor not hired.
    EXPECT_EQ(*commits, 1);

    EXPECT_TRUE(popupShows("ts_gycg.png"));
    EXPECT_EQ(saved("j_n"), 0);
    EXPECT_EQ(saved("g_n"), 0);
    EXPECT_TRUE(session().store().getBool("r0_o"));
    EXPECT_EQ(number(ZQ_Skill::kMedalsTag), "0");
    EXPECT_EQ(number(ZQ_Skill::kGoldTag), "0");
    for (int tag : {tagsOf(0).headHiredSelected, tagsOf(0).picture, tagsOf(0).icon, tagsOf(0).levelText,
                    tagsOf(0).effectText, tagsOf(0).levelUp, tagsOf(0).description})
        EXPECT_TRUE(shows(tag)) << tag;
    // The silhouette and the portrait stand for the two states of one advisor, so the hire has to
    // hide the first as it shows the second.
    EXPECT_FALSE(shows(tagsOf(0).pictureFree));
    // Costs and effects are compared as whole texts. In these tests the fruit count is the level
    // plus 4: 5 at level 1, 6 at level 2 and 10 at level 6.
    EXPECT_EQ(text(tagsOf(0).levelText), "闪电:等级1 消耗魔法:30");
    EXPECT_EQ(text(tagsOf(0).effectText), "随机消除5个水果");

    ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
    // The head of the hired page already shown changes nothing.
    ASSERT_TRUE(tap(tagsOf(0).headHiredSelected));
    EXPECT_FALSE(advisors().isTsOpen);
    EXPECT_EQ(advisors().curRole, 0);

    // After the restart the hire can come only from what was committed. Advisor 1 must still be on
    // offer, which shows that the two flags are kept apart.
    restart();
    openAdvisors();
    EXPECT_TRUE(session().profile().r0_o());
    EXPECT_TRUE(shows(tagsOf(0).picture));
    EXPECT_TRUE(shows(tagsOf(1).headFree));
}

// One purchase per row, for both skills and the magic level, each from a low level and up to the
// top one between them. Every row checks the offer, the single commit, the balances and the
// redrawn page.
TEST_F(AdvisorsTest, LevelUpsCostTheirTableEntryAndShowTheNewLevel) {
    struct Case {
        const char* name;
        Purse before;
        int page;           // the advisor page to open, or -1 for the magic level
        int medals, gold;   // what it costs
        // Compared in full with the popup's first text. For skill 1 the offer ends at 18, while
        // the page's label for the same level ends in 秒.
        std::string offer;  // what the offer promises
        const char* key;    // what it raises
        int after;
        // The first number is the label's tag on the screen, written out here and not taken from
        // tagsOf(), so renumbering those labels means changing these rows.
        std::vector<std::pair<int, std::string>> texts;  // labels after it
        bool buttonStays;
    };
    // The purses mostly hold the exact price. The row for skill 1 has 12 medals against a price of
    // 10, so 2 must remain while its 10000 gold goes to 0.
    const std::vector<Case> table = {
        {"skill 0 from 1",
         {.medals = 0, .gold = 100, .hired0 = true},
         0,
         0,
         100,
         "随机消除6个水果",
         "r0_s_l",
         2,
         {{26, "闪电:等级2 消耗魔法:45"}, {27, "随机消除6个水果"}},
         true},
        {"skill 1 from 5",
         {.medals = 12, .gold = 10000, .hired1 = true, .skill1 = 5},
         1,
         10,
         10000,
         "增加游戏时间18",
         "r1_s_l",
         6,
         {{36, "轮回:等级6 消耗魔法:130"}, {37, "增加游戏时间18秒"}},
         false},
        {"magic from 1", {.medals = 2, .gold = 100}, -1, 2, 100, "数值30", "m_v_l", 2, {}, true},
        {"magic from 5",
         {.medals = 10, .gold = 10000, .magicLevel = 5, .magic = 120},
         -1,
         10,
         10000,
         "数值150",
         "m_v_l",
         6,
         {},
         false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // The previous round leaves its success popup open. Saving first and then passing through
        // the title menu gives this round a new screen and a freshly loaded profile.
        save(c.before);
        openAdvisors();
        const bool magic = c.page < 0;
        // The screen opens on page 0, so advisor 1's level-up button can be pressed only after a
        // press on that advisor's head.
        if (c.page == 1) {
            ASSERT_TRUE(tap(tagsOf(1).headHired));
        }
        const int button = magic ? ZQ_Skill::kMagicUpTag : tagsOf(c.page).levelUp;
        ASSERT_TRUE(tap(button));
        ASSERT_TRUE(popupShows("ts_next_lv.png"));
        // The number in the offer is the level to be reached, not the present one: from level 5 it
        // shows 6.
        EXPECT_EQ(numbersOf(popup()), (std::vector<std::string>{std::to_string(c.after)}));
        EXPECT_EQ(textsOf(popup()), (std::vector<std::string>{c.offer, "需要奖牌" + std::to_string(c.medals),
                                                              "需要金币" + std::to_string(c.gold)}));

        const int* commits = countCommits();
        ASSERT_TRUE(tapShowing(popup(), "ts_lvup.png"));
        EXPECT_EQ(*commits, 1);
        EXPECT_EQ(saved(c.key), c.after);
        // The expected balance is worked out from the purse, so both an uncharged and a double
        // charge fail: 12 medals less 10 must leave 2.
        EXPECT_EQ(saved("j_n"), c.before.medals - c.medals);
        EXPECT_EQ(saved("g_n"), c.before.gold - c.gold);
        EXPECT_EQ(number(ZQ_Skill::kGoldTag), std::to_string(c.before.gold - c.gold));
        EXPECT_TRUE(popupShows(magic ? "ts_magic_lv.png" : "ts_skill_lv.png"));
        EXPECT_EQ(picturesShowing(popup(), "ts_sjcg.png"), 1);
        EXPECT_EQ(numbersOf(popup()), (std::vector<std::string>{std::to_string(c.after)}));
        if (magic) {
            // Covers just the two levels the table reaches, 2 with 30 magic and 6 with 150. A
            // magic row ending at another level needs its own value here.
            const int capacity = c.after == 2 ? 30 : 150;
            EXPECT_EQ(saved("m_v"), capacity);
            EXPECT_EQ(number(ZQ_Skill::kMagicLevelTag), std::to_string(c.after));
            EXPECT_EQ(number(ZQ_Skill::kMagicValueTag), std::to_string(capacity));
        } else {
            // Only a skill's success notice carries this text, which reminds the player that the
            // dearer skill needs enough magic.
            EXPECT_EQ(textsOf(popup()), (std::vector<std::string>{"请升级魔法值使技能能够发动成功"}));
        }
        for (const auto& [tag, expected] : c.texts) EXPECT_EQ(text(tag), expected) << tag;
        // Reaching level 6 must take the button away, while level 2 leaves it. shows() accepts a
        // button that is hidden as well as one that is gone.
        EXPECT_EQ(shows(button), c.buttonStays);
    }
}

TEST_F(AdvisorsTest, AtLevelSixNothingIsLeftToRaise) {
    save({.hired0 = true, .hired1 = true, .skill0 = 6, .skill1 = 6, .magicLevel = 6, .magic = 150});
    openAdvisors();
    // At the top level the magic button does not exist at all, whereas the skill buttons are
    // checked only for not being shown.
    EXPECT_EQ(advisors().getChildByTag(ZQ_Skill::kMagicUpTag), nullptr);
    EXPECT_EQ(number(ZQ_Skill::kMagicValueTag), "150");
    EXPECT_FALSE(shows(tagsOf(0).levelUp));
    EXPECT_EQ(text(tagsOf(0).levelText), "闪电:等级6 消耗魔法:110");
    EXPECT_EQ(text(tagsOf(0).effectText), "随机消除10个水果");
    ASSERT_TRUE(tap(tagsOf(1).headHired));
    EXPECT_EQ(advisors().curRole, 1);
    EXPECT_FALSE(shows(tagsOf(1).levelUp));
    EXPECT_EQ(text(tagsOf(1).effectText), "增加游戏时间18秒");
    // Opening an offer for the top level by hand opens nothing.
    advisors().dealTs(ZQ_Skill::kSkillLevelUp);
    // With the buttons gone, a direct call is the only way to ask for these offers. Both calls
    // come before the check, so one opened by either would be seen.
    advisors().dealTs(ZQ_Skill::kMagicLevelUp);
    EXPECT_FALSE(advisors().isTsOpen);
}

TEST_F(AdvisorsTest, AShortfallTakesNothingAndLeadsToTheShop) {
    struct Case {
        const char* name;
        Purse before;
        const char* notice;
    };
    // Raising magic from level 1 costs 2 medals and 100 gold, so 1 medal and 99 gold are each one
    // short. With neither, the notice names the medals, which fixes the order of the two checks.
    for (const Case& c : {Case{"no medals", {.medals = 1, .gold = 5000}, "ts_jpbz.png"},
                          Case{"no gold", {.medals = 5, .gold = 99}, "ts_jbbz.png"},
                          Case{"neither", {.medals = 0, .gold = 0}, "ts_jpbz.png"}}) {
        SCOPED_TRACE(c.name);
        save(c.before);
        openAdvisors();
        ASSERT_TRUE(tap(ZQ_Skill::kMagicUpTag));
        ASSERT_TRUE(tapShowing(popup(), "ts_lvup.png"));
        EXPECT_TRUE(popupShows(c.notice));
        EXPECT_EQ(saved("j_n"), c.before.medals);
        EXPECT_EQ(saved("g_n"), c.before.gold);
        EXPECT_EQ(saved("m_v_l"), 1);

        // The count runs on through the whole test, so each round compares with the value just
        // before its own press.
        const int backs = played("sound/click2.wav");
        ASSERT_TRUE(tapShowing(popup(), "ts_shop.png"));
        session().finishTransition();
        EXPECT_EQ(played("sound/click2.wav"), backs + 1);
        EXPECT_NE(session().screenAs<ZQ_Shop>(), nullptr);
        // The shop has to know which screen sent the player, or its Back button could not lead to
        // the advisors again.
        EXPECT_EQ(session().screenAs<ZQ_Shop>()->openedAs(), ScreenId::ShopFromAdvisors)
            << "the shop's Back returns here";
    }
}

TEST_F(AdvisorsTest, APopupHoldsTheScreenUntilItCloses) {
    openAdvisors();
    ASSERT_TRUE(tap(tagsOf(0).pictureFree));
    ASSERT_TRUE(advisors().isTsOpen);
    // Kept to compare addresses: the same object afterwards means the screen was neither left nor
    // built anew.
    ZQ_Skill* screen = &advisors();
    // Back and rename are dead under the popup; the heads ignore their presses.
    ASSERT_TRUE(tap(ZQ_Skill::kBackTag));
    ASSERT_TRUE(tap(ZQ_Skill::kChangeNameTag));
    ASSERT_TRUE(tap(tagsOf(1).headFree));
    session().finishTransition();
    EXPECT_EQ(session().screenAs<ZQ_Skill>(), screen);
    EXPECT_EQ(session().hostCallCount("keyInput"), 0);
    EXPECT_EQ(advisors().curRole, 0);

    ASSERT_TRUE(tapShowing(popup(), "ts_close.png"));
    EXPECT_FALSE(advisors().isTsOpen);
    // The same button works as soon as the popup has closed, which shows that the popup was what
    // held it back before.
    ASSERT_TRUE(tap(ZQ_Skill::kChangeNameTag));
    EXPECT_EQ(session().hostCallCount("keyInput"), 1);
}

TEST_F(AdvisorsTest, BackLeadsWhereTheScreenWasOpenedFrom) {
    enum class Lands { Hub, Map, Story };
    struct Case {
        const char* name;
        ScreenId openedAs;
        Lands lands;
    };
    for (const Case& c : {Case{"hub", ScreenId::Advisors, Lands::Hub},
                          Case{"result", ScreenId::AdvisorsFromResult, Lands::Map},
                          Case{"story", ScreenId::AdvisorsFromStory, Lands::Story}}) {
        SCOPED_TRACE(c.name);
        // Needed in every round, because the screen is opened directly below and does not pass
        // through the title menu as openAdvisors() does.
        open(ScreenId::Menu);  // which loads the profile
        open(c.openedAs);
        ASSERT_NE(session().screenAs<ZQ_Skill>(), nullptr);
        EXPECT_EQ(advisors().openedAs(), c.openedAs);
        const int backs = played("sound/click2.wav");
        ASSERT_TRUE(tap(ZQ_Skill::kBackTag));
        session().finishTransition();
        EXPECT_EQ(played("sound/click2.wav"), backs + 1);
        // The three comparisons together demand the expected screen and rule out the other two, so
        // landing in the wrong place fails twice.
        EXPECT_EQ(session().screenAs<ZQ_Main>() != nullptr, c.lands == Lands::Hub);
        EXPECT_EQ(session().screenAs<ZQ_Level>() != nullptr, c.lands == Lands::Map);
        EXPECT_EQ(session().screenAs<ZQ_Story>() != nullptr, c.lands == Lands::Story);
    }
}

TEST_F(AdvisorsTest, TheStorysAdvisorsButtonLeadsHereAndBackThere) {
    // Unlike the test above, this one goes in by the story's own button, so it also covers which
    // opening id that button hands over.
    profile::prepareLevel(1);  // as the map's start button leaves it
    changeScene(ScreenId::Story);
    session().finishTransition();
    ASSERT_TRUE(tap(ZQ_Story::kAdvisorsTag));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Skill>(), nullptr);
    ASSERT_TRUE(tap(ZQ_Skill::kBackTag));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Story>(), nullptr);
}

TEST_F(AdvisorsTest, ANameFromTheHostsDialogIsTakenOnceAndSaved) {
    openAdvisors();
    ASSERT_TRUE(tap(ZQ_Skill::kChangeNameTag));
    ASSERT_EQ(session().hostCallCount("keyInput"), 1);
    // The host is asked with the current name as its first argument, so its dialog can start from
    // it.
    const host::Call& asked = session().hostCalls().back();
    ASSERT_EQ(asked.name, "keyInput");
    EXPECT_EQ(std::get<std::string>(asked.args.at(0)), "小柯");
    EXPECT_EQ(played("sound/click.wav"), 3) << "the title menu's start, the hub's advisors, rename";

    // Steps without the host's flag must leave the name alone. The screen looks for an answer as
    // time advances, so an early read would show up here.
    session().advanceSteps(5);
    EXPECT_EQ(session().profile().name(), "小柯") << "nothing entered yet";
    harness::FakeHost& host = *session().fakeHost();
    host.name = "果园小王子";
    // Set after the name, as the flag is what makes the screen fetch it.
    host.nameEntered = true;
    session().advanceSteps(5);
    // Five steps pass with the name waiting, yet it is taken once: the flag is cleared on the
    // first read and later steps find nothing.
    EXPECT_EQ(logCount("......is_show......."), 1);
    EXPECT_FALSE(host.nameEntered) << "setGetName cleared the host's flag";
    EXPECT_EQ(session().profile().name(), "果园小王子");
    EXPECT_EQ(session().store().getString("name"), "果园小王子");
    EXPECT_EQ(text(ZQ_Skill::kNameFieldTag), "果园小王子");
    EXPECT_EQ(advisors().placeholder, "果园小王子");

    restart();
    openAdvisors();
    EXPECT_EQ(text(ZQ_Skill::kNameFieldTag), "果园小王子");
}

TEST_F(AdvisorsTest, ABadNameIsKeptAsItCameAndStillDrawn) {
    // Sixteen letters and then U+2026, the ellipsis, as UTF-8 bytes: a longer name is cut for
    // drawing only.
    const std::string shown16 = std::string(16, 'a') + "\xE2\x80\xA6";
    struct Case {
        const char* name;
        // What the host hands over, what profile and store must hold, and what the label draws.
        // The last two differ when a name is too long or not valid UTF-8.
        std::string given, kept, shown;
    };
    // The explicit length 5 keeps the NUL inside the given string. In the last row FF, C0 and AF
    // each become one U+FFFD, and the valid E6 9E 9C after them is drawn as it is.
    const std::vector<Case> table = {
        {"empty", "", "", ""},
        {"100 000 bytes", std::string(100000, 'a'), std::string(100000, 'a'), shown16},
        {"a NUL ends the text", std::string("ab\0cd", 5), "ab", "ab"},
        {"not UTF-8", "\xFF\xC0\xAF\xE6\x9E\x9C", "\xFF\xC0\xAF\xE6\x9E\x9C",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xE6\x9E\x9C"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        openAdvisors();
        auto before = session().store().dump();
        session().fakeHost()->name = c.given;
        session().fakeHost()->nameEntered = true;
        session().advanceSteps(2);
        EXPECT_EQ(session().profile().name(), c.kept);
        EXPECT_EQ(session().store().getString("name"), c.kept);
        EXPECT_EQ(text(ZQ_Skill::kNameFieldTag), c.shown);
        // Nothing but the name changed in the store.
        auto after = session().store().dump();
        // Equal sizes mean the name's entry was there already and was replaced, so the two dumps
        // can be compared position by position.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i].first != "name") {
                EXPECT_EQ(after[i], before[i]);
            }
        // The next visit draws it too.
        openAdvisors();
        EXPECT_EQ(text(ZQ_Skill::kNameFieldTag), c.shown);
    }
}

TEST_F(AdvisorsTest, ALongNameIsDrawnSmallerAndStopsBeforeTheRenameButton) {
    struct Case {
        const char* name;
        std::string given;
        bool smaller;
    };
    for (const Case& c :
         {Case{"short", "小柯", false}, Case{"twelve characters", "果园小王子果园小王子果园", true},
          Case{"100 000 bytes", std::string(100000, 'w'), true}}) {
        SCOPED_TRACE(c.name);
        openAdvisors();
        session().fakeHost()->name = c.given;
        session().fakeHost()->nameEntered = true;
        session().advanceSteps(2);
        auto* field = advisors().childAs<eng::TextLabel>(ZQ_Skill::kNameFieldTag);
        auto* rename = advisors().childAs<eng::Menu>(ZQ_Skill::kChangeNameTag);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(rename, nullptr);
        // Checked both ways: a long name must shrink, and a short one must keep its full scale.
        EXPECT_EQ(field->scale() < 1.0f, c.smaller);
        EXPECT_GE(field->scale(), 0.5f);
        // Converted to world space, the right edge takes the label's scale into account, and it
        // can be compared with the button, which sits under a different parent.
        const float right = field->convertToWorldSpace({field->contentSize().width, 0}).x;
        EXPECT_LT(right, rename->item()->convertToWorldSpace({0, 0}).x);
    }
}

TEST(NameDisplay, OnlyValidUtf8IsDrawnAsItIs) {
    struct Case {
        const char* name;
        std::string bytes;
        // Length in bytes of the sequence at the start of the text, or 0 when it is broken or
        // there is none.
        std::size_t valid;
    };
    // The refused rows sit on the edges of the encoding: C0 AF spells "/" in two bytes and E0 80
    // AF in three, ED A0 80 would be U+D800, and F4 90 80 80 would be U+110000, one past the last
    // code point.
    for (const Case& c :
         {Case{"ASCII", "a", 1}, Case{"two bytes", "\xC3\xA9", 2}, Case{"CJK", "\xE6\x9E\x9C", 3},
          Case{"beyond the BMP", "\xF0\x9F\x8D\x8E", 4}, Case{"stray continuation", "\x80", 0},
          Case{"overlong slash", "\xC0\xAF", 0}, Case{"overlong three", "\xE0\x80\xAF", 0},
          Case{"surrogate", "\xED\xA0\x80", 0}, Case{"above U+10FFFF", "\xF4\x90\x80\x80", 0},
          Case{"cut short", "\xE6\x9E", 0}, Case{"empty", "", 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screens::validSequenceLength(c.bytes), c.valid);
    }
    // Tab and 7F are valid UTF-8 but control characters, so they are replaced too. The expected
    // literal is split because a hex escape takes every hex digit after it, and the "b" would be
    // read as part of BD.
    EXPECT_EQ(screens::shownName("a\tb\x7F"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // The limit counts characters, not bytes, and the ellipsis comes on top of it: four characters
    // with limit 2 give two and the ellipsis. Exactly two, as below, stay uncut.
    EXPECT_EQ(screens::shownName("果园果园", 2), "果园\xE2\x80\xA6");
    EXPECT_EQ(screens::shownName("果园", 2), "果园");
}

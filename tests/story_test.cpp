// The story screen: the level's caption or the ending, the tip, the
// to-advisors rule and where its buttons lead.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/texts.h"
#include "engine/core/label.h"
#include "engine/core/random_clock.h"
#include "level_map_fixture.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "screens/zq_skill.h"
#include "screens/zq_story.h"

// Drives the story screen through a running session and judges it by its child nodes. openStory
// and openEnding prepare a level, change the scene and finish the transition; texts and buttons
// then read the labels and visible menus back from the tree. Tests that press buttons finish the
// transition again before they ask which screen is current. Profile values that decide what is
// shown are set before the screen is opened.
class StoryTest : public LevelMapTest {
  protected:
    /// Opens the story of `level` as the level map's start button does.
    void openStory(int level) {
        // The scene change carries no level number, so the level has to be prepared first.
        profile::prepareLevel(level);
        changeScene(ScreenId::Story);
        session().finishTransition();
        // A failed ASSERT here returns from this helper alone; the calling test goes on to its
        // next line.
        ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    }
    /// Opens the ending, as the last level's next button does.
    void openEnding() {
        profile::prepareLevel(30);
        changeScene(ScreenId::Ending);
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    }
    // Dereferences without a check, so it may be called only while the story screen is current.
    // After a button has led away, tests compare screenAs with null instead.
    ZQ_Story& story() { return *session().screenAs<ZQ_Story>(); }

    /// The texts of the screen's labels, in the order they were added: the tip, then the caption.
    std::vector<std::string> texts() {
        std::vector<std::string> found;
        // Direct children only: a label nested inside another node is not found.
        for (const auto& child : story().children())
            if (auto* label = dynamic_cast<eng::TextLabel*>(child.get())) found.push_back(label->string());
        return found;
    }
    /// The normal looks of the screen's visible buttons.
    std::vector<std::string> buttons() {
        std::vector<std::string> frames;
        for (const auto& child : story().children()) {
            auto* menu = dynamic_cast<eng::Menu*>(child.get());
            // A hidden button counts as absent, although its node is still a child.
            if (menu == nullptr || !menu->isVisible()) continue;
            auto* look = dynamic_cast<eng::Sprite*>(menu->item()->normalImage());
            frames.push_back(look != nullptr && look->displayFrame() ? look->displayFrame()->name : "?");
        }
        // Sorted by name, so expected lists are written alphabetically and do not depend on the
        // order in which the buttons were added.
        std::sort(frames.begin(), frames.end());
        return frames;
    }
};

TEST_F(StoryTest, EachLevelShowsItsOwnCaptionWithStartAndBack) {
    for (const int level : {1, 13, 30}) {
        SCOPED_TRACE(level);
        openStory(level);
        const auto shown = texts();
        ASSERT_EQ(shown.size(), 2u);
        // Captions are stored from index 0: level 13 reads entry 12, level 30 entry 29.
        EXPECT_EQ(shown[1], data::storyCaptions[static_cast<std::size_t>(level - 1)]);
        EXPECT_EQ(buttons(), (std::vector<std::string>{"btn_back.png", "btn_gwsj.png", "story_ok.png"}));
    }
    // The loop compares the screen with the same table it is fed from; this literal also pins the
    // table's own text.
    EXPECT_EQ(std::string(data::storyCaptions[12]), "”我若安好，便是晴天“嚎～");
}

TEST_F(StoryTest, TheAdvisorsButtonShowsWhileAnythingIsLeftToBuy) {
    struct Case {
        bool first, second;
        int magic, skill0, skill1;
        bool shows;
    };
    // The button hides in one case, both flags set and all three numbers at 6. The five cases
    // after it each lower a single value, so a condition that forgot one of them would fail.
    for (const Case c :
         {Case{false, false, 1, 1, 1, true}, Case{true, true, 6, 6, 6, false},
          Case{true, false, 6, 6, 6, true}, Case{false, true, 6, 6, 6, true}, Case{true, true, 5, 6, 6, true},
          Case{true, true, 6, 5, 6, true}, Case{true, true, 6, 6, 5, true}}) {
        SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second) + std::to_string(c.magic) +
                     std::to_string(c.skill0) + std::to_string(c.skill1));
        ZQ_App& app = session().profile();
        app.set(app.r0_o(), c.first);
        app.set(app.r1_o(), c.second);
        app.set(app.m_v_l(), c.magic);
        app.set(app.r0_s_l(), c.skill0);
        app.set(app.r1_s_l(), c.skill1);
        openStory(4);
        // The node must exist in all seven cases; what changes is its visibility.
        eng::Node* advisors = story().getChildByTag(ZQ_Story::kAdvisorsTag);
        ASSERT_NE(advisors, nullptr);
        EXPECT_EQ(advisors->isVisible(), c.shows);
    }
}

TEST_F(StoryTest, TheEndingThanksThePlayerAndOnlyOffersBack) {
    struct Case {
        int threeStarLevels;
        int caption;
    };
    // The second caption needs three stars on all 30 levels: 29 of them, with the last at two
    // stars, still gives caption 0.
    for (const Case c : {Case{0, 0}, Case{29, 0}, Case{30, 1}}) {
        SCOPED_TRACE(c.threeStarLevels);
        ZQ_App& app = session().profile();
        for (int i = 0; i < 30; ++i)
            app.set(app.lv_star()[static_cast<std::size_t>(i)], i < c.threeStarLevels ? 3 : 2);
        openEnding();
        EXPECT_EQ(texts().back(), data::endingCaptions[static_cast<std::size_t>(c.caption)]);
        EXPECT_EQ(buttons(), (std::vector<std::string>{"btn_back.png"}));
        // Unlike a level's story, the ending has no advisors node at all, not even a hidden one.
        EXPECT_EQ(story().getChildByTag(ZQ_Story::kAdvisorsTag), nullptr);
    }
}

TEST_F(StoryTest, LeavingTheEndingLetsALevelPickedOnTheMapStart) {
    saveProgress(30);
    openMap();
    openEnding();
    // Counted beforehand, so the check below measures this press alone, whatever sounds came
    // earlier.
    const int backs = played("sound/click2.wav");
    ASSERT_TRUE(tapShowing(&story(), "btn_back.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Level>(), nullptr);
    EXPECT_EQ(played("sound/click2.wav"), backs + 1);

    // The last level's story again, this time with its start button.
    tapLevel(30);
    ASSERT_TRUE(tapShowing(promptFrame(), "ts_ksyx.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    // Entry 29 is level 30's own caption, so the ending has not stuck to the screen.
    EXPECT_EQ(texts().back(), data::storyCaptions[29]);
    const int clicks = played("sound/click.wav");
    ASSERT_TRUE(tap(ZQ_Story::kStartTag));
    session().finishTransition();
    ASSERT_NE(session().game(), nullptr);
    EXPECT_EQ(played("sound/click.wav"), clicks + 1);
    EXPECT_EQ(session().profile().curLevel, 30);
    EXPECT_EQ(session().game()->timeLeft(), 90);
}

TEST_F(StoryTest, TheTipIsDrawnOnItsOwnWhateverTheLevel) {
    // The same draws give the same tips whichever levels are visited.
    const auto tipsOf = [this](const std::vector<int>& levels) {
        // Reseeding restarts the random sequence, so each call of this lambda begins from the same
        // state.
        eng::rnd::seedArc4(7);
        std::vector<std::string> tips;
        for (const int level : levels) {
            openStory(level);
            tips.push_back(texts().front());
        }
        return tips;
    };
    const std::vector<int> climbing = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<std::string> tips = tipsOf(climbing);
    // Twelve visits to level 5 must repeat the tips of levels 1 to 12. They would drift apart if
    // the level affected the choice or the number of draws in a visit.
    EXPECT_EQ(tipsOf(std::vector<int>(climbing.size(), 5)), tips);
    const std::set<std::string> known(data::ttss.begin(), data::ttss.end());
    std::set<std::string> seen;
    for (const std::string& tip : tips) {
        EXPECT_EQ(known.count(tip), 1u) << tip;
        seen.insert(tip);
    }
    // Without this, a screen stuck on one known tip would pass all the checks above.
    EXPECT_GT(seen.size(), 1u) << "a visit draws a new tip";
}

TEST_F(StoryTest, ButtonsLeadToTheLevelTheAdvisorsAndTheMap) {
    openStory(3);
    EXPECT_FALSE(story().tellsTheEnding());
    ASSERT_TRUE(tap(ZQ_Story::kAdvisorsTag));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Skill>(), nullptr);
    EXPECT_EQ(session().screenAs<ZQ_Skill>()->openedAs(), ScreenId::AdvisorsFromStory)
        << "so its Back returns here";
    EXPECT_EQ(session().screenAs<ZQ_Story>(), nullptr);
    // Sound counts run on through the whole test: the advisors button makes this 1 and the start
    // button below makes it 2, while Back is counted under its own sound.
    EXPECT_EQ(played("sound/click.wav"), 1);

    openStory(3);
    ASSERT_TRUE(tapShowing(&story(), "btn_back.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
    EXPECT_EQ(played("sound/click2.wav"), 1);

    openStory(3);
    ASSERT_TRUE(tap(ZQ_Story::kStartTag));
    session().finishTransition();
    ASSERT_NE(session().game(), nullptr);
    EXPECT_EQ(session().profile().curLevel, 3);
    EXPECT_EQ(session().game()->timeLeft(), 40);
    EXPECT_EQ(played("sound/click.wav"), 2);
}

TEST_F(StoryTest, TouchesAreTakenAndKeysOnlyLog) {
    openStory(2);
    // Keeping the address tells whether the very same screen object is still there after the touch
    // and the keys.
    ZQ_Story* shown = &story();
    session().touch(designPoint(160, 250));
    session().pressBack();
    session().pressMenu();
    session().advanceSeconds(1.0);
    EXPECT_EQ(session().screenAs<ZQ_Story>(), shown);
    EXPECT_EQ(logCount("Android- KeyBackClicked!"), 1);
    EXPECT_EQ(logCount("Android- keyMenuClicked!"), 1);
    // No sound was requested, so the touch pressed no button that clicks.
    EXPECT_EQ(session().hostCallCount("playEffect"), 0);
}

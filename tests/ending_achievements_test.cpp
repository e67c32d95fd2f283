// Achievement popups at a level's end: one per achievement unlocked, in index
// order, before the result panel; the panel's ways out wait for them.

#include <string>

#include "ending_fixture.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

class AchievementPopupTest : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        skipTutorials();
    }

    eng::Node* popupFrame() { return game().getChildByTag(widgets::kPopupFrameTag); }

    /// The achievement name the open popup shows; empty when none shows.
    std::string popupName() {
        eng::Node* frame = popupFrame();
        if (frame == nullptr || !frame->isVisible()) return "";
        for (const auto& child : frame->children()) {
            if (auto* label = dynamic_cast<eng::TextLabel*>(child.get())) return label->string();
        }
        return "<no name>";
    }

    /// Steps until a popup is open; its name, or empty when the sequence went on without one.
    std::string nextPopup() {
        if (!stepUntil([this] { return game().isTsOpen() || game().gameState() >= 5; })) return "";
        session().advanceSeconds(0.2);
        return popupName();
    }

    bool resultShows() {
        eng::Node* panel = game().getChildByTag(ZQ_Game::kResultPanelTag);
        return panel != nullptr && panel->isVisible();
    }

    void closePopup() { ASSERT_TRUE(session().pressButton(10, popupFrame())); }

    int flagsSet() {
        int n = 0;
        for (int flag : profile().cj_open()) n += flag == 1 ? 1 : 0;
        return n;
    }
};

TEST_F(AchievementPopupTest, TwoOfOneGroupShowTwoPopupsAlthoughOneCallCounted) {
    // 30 bombs reach the first two bomb achievements in the same call.
    profile().set(profile().do_bomb_num(), 30);
    startLevel(2);
    profile().levelScore = 100;

    EXPECT_EQ(nextPopup(), "爆破新人");
    EXPECT_EQ(logCount("have_cj_num = 1"), 1);
    EXPECT_EQ(game().gameState(), 4);
    EXPECT_FALSE(resultShows());
    // The popup slid down onto its place.
    EXPECT_NEAR(popupFrame()->position().y, designPoint(10, 380).y, 0.01);
    // Leaving is refused while a popup is open.
    game().game_next(nullptr);
    game().game_restart(nullptr);
    session().finishTransition();
    EXPECT_EQ(session().game(), &game());
    EXPECT_EQ(profile().curLevel, 2);

    closePopup();
    EXPECT_EQ(nextPopup(), "爆破学徒");
    EXPECT_EQ(game().newCjNum(), -1);
    closePopup();

    ASSERT_TRUE(stepUntil([this] { return game().gameState() >= 8; }));
    EXPECT_TRUE(resultShows());
    EXPECT_EQ(profile().cjOpenCount, 2);
    EXPECT_EQ(flagsSet(), 2);
    EXPECT_EQ(savedInt("cj_open6"), 1);
    EXPECT_EQ(savedInt("cj_open7"), 1);
    EXPECT_EQ(savedInt("cj_open8"), 0);
}

TEST_F(AchievementPopupTest, PopupsFollowIndexOrderAcrossGroupsAndCountThisPlaysStars) {
    // Two levels already have three stars; this play's three stars make the third.
    for (int level : {3, 4}) {
        profile().set(profile().lv_star()[static_cast<std::size_t>(level - 1)], 3);
    }
    profile().set(profile().do_fire_num(), 10);
    startLevel(2);
    profile().levelScore = 800;

    EXPECT_EQ(nextPopup(), "3关通杀");
    EXPECT_EQ(logCount("have_cj_num = 2"), 1);
    closePopup();
    EXPECT_EQ(nextPopup(), "融合新人");
    closePopup();
    EXPECT_EQ(nextPopup(), "");
    EXPECT_EQ(game().newCjNum(), 0);
    EXPECT_EQ(profile().cjOpenCount, 2);
}

TEST_F(AchievementPopupTest, AchievementsUnlockedBeforeThisPlayShowNoPopup) {
    profile().set(profile().do_cross_num(), 10);
    profile().set(profile().cj_open()[18], 1);
    profile().set(profile().r0_o(), true);
    profile().set(profile().r1_o(), true);
    startLevel(2);
    profile().levelScore = 100;

    // Hiring both advisors counts at this level end, lost or won.
    EXPECT_EQ(nextPopup(), "二人同心");
    closePopup();
    EXPECT_EQ(nextPopup(), "");
    EXPECT_TRUE(stepUntil([this] { return game().gameState() >= 8; }));
    EXPECT_EQ(profile().cjOpenCount, 2);
}

TEST_F(AchievementPopupTest, AQuickSecondTapOnTheLastOkNeitherLeavesNorSkipsTheResult) {
    profile().set(profile().do_bomb_num(), 30);
    startLevel(2);
    profile().levelScore = 100;
    ASSERT_EQ(nextPopup(), "爆破新人");
    closePopup();
    ASSERT_EQ(nextPopup(), "爆破学徒");

    // The last OK is touched twice in quick succession, as an impatient thumb does.
    auto* ok = dynamic_cast<eng::Menu*>(popupFrame()->getChildByTag(10));
    ASSERT_NE(ok, nullptr);
    const eng::Vec2 okPoint = ok->convertToWorldSpace({0, 0});
    session().touch(okPoint);
    EXPECT_FALSE(game().isTsOpen());
    EXPECT_EQ(played("sound/click.wav"), 0) << "the closing touch reached a button beneath";
    ASSERT_TRUE(stepUntil([this] { return resultShows(); }, 10));
    ASSERT_EQ(game().gameState(), ZQ_Game::kGamePanelSliding);
    session().touch(okPoint);
    // Every button of the sliding panel, wherever it is drawn now, is still dead.
    for (const char* look : {"result_restart.png", "result_lb.png"}) {
        EXPECT_TRUE(touchButton(resultPanel(), look));
    }
    session().finishTransition();
    ASSERT_EQ(session().game(), &game()) << "a touch during the slide left the result unseen";
    EXPECT_EQ(played("sound/click.wav"), 0);

    // Once the panel has come to rest its buttons work.
    ASSERT_TRUE(stepUntil([this] { return game().gameState() >= ZQ_Game::kGameOver; }));
    ASSERT_TRUE(touchButton(resultPanel(), "result_lb.png"));
    EXPECT_EQ(played("sound/click.wav"), 1);
}

}  // namespace

// A first level played the whole way round by touches alone: title menu,
// hub, level map, prompt, story, the level won with the built-in player's
// taps, and back to the map through the result panel with the next level open.

#include <algorithm>

#include "engine/core/label.h"
#include "harness/autoplay.h"
#include "level_map_fixture.h"
#include "play/zq_game.h"
#include "screens/zq_story.h"

namespace {
/// The close button of the play screen's achievement popup.
constexpr int kPopupCloseTag = 10;
}  // namespace

TEST_F(LevelMapTest, AFirstLevelPlayedFromTheTitleMenuBackToTheMap) {
    openMap();  // title menu and hub, through their start buttons
    EXPECT_EQ(frameOf(button(2)), "guan0.png");

    session().touch(centreOf(1));
    ASSERT_TRUE(promptShows());
    ASSERT_TRUE(tapShowing(promptFrame(), "ts_ksyx.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    ASSERT_TRUE(tap(ZQ_Story::kStartTag));
    session().finishTransition();

    // The built-in player's taps, lesson included, until the result panel
    // waits; each achievement the play unlocked is closed on the way.
    ZQ_Game* game = session().game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(session().profile().curLevel, 1);
    int achievements = 0;
    for (int step = 0; step < 20000 && session().game() == game && game->gameState() < 8; ++step) {
        if (game->gameState() == ZQ_Game::kGamePlaying && game->isAtRest()) {
            if (const int cell = harness::chooseCell(*game); cell >= 0) session().tapCell(cell);
        } else if (game->isTsOpen()) {
            session().advanceSeconds(0.5);  // the popup slides in
            ASSERT_TRUE(tap(kPopupCloseTag, game->getChildByTag(widgets::kPopupFrameTag)));
            ++achievements;
        }
        session().advanceSteps(1);
    }
    const auto& unlocked = session().profile().cj_open();
    EXPECT_EQ(achievements, std::count(unlocked.begin(), unlocked.end(), 1))
        << "one popup per new achievement";
    ASSERT_EQ(session().game(), game);
    ASSERT_GE(game->gameState(), 8) << "the result sequence did not finish";
    ASSERT_TRUE(game->isWin());
    session().advanceSeconds(1.0);

    // The result panel's way to the map.
    eng::Node* panel = game->getChildByTag(ZQ_Game::kResultPanelTag);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tapShowing(panel, "result_lb.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Level>(), nullptr);

    EXPECT_EQ(session().store().getInt("lv_open1", 0), 1);
    EXPECT_EQ(session().store().getInt("lv_play0", 0), 1);
    EXPECT_EQ(frameOf(button(2)), "guan1.png");
    EXPECT_EQ(map().arrowLevel, 1);
    EXPECT_EQ(frameOf(map().pathDots[2]), "point1.png");
    EXPECT_EQ(frameOf(map().pathDots[3]), "point1.png");
    EXPECT_EQ(frameOf(map().pathDots[4]), "point0.png");
    // Level 1 shows the stars it was won with.
    const int stars = session().profile().lv_star()[0];
    EXPECT_GE(stars, 1);
    bool starRow = false;
    for (const auto& child : button(1)->children())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get()))
            starRow = starRow || frameOf(sprite) == "xing" + std::to_string(stars) + ".png";
    EXPECT_TRUE(starRow);

    // And level 2 is now one tap from its prompt.
    session().touch(centreOf(2));
    ASSERT_TRUE(promptShows());
    EXPECT_EQ(promptButtons(), (std::vector<std::string>{"ts_close.png", "ts_ksyx.png"}));
}

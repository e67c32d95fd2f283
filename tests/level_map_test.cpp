// The level map: what each profile shows on it, dragging it, pressing and
// letting go of levels, and the prompt a tap opens.

#include <string>
#include <vector>

#include "data/level_scores.h"
#include "engine/core/label.h"
#include "level_map_fixture.h"
#include "screens/zq_story.h"

namespace {

/// The level number drawn on a button; empty when it has none.
std::string numberOn(const eng::Sprite* button) {
    // An absent child and a child of another type both end as a null label here, so a badge
    // without a number reads as "" instead of crashing the test.
    auto* label = dynamic_cast<eng::NumberLabel*>(button->getChildByTag(ZQ_Level::kNumberTag));
    return label != nullptr ? label->string() : "";
}

/// The star row drawn on a button; empty when it has none.
std::string starsOn(const eng::Sprite* button) {
    // Children are tried in their order and the first one that casts to eng::Sprite is taken as
    // the star row. Another sprite put on a badge ahead of the stars would be read in their place.
    for (const auto& child : button->children())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get())) return frameOf(sprite);
    return "";
}

}  // namespace

TEST_F(LevelMapTest, ANewProfileShowsLevelOneOpenAndTheRestClosed) {
    openMap();
    EXPECT_EQ(frameOf(button(1)), "guan1.png");
    EXPECT_EQ(numberOn(button(1)), "1");
    EXPECT_EQ(starsOn(button(1)), "") << "open but never won";
    for (int level = 2; level <= 30; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(frameOf(button(level)), "guan0.png");
        EXPECT_TRUE(button(level)->children().empty()) << "a closed badge has no number and no stars";
    }
    // Each open level lights two dots, so with level 1 alone open dots 0 and 1 are lit and dot 2
    // is the first dark one.
    for (int dot = 0; dot < data::kPathDotCount; ++dot)
        EXPECT_EQ(frameOf(map().pathDots[static_cast<std::size_t>(dot)]),
                  dot < 2 ? "point1.png" : "point0.png")
            << "dot " << dot;
    // arrowLevel is a zero-based index, so 0 stands for level 1.
    EXPECT_EQ(map().arrowLevel, 0);
    EXPECT_EQ(map().mapLayer->position(), (eng::Vec2{0, 0}));
    // The cast drops the fraction: 1136 * 854 / 480 is 2021.13, so the range is 2021.
    EXPECT_EQ(map().scrollRangeY, static_cast<int>(1136.0f * 854.0f / 480.0f));
    // The hub's tune plays on: the map neither stops nor starts music.
    ASSERT_FALSE(session().musicCalls().empty());
    // Had the map stopped or started music, that call would now be the last one recorded. The
    // check for an empty list comes first because back() needs an element.
    EXPECT_TRUE(session().musicCalls().back().ends_with("sound/game_music2.wav"))
        << session().musicCalls().back();
}

// Up to 29 open levels the lit dots are twice the open count and the arrow index is one less than
// it: 5 open gives 10 dots and index 4. Thirty open gives the same 58 dots and index 28 as
// twenty-nine.
TEST_F(LevelMapTest, ProgressLightsThePathAndMovesTheArrow) {
    struct Case {
        int open;
        int litDots;
        int arrowLevel;  // index
    };
    // The last level is never marked: with all thirty open the arrow stays on level 29.
    for (const Case c : {Case{1, 2, 0}, Case{5, 10, 4}, Case{29, 58, 28}, Case{30, 58, 28}}) {
        SCOPED_TRACE(c.open);
        // All thirty open flags are written each time, so no case inherits progress from the one
        // before. It has to precede openMap(), whose way through the title menu reloads the store.
        saveProgress(c.open);
        openMap();
        int lit = 0;
        for (const eng::Sprite* dot : map().pathDots) lit += frameOf(dot) == "point1.png" ? 1 : 0;
        EXPECT_EQ(lit, c.litDots);
        EXPECT_EQ(map().arrowLevel, c.arrowLevel);
        // Looked up again in each round, because openMap() has built a new map and pointers into
        // the last one are stale.
        eng::Node* arrow = map().mapLayer->getChildByTag(ZQ_Level::kArrowTag);
        ASSERT_NE(arrow, nullptr);
        // It points down at the level's button, just right of its left edge.
        const eng::Rect target = button(c.arrowLevel + 1)->boundingBox();
        EXPECT_NEAR(arrow->position().x, target.minX() + designPoint(8, 0).x, 1.0f);
        EXPECT_NEAR(arrow->position().y, target.maxY() - designPoint(0, 5).y, 1.0f);
        EXPECT_EQ(numberOn(button(c.open)), std::to_string(c.open));
        // With all thirty open there is no level 31 whose badge could be looked at.
        if (c.open < 30) {
            EXPECT_EQ(frameOf(button(c.open + 1)), "guan0.png");
        }
    }
}

// Level 4 is won with zero stars and still gets a row, xing0.png, while level 5 is open but not
// won and gets none. The row therefore depends on the win, not on the star count.
TEST_F(LevelMapTest, WonLevelsShowTheirBestStars) {
    saveProgress(6, {{1, 3}, {2, 2}, {3, 1}, {4, 0}});
    openMap();
    EXPECT_EQ(starsOn(button(1)), "xing3.png");
    EXPECT_EQ(starsOn(button(2)), "xing2.png");
    EXPECT_EQ(starsOn(button(3)), "xing1.png");
    EXPECT_EQ(starsOn(button(4)), "xing0.png") << "won once, no star kept";
    EXPECT_EQ(starsOn(button(5)), "");
    EXPECT_EQ(numberOn(button(2)), "2");
}

TEST_F(LevelMapTest, TheArrowBobsOnceTheMapHasFadedIn) {
    openMap();
    eng::Node* arrow = map().mapLayer->getChildByTag(ZQ_Level::kArrowTag);
    // The resting height is read straight after openMap() has finished the transition, so the bob
    // has to start from there: 10 up after half a second and back after a full one.
    const float rest = arrow->position().y;
    session().advanceSeconds(0.5);
    EXPECT_NEAR(arrow->position().y, rest + 10, 0.5f);
    session().advanceSeconds(0.5);
    EXPECT_NEAR(arrow->position().y, rest, 0.5f);
}

TEST_F(LevelMapTest, TheMapFollowsTheFingerUpAndDownWithinItsRange) {
    openMap();
    // The layer's y grows as the finger moves up: 0 shows the top of the map and scrollRangeY its
    // bottom.
    const float range = static_cast<float>(map().scrollRangeY);
    struct Case {
        const char* name;
        float startY;  // where the map lies before the drag
        eng::Vec2 by;  // the finger's travel
        float endY;
    };
    // Sideways travel is dropped, so the slanted drag from 100 by (-300, 50) ends at 150. The 5000
    // drag moves 500 a step, reaches 2000 at the fourth move and is held at 2021 from the fifth
    // on.
    const std::vector<Case> table = {
        {"down at the top", 0, {0, -300}, 0},
        {"up a little", 0, {0, 250}, 250},
        {"up past the bottom", 0, {0, 5000}, range},
        {"down from the bottom", range, {0, -400}, range - 400},
        {"sideways", 100, {300, 0}, 100},
        {"slanted", 100, {-300, 50}, 150},
    };
    const eng::Vec2 from{320, 300};
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Puts the map at the case's own start, so the result does not hang on where the previous
        // drag ended.
        map().moveMapTo(0, c.startY);
        session().touchDown(from);
        for (int k = 1; k <= 10; ++k) {
            // Ten equal steps along a straight line; the tenth lands on from + by, the same point
            // the finger is lifted at, so the release adds no travel.
            const eng::Vec2 at{from.x + c.by.x * static_cast<float>(k) / 10,
                               from.y + c.by.y * static_cast<float>(k) / 10};
            session().touchMove(at);
            // The map is under the finger at once, not a frame later, and never leaves its range.
            const float expected = std::clamp(c.startY + at.y - from.y, 0.0f, range);
            // Checked with no frame advanced since the move, so a map that caught up in its frame
            // update would fail here.
            ASSERT_NEAR(map().mapLayer->position().y, expected, 1.0f) << "move " << k;
            ASSERT_EQ(map().mapLayer->position().x, 0.0f);
        }
        session().touchUp(from + c.by);
        // Half a second of frames gives any leftover speed time to show before the end position is
        // compared.
        session().advanceSeconds(0.5);
        EXPECT_NEAR(map().mapLayer->position().y, c.endY, 1.0f) << "no momentum after release";
        EXPECT_FALSE(promptShows());
    }
}

TEST_F(LevelMapTest, AReleaseAfterADragNeverOpensAPrompt) {
    saveProgress(3);
    openMap();
    // Taken while the map lies at 0. Each case moves the map back there before touching, so this
    // point stays over level 2.
    const eng::Vec2 level2 = centreOf(2);
    struct Case {
        const char* name;
        std::vector<eng::Vec2> path;  // moves after touching level 2's centre; released at the last
        bool opens;
    };
    const float step = designPoint(0, 20).y;  // well past a tap's wobble
    // In the last two cases the finger lifts over level 2 again, once because it came back and
    // once because the button moved along with it. The release point alone cannot tell them from a
    // tap; the press has to remember that it became a drag.
    const std::vector<Case> table = {
        {"held still", {level2}, true},
        {"a wobble of a point or two", {level2 + eng::Vec2{2, -2}, level2 + eng::Vec2{-1, 1}}, true},
        {"dragged away", {level2 + eng::Vec2{0, step}, level2 + eng::Vec2{0, 3 * step}}, false},
        {"dragged sideways and back", {level2 + eng::Vec2{step, 0}, level2}, false},
        {"dragged along with the map", {level2 + eng::Vec2{0, step}}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        map().moveMapTo(0, 0);
        session().touchDown(level2);
        EXPECT_EQ(button(2)->color(), ZQ_Level::kPressedTint) << "tinted while held";
        for (const eng::Vec2 at : c.path) {
            session().touchMove(at);
            session().advanceFrames(1);
        }
        // Checked before the finger lifts, so the tint must go when the drag is recognised and not
        // at the release.
        if (!c.opens) {
            EXPECT_EQ(button(2)->color(), eng::kWhite) << "let go as soon as it is a drag";
        }
        session().touchUp(c.path.back());
        EXPECT_EQ(promptShows(), c.opens);
        // A drag must leave curLevel at 0, which holds as a check because the opening cases below
        // set it back to 0.
        EXPECT_EQ(session().profile().curLevel, c.opens ? 2 : 0);
        for (int level = 1; level <= 30; ++level) EXPECT_EQ(button(level)->color(), eng::kWhite) << level;
        if (c.opens) {
            // The prompt has to be closed before the next case, since the map ignores touches
            // while one shows.
            ASSERT_TRUE(tap(ZQ_Level::kPromptButtonTag, promptFrame()));
            session().profile().curLevel = 0;
        }
    }
}

TEST_F(LevelMapTest, TappingALevelSetsItsThresholdsAndTime) {
    saveProgress(30);
    openMap();
    // The levels cover the three play times: 30 for level 1, 60 for level 7, 90 for levels 25 and
    // 30. tapLevel() drags the map first, so the far ones are within reach.
    for (const int level : {1, 7, 25, 30}) {
        SCOPED_TRACE(level);
        tapLevel(level);
        ASSERT_TRUE(promptShows());
        const ZQ_App& app = session().profile();
        // Levels count from 1 and the score tables from 0, so level 7 reads entry 6.
        const auto index = static_cast<std::size_t>(level - 1);
        EXPECT_EQ(app.curLevel, level);
        EXPECT_EQ(app.winScore1, data::game_win_num[index]);
        EXPECT_EQ(app.winScore2, data::game_win_num2[index]);
        EXPECT_EQ(app.winScore3, data::game_win_num3[index]);
        EXPECT_EQ(app.levelTime, level == 1 ? 30 : level == 7 ? 60 : 90);
        EXPECT_EQ(promptNumbers()[0], std::to_string(level));
        ASSERT_TRUE(tap(ZQ_Level::kPromptButtonTag, promptFrame()));  // the close button comes first
        EXPECT_FALSE(promptShows());
    }
    // Six in all, so closing the four prompts must not have played this sound.
    EXPECT_EQ(played("sound/click.wav"), 2 + 4) << "title and hub starts, four levels";
}

TEST_F(LevelMapTest, AnOpenLevelsPromptShowsItsScoresAndStars) {
    struct Case {
        bool won;
        int stars;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}, Case{true, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.stars);
        saveProgress(4);
        // Level 3 is stored under index 2. All three keys are written in every case, since
        // saveProgress(4) sets just the open flags and would leave the last case's win in place.
        session().store().setInt("p_b_n2", c.won ? 1234 : 0);
        session().store().setInt("lv_play2", c.won ? 1 : 0);
        session().store().setInt("lv_star2", c.stars);
        openMap();
        tapLevel(3);
        ASSERT_TRUE(promptShows());
        // The numbers come in build order: the level, the score needed for its first star
        // threshold, then the best score, which is 0 until the level is won.
        EXPECT_EQ(promptNumbers(), (std::vector<std::string>{"3", std::to_string(data::game_win_num[2]),
                                                             c.won ? "1234" : "0"}));
        for (const char* caption : {"ts_gk.png", "ts_ggfs.png", "ts_zgfs.png"})
            EXPECT_EQ(promptShowing(caption), 1);
        EXPECT_EQ(promptShowing("ts_wc.png"), c.won ? 1 : 0);
        EXPECT_EQ(promptShowing("ts_wwc.png"), c.won ? 0 : 1);
        // The three empty slots stay under the full stars: a win with 2 stars shows three
        // ts_x1.png and two ts_x0.png. An unwon level shows neither.
        EXPECT_EQ(promptShowing("ts_x1.png"), c.won ? 3 : 0) << "empty star slots";
        EXPECT_EQ(promptShowing("ts_x0.png"), c.stars) << "full stars shown";
        EXPECT_EQ(promptButtons(), (std::vector<std::string>{"ts_close.png", "ts_ksyx.png"}));
    }
}

TEST_F(LevelMapTest, ALockedLevelIsPreparedButOnlySaysItIsLocked) {
    openMap();
    // Counted after openMap(), so the clicks of the title and hub buttons are left out.
    const int clicks = played("sound/click.wav");
    tapLevel(9);
    ASSERT_TRUE(promptShows());
    EXPECT_EQ(played("sound/click.wav"), clicks + 1);
    const ZQ_App& app = session().profile();
    // The tap sets the level, its scores and its time before the lock matters, so curLevel alone
    // does not mean that the level may be played.
    EXPECT_EQ(app.curLevel, 9);
    EXPECT_EQ(app.winScore1, data::game_win_num[8]);
    EXPECT_EQ(app.winScore3, data::game_win_num3[8]);
    EXPECT_EQ(app.levelTime, 60);
    EXPECT_EQ(promptShowing("ts_wjs.png"), 1);
    EXPECT_TRUE(promptNumbers().empty());
    EXPECT_EQ(promptButtons(), (std::vector<std::string>{"ts_true.png"}));
    EXPECT_EQ(promptFrame()->children().size(), 3u) << "background, notice and OK only";

    ASSERT_TRUE(tap(ZQ_Level::kPromptButtonTag, promptFrame()));
    EXPECT_FALSE(promptShows());
    EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
}

TEST_F(LevelMapTest, WhileAPromptShowsTheMapAndBackDoNothing) {
    saveProgress(3);
    openMap();
    // Touched in place instead of through tapLevel(), which drags first, so the map surely lies at
    // 0 for the check below.
    session().touch(centreOf(1));
    ASSERT_TRUE(promptShows());
    ZQ_Level* shown = &map();

    // A drag neither scrolls nor tints; a tap on another level changes nothing.
    session().swipe({320, 200}, {320, 700});
    EXPECT_EQ(map().mapLayer->position(), (eng::Vec2{0, 0}));
    session().touchDown(centreOf(2));
    EXPECT_EQ(button(2)->color(), eng::kWhite);
    session().touchUp(centreOf(2));
    EXPECT_EQ(session().profile().curLevel, 1);
    const int backs = played("sound/click2.wav");
    // The tap still reaches the button, which the assertion confirms; what must be missing is the
    // effect. Finishing a transition afterwards would bring out a screen change that had been
    // started.
    ASSERT_TRUE(tap(ZQ_Level::kBackTag));
    session().finishTransition();
    EXPECT_EQ(session().screenAs<ZQ_Level>(), shown);
    EXPECT_EQ(played("sound/click2.wav"), backs);
    EXPECT_TRUE(promptShows());

    // Closed, both work again.
    ASSERT_TRUE(tap(ZQ_Level::kPromptButtonTag, promptFrame()));
    // The same kind of swipe as before, now 300 upward, scrolls the map by 300 and shows that the
    // prompt was what held it.
    session().swipe({320, 200}, {320, 500});
    EXPECT_NEAR(map().mapLayer->position().y, 300.0f, 1.0f);
    ASSERT_TRUE(tap(ZQ_Level::kBackTag));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);
    EXPECT_EQ(played("sound/click2.wav"), backs + 1);
}

TEST_F(LevelMapTest, StartLeadsToTheLevelsStoryAndEveryVisitBeginsAtTheTop) {
    saveProgress(12);
    openMap();
    tapLevel(12);
    // Makes sure the map really was scrolled; otherwise finding it at the top after the return
    // would prove nothing.
    ASSERT_GT(map().mapLayer->position().y, 0.0f);
    ASSERT_TRUE(promptShows());
    const int clicks = played("sound/click.wav");
    // Found by its picture, because a search by kPromptButtonTag gives the close button first.
    ASSERT_TRUE(tapShowing(promptFrame(), "ts_ksyx.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    EXPECT_EQ(played("sound/click.wav"), clicks + 1);
    EXPECT_EQ(session().profile().curLevel, 12);

    // The story's Back returns to a new map, at the top again.
    ASSERT_TRUE(tapShowing(session().screen(), "btn_back.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Level>(), nullptr);
    EXPECT_EQ(map().mapLayer->position(), (eng::Vec2{0, 0}));
    EXPECT_FALSE(promptShows());
}

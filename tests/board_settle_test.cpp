// The settle step: score and magic booked when a clear comes to rest, the
// dead-board reshuffle and the shake that reshuffles for magic.

#include "board_fixture.h"

namespace {

int countGroupsOfThree(ZQ_Game& game) {
    int groups = 0;
    for (int i = 0; i < 49; ++i) groups += game.groupAt(i).linkNum >= 3 ? 1 : 0;
    return groups;
}

}  // namespace

TEST_F(BoardTest, SettlingAPlainGroupOfFiveBooksFourPointsAndOneMagicEach) {
    startLevel(2);
    arrange({{cell(1, 0), "3"}, {cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}, {cell(5, 0), "3"}});
    tap(3, 0);
    EXPECT_EQ(profile().levelScore, 20);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(profile().levelScore, 40);
    EXPECT_EQ(game().collectedMagic(), 5);
    auto* shown = dynamic_cast<eng::NumberLabel*>(game().getChildByTag(ZQ_Game::kMagicNowTag));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->string(), "5");
    EXPECT_EQ(game().hud().scoreLabel->string(), "40");
}

TEST_F(BoardTest, PiecesHitByABlastBringMagicButNoScore) {
    startLevel(2);
    profile().set(profile().m_v(), 100);
    // (3,4) lies in the blast; (3,5) is the member it misses.
    arrange({{cell(3, 3), "3b"}, {cell(3, 4), "3"}, {cell(3, 5), "3"}});
    tap(3, 5);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(profile().levelScore, 6 + 4 * 2);
    EXPECT_EQ(game().collectedMagic(), 2 + 8);
}

TEST_F(BoardTest, MagicStopsAtTheCapacityAndFillsTheBar) {
    startLevel(2);
    ASSERT_EQ(profile().m_v(), 20);
    game().setUp({.magic = 15});
    arrange({{cell(3, 3), "3b"}, {cell(3, 4), "3"}, {cell(3, 5), "3"}});
    tap(3, 5);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_EQ(game().collectedMagic(), 20);
    EXPECT_NEAR(game().hud().magicFill->position().x, game().winSize().width / 320.0f * 224.0f, 0.01f);
}

TEST_F(BoardTest, AShakeCostsTwentyMagicOrShowsTheNoMagicNotice) {
    startLevel(2);
    arrange();
    game().setUp({.magic = 19});
    session().setAccelerometerX(25.0f);
    session().advanceSteps(1);
    session().setAccelerometerX(0.0f);
    EXPECT_EQ(game().collectedMagic(), 19);
    EXPECT_TRUE(game().hud().resetNoMagicPanel->isVisible());
    EXPECT_FALSE(session().logged("游戏重置"));
    session().advanceSeconds(1.6);
    EXPECT_FALSE(game().hud().resetNoMagicPanel->isVisible());
    EXPECT_FALSE(game().noMagicNoticeShowing());

    game().setUp({.magic = 20});
    session().setAccelerometerX(-19.0f);
    session().advanceSteps(1);
    session().setAccelerometerX(0.0f);
    EXPECT_EQ(game().collectedMagic(), 0);
    EXPECT_TRUE(session().logged("游戏重置"));
    EXPECT_TRUE(game().hud().resetPanel->isVisible());
    session().advanceSteps(1);
    EXPECT_TRUE(session().logged("重置完毕"));
    EXPECT_GT(countGroupsOfThree(game()), 0);
}

TEST_F(BoardTest, APaidShakeIsReadOnceHoweverLongTheHandKeepsShaking) {
    startLevel(2);
    arrange();
    game().setUp({.magic = 20});
    // A desktop shake reads high for about 0.3 s; the reshuffle is over in a step or two.
    session().setAccelerometerX(25.0f);
    session().advanceSeconds(0.3);
    EXPECT_EQ(logCount("$$$$$$$$$$$$$$$$"), 1);
    EXPECT_EQ(game().collectedMagic(), 0);
    EXPECT_FALSE(session().logged("游戏重置没魔法"));
    EXPECT_FALSE(game().hud().resetNoMagicPanel->isVisible());

    // Once the hand is still, the next shake is a new one: now on no magic.
    session().setAccelerometerX(0.0f);
    session().advanceSteps(2);
    session().setAccelerometerX(25.0f);
    session().advanceSteps(1);
    EXPECT_EQ(logCount("$$$$$$$$$$$$$$$$"), 2);
    EXPECT_TRUE(game().hud().resetNoMagicPanel->isVisible());
}

TEST_F(BoardTest, AShakeHeldPastTheReshuffleNoticeIsStillOneShake) {
    startLevel(2);
    arrange();
    game().setUp({.magic = 40});
    // Held for 0.65 s, past the 0.5 s notice: one gesture, one reshuffle, and no word of missing magic.
    session().setAccelerometerX(25.0f);
    session().advanceSeconds(0.65);
    EXPECT_EQ(game().collectedMagic(), 20);
    EXPECT_EQ(logCount("游戏重置"), 1);
    EXPECT_FALSE(session().logged("游戏重置没魔法"));
    // A reading back inside the threshold ends it; the next shake is read.
    session().setAccelerometerX(0.0f);
    session().advanceSteps(2);
    session().setAccelerometerX(25.0f);
    session().advanceSteps(2);
    EXPECT_EQ(game().collectedMagic(), 0);
    EXPECT_EQ(logCount("游戏重置"), 2);
}

TEST_F(BoardTest, AShakeDuringALonePiecesFlashLeavesNoTintBehind) {
    startLevel(2);
    arrange();
    const auto shake = [this] {
        game().setUp({.magic = 20});
        session().setAccelerometerX(25.0f);
        session().advanceSteps(1);
        session().setAccelerometerX(0.0f);
        ASSERT_TRUE(stepUntilRest());
    };
    shake();  // the first reshuffle after the entry; the next one stops every action
    arrange();
    tap(3, 3);  // a piece without a same-kind neighbour flashes yellow for 0.3 s
    ASSERT_NE(game().phase(), ZQ_Board::Phase::Flash);
    ASSERT_EQ(at(3, 3)->color(), (eng::Color3{255, 255, 0}));
    shake();
    session().advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(at(3, 3)->scale(), 1.0f);
    EXPECT_EQ(at(3, 3)->color(), eng::kWhite);
}

TEST_F(BoardTest, AShakeDuringAClearDoesNothing) {
    startLevel(2);
    game().setUp({.magic = 20});
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    tap(3, 0);
    session().setAccelerometerX(30.0f);
    session().advanceSteps(3);
    EXPECT_EQ(game().collectedMagic(), 20);
    EXPECT_FALSE(session().logged("$$$$$$$$$$$$$$$$"));
}

TEST_F(BoardTest, ADeadBoardAfterTheEntryIsReshuffledKeepingGoldLocksAndSpecials) {
    session().startLevel(5);
    // Laid out before the first row drops: a board without a single pair.
    arrange({{cell(1, 1), "5"},
             {cell(5, 5), "5"},
             {cell(2, 4), "0L"},
             {cell(4, 2), "0LL"},
             {cell(0, 6), "0b"},
             {cell(6, 0), "0f"},
             {cell(3, 3), "0x"}});
    ASSERT_TRUE(stepUntilRest());
    EXPECT_TRUE(session().logged("游戏重置"));
    EXPECT_GT(countGroupsOfThree(game()), 0);
    EXPECT_EQ(at(1, 1)->kind, ZQ_Sp::kGold);
    EXPECT_EQ(at(5, 5)->kind, ZQ_Sp::kGold);
    EXPECT_EQ(at(2, 4)->lockLevel, 1);
    EXPECT_EQ(at(4, 2)->lockLevel, 2);
    EXPECT_TRUE(at(0, 6)->isBomb);
    EXPECT_TRUE(at(6, 0)->isFire);
    EXPECT_TRUE(at(3, 3)->isCross);
    EXPECT_NE(at(3, 3)->getChildByTag(ZQ_Sp::kCrossMarkTag), nullptr);
    for (int i = 0; i < 49; ++i) {
        const ZQ_Sp* piece = game().pieceAt(i);
        ASSERT_NE(piece, nullptr);
        // The top row was still gliding in when the reshuffle ran; its moves finished.
        EXPECT_NEAR(piece->position().y, ZQ_Sp::cellCentre(i % 7, i / 7).y, 0.01f) << "cell " << i;
        if (!piece->isFruit()) continue;
        const int own = piece->isBomb ? 6 : piece->isFire ? 3 : 0;
        EXPECT_EQ(piece->displayFrame()->name, ZQ_Sp::frameName(piece->kind, own)) << "cell " << i;
        // Bombs and fires keep a still picture of their new kind.
        EXPECT_EQ(piece->getActionByTag(ZQ_Sp::kBombLoopTag), nullptr);
        EXPECT_EQ(piece->getActionByTag(ZQ_Sp::kFireLoopTag), nullptr);
    }
}

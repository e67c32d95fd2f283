// The board of a level: cells, tags and positions, the formation tiles and
// locks of the level maps, the preset boards and the random deal.

#include "board_fixture.h"
#include "shell/scaling.h"

namespace {

std::string tilePicture(ZQ_Game& game, int cell) {
    auto* tile = game.childAs<eng::Sprite>(ZQ_Game::kTileTag + cell);
    if (tile == nullptr || tile->displayFrame() == nullptr) return "none";
    return tile->displayFrame()->name;
}

}  // namespace

TEST_F(BoardTest, CornerCellsHaveTheirTagsAndPositions) {
    startLevel(2);
    struct Corner {
        int col, row, tag;
        float x, y;
    };
    for (const Corner& c : {Corner{0, 0, 1000, 34, 106}, Corner{6, 6, 1048, 280, 352},
                            Corner{6, 0, 1006, 280, 106}, Corner{0, 6, 1042, 34, 352}}) {
        ZQ_Sp* piece = at(c.col, c.row);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->tag(), c.tag);
        EXPECT_EQ(piece->col, c.col);
        EXPECT_EQ(piece->row, c.row);
        const eng::Vec2 expected = designPoint(c.x, c.y);
        EXPECT_NEAR(piece->position().x, expected.x, 0.01f);
        EXPECT_NEAR(piece->position().y, expected.y, 0.01f);
        // The tile sits two design points to the right of its piece.
        const eng::Node* tile = game().getChildByTag(10000 + c.tag - 1000);
        ASSERT_NE(tile, nullptr);
        EXPECT_NEAR(tile->position().x, designPoint(c.x + 2, c.y).x, 0.01f);
    }
}

TEST_F(BoardTest, TheDealtBoardDropsInRowByRowFromAboveTheScreen) {
    session().startLevel(2);
    ZQ_Game& g = game();
    ASSERT_TRUE(g.isInitDrop());
    EXPECT_NEAR(g.pieceAt(0)->position().y, designPoint(0, 586).y, 0.01f);
    // One step sets gameState 2; then one row starts per step, bottom row first.
    session().advanceSteps(2);
    EXPECT_FALSE(g.pieceAt(cell(3, 0))->awaitDrop);
    EXPECT_TRUE(g.pieceAt(cell(3, 1))->awaitDrop);
    session().advanceSteps(6);
    EXPECT_FALSE(g.isInitDrop());
    EXPECT_TRUE(g.entryJustEnded());
    ASSERT_TRUE(stepUntilRest());
    EXPECT_NEAR(g.pieceAt(cell(3, 6))->position().y, designPoint(0, 352).y, 0.01f);
}

TEST_F(BoardTest, LevelSevenTilesFollowItsMap) {
    startLevel(7);
    ZQ_Game& g = game();
    EXPECT_EQ(g.tileCounter(cell(3, 3)), 2);
    EXPECT_EQ(tilePicture(g, cell(3, 3)), "zhen2.png");
    EXPECT_EQ(g.tileCounter(cell(3, 4)), 1);
    EXPECT_EQ(tilePicture(g, cell(3, 4)), "zhen1.png");
    EXPECT_EQ(g.tileCounter(cell(0, 0)), 0);
    EXPECT_EQ(tilePicture(g, cell(0, 0)), "zhen0.png");
    EXPECT_EQ(tilePicture(g, cell(6, 3)), "zhen0.png");
}

TEST_F(BoardTest, LevelTwelveStartsFromItsPresetWithItsLocks) {
    session().startLevel(12);
    ZQ_Game& g = game();
    // Second row from the top, second column: code 2, a kind-1 fruit with one lock.
    ZQ_Sp* oneLock = g.pieceAt(cell(1, 5));
    ASSERT_NE(oneLock, nullptr);
    EXPECT_EQ(oneLock->kind, 1);
    EXPECT_EQ(g.tileCounter(cell(1, 5)), 3);
    EXPECT_EQ(oneLock->lockLevel, 1);
    EXPECT_TRUE(oneLock->getChildByTag(555)->isVisible());
    EXPECT_FALSE(oneLock->getChildByTag(666)->isVisible());
    // The centre: code 3, two locks.
    ZQ_Sp* twoLocks = g.pieceAt(cell(3, 3));
    EXPECT_EQ(g.tileCounter(cell(3, 3)), 4);
    EXPECT_EQ(twoLocks->lockLevel, 2);
    EXPECT_TRUE(twoLocks->getChildByTag(666)->isVisible());
    // The whole top row is the preset's "2 1 2 3 3 2 3".
    const int top[7] = {2, 1, 2, 3, 3, 2, 3};
    for (int col = 0; col < 7; ++col) EXPECT_EQ(g.pieceAt(cell(col, 6))->kind, top[col]) << "col " << col;
}

TEST_F(BoardTest, LevelFourShowsTheEightGoldPiecesOfItsPreset) {
    session().startLevel(4);
    int gold = 0;
    for (int i = 0; i < 49; ++i) gold += game().pieceAt(i)->kind == ZQ_Sp::kGold ? 1 : 0;
    EXPECT_EQ(gold, 8);
}

TEST_F(BoardTest, EarlyLevelsNeverDealGoldAndLockCellsNeverGetIt) {
    // Levels 2 and 3 deal fruits only, at the start and in refills.
    for (int level : {2, 3}) {
        restart(clockedAt(level));
        startLevel(level);
        for (int taps = 0; taps < 6; ++taps) {
            for (int i = 0; i < 49; ++i)
                ASSERT_NE(game().pieceAt(i)->kind, ZQ_Sp::kGold) << "level " << level;
            int target = -1;
            for (int i = 0; i < 49 && target < 0; ++i) target = game().groupAt(i).linkNum >= 3 ? i : -1;
            ASSERT_GE(target, 0);
            session().tapCell(target);
            ASSERT_TRUE(stepUntilRest());
        }
    }
    // Level 30 is full of lock cells; a lock cell is always dealt a fruit.
    for (long seed = 1; seed <= 5; ++seed) {
        restart(clockedAt(seed * 977));
        session().startLevel(30);
        for (int i = 0; i < 49; ++i) {
            if (game().tileCounter(i) >= 3) {
                EXPECT_NE(game().pieceAt(i)->kind, ZQ_Sp::kGold) << "cell " << i;
                EXPECT_GT(game().pieceAt(i)->lockLevel, 0);
            }
        }
    }
}

TEST_F(BoardTest, WearingATileDownChangesItsPictureOnlyAtOneAndZero) {
    startLevel(12);
    ZQ_Game& g = game();
    const int c = cell(3, 3);  // code 3: counter 4
    ASSERT_EQ(g.tileCounter(c), 4);
    const std::string steps[4] = {"zhen2.png", "zhen2.png", "zhen1.png", "zhen0.png"};
    for (int removal = 0; removal < 4; ++removal) {
        g.dealZhen(c);
        EXPECT_EQ(g.tileCounter(c), 3 - removal);
        EXPECT_EQ(tilePicture(g, c), steps[removal]) << "removal " << removal + 1;
    }
    // A plain cell stays plain, without a sound.
    const int zhenSounds = session().hostCallCount("playEffect");
    g.dealZhen(c);
    EXPECT_EQ(g.tileCounter(c), 0);
    EXPECT_EQ(session().hostCallCount("playEffect"), zhenSounds);
}

TEST_F(BoardTest, TheSameSeedAndClockDealTheSameBoard) {
    auto deal = [&] {
        session().startLevel(13);
        std::vector<int> kinds;
        for (int i = 0; i < 49; ++i) kinds.push_back(game().pieceAt(i)->kind);
        return kinds;
    };
    const auto first = deal();
    restart();
    EXPECT_EQ(deal(), first);
    restart(clockedAt(1));
    EXPECT_NE(deal(), first);
}

// The rules-only turn against the play screen: from the live board at rest,
// the turn the rules predict for the built-in player's tap must be what the
// screen then does, in every part that does not hang on chance (the refill's
// and the reshuffle's kinds): score, magic, tiles, locks, specials and which
// cells hold a piece.

#include <string>

#include "board_fixture.h"
#include "engine/core/random_clock.h"
#include "harness/autoplay.h"
#include "rules/group.h"
#include "rules/turn.h"

namespace {

class RulesAgreementTest : public BoardTest {};

TEST_F(RulesAgreementTest, TheRulesOnlyTurnIsWhatThePlayScreenDoes) {
    int turns = 0;
    int withSpecials = 0;
    for (int level : {5, 13, 20, 26, 30}) {
        SCOPED_TRACE("level " + std::to_string(level));
        startLevel(level);
        for (int tap = 0; tap < 60; ++tap) {
            if (!stepUntilRest() || game().overState() != ZQ_Game::kOverPlaying) break;
            const int cell = harness::chooseCell(game());
            if (cell < 0) break;
            rules::BoardValue predicted = game().boardValue();
            rules::Rand48 random(static_cast<std::uint64_t>(tap));
            const rules::TurnResult r = rules::playTurn(predicted, cell, random);
            ASSERT_TRUE(r.cleared());

            session().tapCell(cell);
            if (!stepUntilRest() || game().overState() != ZQ_Game::kOverPlaying) break;
            const rules::BoardValue live = game().boardValue();
            SCOPED_TRACE("tap " + std::to_string(tap) + " on cell " + std::to_string(cell));
            ASSERT_EQ(live.score, predicted.score);
            ASSERT_EQ(live.magic, predicted.magic);
            ASSERT_EQ(live.tiles, predicted.tiles);
            ASSERT_EQ(live.locks, predicted.locks);
            ASSERT_EQ(live.special, predicted.special);
            for (int c = 0; c < rules::kCells; ++c) ASSERT_EQ(live.has(c), predicted.has(c)) << "cell " << c;
            if (r.refilled == 0 && !r.reshuffled) {
                ASSERT_EQ(live.kind, predicted.kind);
            }
            ASSERT_TRUE(rules::hasTappableGroup(live));
            ++turns;
            if (r.crossesGoneOff + r.firesGoneOff + r.bombsGoneOff > 0) ++withSpecials;
        }
    }
    EXPECT_GT(turns, 100);
    EXPECT_GT(withSpecials, 10) << "the agreement should cover chains";
}

// The new pieces too: a refill reseeds the game's generator from the clock,
// which a test holds still, so the rules' turn drawing from a generator seeded
// the same predicts the kind of every piece that drops in, and every fall. On
// levels 1 to 3 gold never stays, and the refill asks only the 48-bit
// generator.
TEST_F(RulesAgreementTest, TheNewPiecesAreTheRulesDrawOnTheGamesGenerator) {
    int refilled = 0;
    for (int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        startLevel(level);
        for (int tap = 0; tap < 40; ++tap) {
            if (!stepUntilRest() || game().overState() != ZQ_Game::kOverPlaying) break;
            const int cell = harness::chooseCell(game());
            if (cell < 0) break;
            rules::BoardValue predicted = game().boardValue();
            rules::Rand48 random(static_cast<std::uint64_t>(eng::clock::now()));
            const rules::TurnResult r = rules::playTurn(predicted, cell, random);

            session().tapCell(cell);
            if (!stepUntilRest() || game().overState() != ZQ_Game::kOverPlaying) break;
            const rules::BoardValue live = game().boardValue();
            // A reshuffle draws once a step on the screen; super mode ends by
            // time there, where the turn keeps it (its caller ends it).
            if (r.reshuffled || live.super != predicted.super) continue;
            SCOPED_TRACE("tap " + std::to_string(tap) + " on cell " + std::to_string(cell));
            ASSERT_EQ(live.kind, predicted.kind);
            if (r.refilled > 0) ++refilled;
        }
    }
    EXPECT_GT(refilled, 40);
}

}  // namespace

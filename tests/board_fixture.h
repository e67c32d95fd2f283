#pragma once
// The board tests' fixture: a level opened through the real session, stepped
// until the board rests, then laid out cell by cell through the play screen's
// own arrangement, and tapped through the real touch path.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "board/zq_sp.h"
#include "engine/core/settings_store.h"
#include "harness/profile_setup.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "support/game_test.h"

class BoardTest : public GameTest {
  protected:
    static constexpr int cell(int col, int row) { return row * 7 + col; }

    ZQ_Game& game() {
        ZQ_Game* g = session().game();
        EXPECT_NE(g, nullptr) << "no play screen is running";
        return *g;
    }
    ZQ_App& profile() { return session().profile(); }
    ZQ_Sp* at(int col, int row) { return game().pieceAt(cell(col, row)); }

    /// Opens `level` (tutorials marked done unless told) and waits for the board to rest.
    void startLevel(int level, bool tutorialsDone = true) {
        if (tutorialsDone) {
            harness::markLessonsDone(profile());
        }
        session().startLevel(level);
        ASSERT_NE(session().game(), nullptr);
        ASSERT_TRUE(stepUntilRest()) << "the board never came to rest";
    }

    /// Steps the play loop until the board waits for a tap; false after `maxSteps`.
    bool stepUntilRest(int maxSteps = 2000) {
        for (int i = 0; i < maxSteps; ++i) {
            if (session().game() != nullptr && session().game()->isAtRest()) return true;
            session().advanceSteps(1);
        }
        return false;
    }

    /// Steps until the tapped group's check has run (the clear animations are over).
    void stepUntilChecked(int maxSteps = 100) {
        for (int i = 0; i < maxSteps && game().isChecking(); ++i) session().advanceSteps(1);
        ASSERT_FALSE(game().isChecking()) << "the check never ran";
    }

    /// Steps until no chain phase is running.
    void stepUntilChainOver(int maxSteps = 400) {
        for (int i = 0; i < maxSteps && (game().isChecking() || game().inEffects()); ++i)
            session().advanceSteps(1);
        ASSERT_FALSE(game().inEffects()) << "the chain never ended";
    }

    void tap(int col, int row) { session().tapCell(cell(col, row)); }

    /// Session options whose fixed clock reads `offset` seconds after the usual date.
    static harness::SessionOptions clockedAt(std::time_t offset) {
        harness::SessionOptions options;
        options.date += offset;
        return options;
    }

    /// A board without a single pair: kind (col + row) mod 3, so kind 3 and gold
    /// are free for the groups a test lays over it.
    static std::string fillerToken(int c) { return std::to_string((c % 7 + c / 7) % 3); }

    /// Lays the board out: the filler, with `cells` overriding single cells.
    /// A token is a kind digit (0..3, 5), then b / f / x for a bomb, fire or
    /// cross, then one L per lock ("3x", "2L", "1bLL").
    void arrange(const std::map<int, std::string>& cells = {}) {
        ZQ_Game::Arrangement a;
        for (int c = 0; c < 49; ++c) {
            auto found = cells.find(c);
            parseToken(found != cells.end() ? found->second : fillerToken(c), a, c);
        }
        game().arrangeBoard(a);
    }

    /// Lays the board out from a picture: 49 tokens, top row first.
    void arrangePicture(const std::string& picture) {
        std::istringstream in(picture);
        std::map<int, std::string> cells;
        std::string token;
        for (int i = 0; i < 49 && in >> token; ++i) cells[cell(i % 7, 6 - i / 7)] = token;
        ASSERT_EQ(cells.size(), 49u) << "a picture needs 49 tokens";
        arrange(cells);
    }

  private:
    static void parseToken(const std::string& token, ZQ_Game::Arrangement& a, int c) {
        ASSERT_FALSE(token.empty());
        a.kinds[c] = token[0] - '0';
        for (char ch : token.substr(1)) {
            if (ch == 'b') a.specials[c] = 1;
            if (ch == 'f') a.specials[c] = 2;
            if (ch == 'x') a.specials[c] = 3;
            if (ch == 'L') a.locks[c] += 1;
        }
    }
};

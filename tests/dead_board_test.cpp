// A board on which no tap can clear anything is dead and is reshuffled until
// a tap can: also when its only groups are locked pieces, also when a second
// reshuffle starts while the first one's notice still shows, and a board that
// cannot get a group at all is tried again while the clock runs.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "harness/scenario_file.h"
#include "harness/scenario_play.h"
#include "json/json_parse.h"

namespace {

using harness::ActionOutcome;

/// Whether a tap on some free piece of the outcome's board finds three or more
/// of its kind, worked out here by a flood fill of its own.
bool someTapClears(const ActionOutcome& o) {
    std::array<bool, 49> seen{};
    for (int start = 0; start < 49; ++start) {
        if (o.board.kinds[start] < 0 || o.board.locks[start] != 0 || seen[start]) continue;
        const int kind = o.board.kinds[start];
        std::vector<int> todo{start};
        std::array<bool, 49> in{};
        in[start] = true;
        int size = 0;
        while (!todo.empty()) {
            const int c = todo.back();
            todo.pop_back();
            ++size;
            const int col = c % 7;
            const int row = c / 7;
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                if (col + dc < 0 || col + dc > 6 || row + dr < 0 || row + dr > 6) continue;
                const int n = (row + dr) * 7 + col + dc;
                if (in[n] || o.board.kinds[n] != kind) continue;
                in[n] = true;
                todo.push_back(n);
            }
        }
        for (int c = 0; c < 49; ++c) seen[c] = seen[c] || (in[c] && o.board.locks[c] == 0);
        if (size >= 3) return true;
    }
    return false;
}

std::vector<ActionOutcome> play(const std::string& text) {
    const json::ParseResult doc = json::parse(text);
    EXPECT_TRUE(doc.value.has_value()) << doc.error;
    if (!doc.value) return {};
    const harness::ScenarioReading reading = harness::readScenario(*doc.value);
    EXPECT_TRUE(reading.scenario.has_value()) << reading.error;
    if (!reading.scenario) return {};
    std::vector<ActionOutcome> outcomes;
    const harness::ScenarioStatus status =
        harness::playScenario(*reading.scenario, [&](const ActionOutcome& o) { outcomes.push_back(o); });
    EXPECT_EQ(status.code, harness::kScenarioOk) << status.error;
    return outcomes;
}

// Gold on every other cell keeps the fruit apart: only row 5's three zeros and
// row 6's three golds group. The shake's reshuffle gives the zeros new kinds;
// the golds' clear then leaves a dead board while the shake's notice still shows.
constexpr const char* kCheckerBoard =
    R"("board":[5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,5,0,0,0,5,0,5,0,5,5,5,0,5])";

// The filler of the other tests (no pair) with three golds on the bottom row
// under three locked kind-3 pieces: the locks close their columns, so the
// golds' clear brings nothing in and leaves the locked three as the only group.
constexpr const char* kLockedThreeOverGold =
    R"("board":[5,5,5,0,1,2,0, 3,3,3,1,2,0,1, 2,0,1,2,0,1,2, 0,1,2,0,1,2,0, 1,2,0,1,2,0,1,
                2,0,1,2,0,1,2, 0,1,2,0,1,2,0],"locks":{"7":1,"8":1,"9":1})";

}  // namespace

TEST(DeadBoardTest, EveryClearEndsOnABoardWhereSomeTapClears) {
    const struct {
        const char* name;
        std::string scenario;
    } cases[] = {
        {"a dead board found while the shake's notice still shows",
         std::string(R"({"level":5,"seed":4,)") + kCheckerBoard +
             R"(,"magic":20,"tutorial":false,"actions":[{"shake":true},{"tap":45},{"wait":100}]})"},
        {"the same after the notice has ended",
         std::string(R"({"level":5,"seed":4,)") + kCheckerBoard +
             R"(,"magic":20,"tutorial":false,"actions":[{"shake":true},{"wait":20},{"tap":45},{"wait":100}]})"},
        {"a board whose only group is locked",
         std::string(R"({"level":2,"seed":1,)") + kLockedThreeOverGold + R"(,"actions":[{"tap":1}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ActionOutcome> outcomes = play(c.scenario);
        ASSERT_FALSE(outcomes.empty());
        for (const ActionOutcome& o : outcomes) EXPECT_TRUE(o.accepted);
        EXPECT_TRUE(someTapClears(outcomes.back()));
    }
}

TEST(DeadBoardTest, TheLockedThreeStayLockedAndTheirColumnsStayClosed) {
    const auto o =
        play(std::string(R"({"level":2,"seed":1,)") + kLockedThreeOverGold + R"(,"actions":[{"tap":1}]})");
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].removed, (std::vector<int>{0, 1, 2}));
    for (int c : {0, 1, 2}) EXPECT_EQ(o[0].board.kinds[c], -1) << "cell " << c;
    for (int c : {7, 8, 9}) EXPECT_EQ(o[0].board.locks[c], 1) << "cell " << c;
}

// No fruit touches another and no two golds touch: no reshuffle can ever draw a group.
class HopelessBoardTest : public BoardTest {
  protected:
    void arrangeHopeless() {
        std::map<int, std::string> cells;
        for (int c = 0; c < 49; ++c) cells[c] = (c % 7 + c / 7) % 2 == 0 ? "5" : "0";
        arrange(cells);
    }
};

TEST_F(HopelessBoardTest, AReshuffleThatCannotFindAGroupGivesUpAndIsTriedAgainWhileTheClockRuns) {
    startLevel(5);
    arrangeHopeless();
    game().setUp({.magic = 20});
    session().setAccelerometerX(25.0f);
    session().advanceSteps(1);
    session().setAccelerometerX(0.0f);
    ASSERT_TRUE(game().isResetting());
    const int timeAtShake = game().timeLeft();

    // The shake's reshuffle draws for its notice's 0.5 s, then lets play go on.
    ASSERT_TRUE(stepUntilRest(40));
    EXPECT_EQ(logCount("游戏重置"), 1);
    EXPECT_FALSE(session().logged("重置完毕"));

    // Resting on the dead board, the clock runs; then it is reshuffled again, and again.
    session().advanceSteps(4 * 28 * 2);
    EXPECT_LT(game().timeLeft(), timeAtShake);
    EXPECT_GE(logCount("游戏重置"), 3);
    EXPECT_FALSE(session().logged("重置完毕"));
    EXPECT_EQ(game().collectedMagic(), 0) << "only the shake was paid for";
}

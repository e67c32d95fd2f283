// Scenarios: a board laid out cell by cell on a real level, actions given
// through the touch, button and shake paths a player uses, and the outcome
// read back — checked here against outcomes worked out by hand from the
// rules. The boards sit on a filler of kinds 0..2 without a single pair, so
// kind 3 and gold are free for the groups a test lays over it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "harness/scenario_file.h"
#include "harness/scenario_play.h"
#include "json/json_parse.h"
#include "json/json_write.h"

namespace {

using harness::ActionOutcome;
using json::Value;

// Cells are numbered row by row, seven to a row, with row 0 at the bottom, because pieces fall
// towards lower numbers. So cell(2, 3) is 3 * 7 + 2 = 23 and the cell below it is 23 - 7 = 16. The
// column is not range-checked: cell(7, 0) would name the same cell as cell(0, 1).
constexpr int cell(int col, int row) {
    return row * 7 + col;
}

/// The filler with `kinds` laid over it.
Value boardOf(const std::map<int, int>& kinds) {
    // A step right or up adds one to column plus row, so neighbouring filler cells differ modulo
    // 3. Row 0 reads 0 1 2 0 1 2 0 and row 1 reads 1 2 0 1 2 0 1. An entry in `kinds` outside
    // 0..48 would be ignored, since the loop looks up just the board's own cells.
    Value board = Value::array();
    for (int c = 0; c < 49; ++c) {
        const auto found = kinds.find(c);
        board.push(Value::integer(found != kinds.end() ? found->second : (c % 7 + c / 7) % 3));
    }
    return board;
}

// The scenario format keys cells by plain decimal text. std::to_string writes 7 as "7", which
// matters because the reader refuses a padded key such as "07".
Value cellMap(const std::map<int, Value>& entries) {
    Value map = Value::object();
    for (const auto& [c, v] : entries) map.set(std::to_string(c), v);
    return map;
}

Value tap(int c) {
    return Value::object().set("tap", Value::integer(c));
}

/// Level 2: a plain board without lessons, gold or locks of its own.
Value scenarioOn(const std::map<int, int>& kinds, std::vector<Value> actions) {
    // The list keeps the order of `actions`, which is the order they are played in. Moving the
    // elements out is fine because the vector was taken by value.
    Value list = Value::array();
    for (Value& a : actions) list.push(std::move(a));
    return Value::object()
        .set("level", Value::integer(2))
        .set("seed", Value::integer(1))
        .set("board", boardOf(kinds))
        .set("actions", std::move(list));
}

// Runs a document through the same reader and player the program uses, and collects one outcome
// per action. The checks are EXPECT, not ASSERT, because a function that returns a value cannot
// use ASSERT. After a reading error the result is empty, so callers assert its size before they
// index it.
std::vector<ActionOutcome> play(const Value& doc) {
    const harness::ScenarioReading reading = harness::readScenario(doc);
    EXPECT_TRUE(reading.scenario.has_value()) << reading.error;
    if (!reading.scenario) return {};
    std::vector<ActionOutcome> outcomes;
    const harness::ScenarioStatus status =
        harness::playScenario(*reading.scenario, [&](const ActionOutcome& o) { outcomes.push_back(o); });
    EXPECT_EQ(status.code, harness::kScenarioOk) << status.error;
    // The reader refuses a document without actions, so the lookup finds the list here.
    EXPECT_EQ(outcomes.size(), doc.find("actions")->elements().size());
    return outcomes;
}

// Keeps just the cells that hold a special. Comparing the whole map with an expected one therefore
// also proves that no other cell gained a special.
std::map<int, int> specialsOf(const ActionOutcome& o) {
    std::map<int, int> specials;
    for (int c = 0; c < 49; ++c) {
        if (o.board.specials[c] != 0) specials[c] = o.board.specials[c];
    }
    return specials;
}

// Returns what the program wrote to standard output and drops its error output. ORCHARD_BIN must
// be set, as a std::string cannot be built from null. `status` is written after the pipe has been
// drained and closed; if the pipe cannot be opened, it keeps the value the caller gave it.
std::string runProgram(const std::string& arguments, int& status) {
    const char* program = std::getenv("ORCHARD_BIN");
    std::string out;
    FILE* pipe = ::popen((std::string(program) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    // A line longer than the buffer arrives in several reads, and appending them joins it up
    // again.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    status = WEXITSTATUS(::pclose(pipe));
    return out;
}

}  // namespace

// Each shape is the sole kind-3 group on the filler, so the tap's outcome depends on that shape
// alone. The four-line, five-line and plus give three different special codes, and the two groups
// of five share the same bonus.
TEST(ScenarioTest, AGroupOfFourOrMoreLeavesItsSpecialInTheTappedCell) {
    const struct {
        const char* shape;
        std::vector<int> group;
        int tapped;
        int special;
        int bonus;
        int specialCellAfter;  // the special falls like any piece
    } cases[] = {
        {"line of four", {cell(1, 3), cell(2, 3), cell(3, 3), cell(4, 3)}, cell(2, 3), 1, 10, cell(2, 3)},
        {"line of five",
         {cell(0, 3), cell(1, 3), cell(2, 3), cell(3, 3), cell(4, 3)},
         cell(2, 3),
         2,
         20,
         cell(2, 3)},
        {"plus of five",
         {cell(3, 2), cell(2, 3), cell(3, 3), cell(4, 3), cell(3, 4)},
         cell(3, 3),
         3,
         20,
         cell(3, 2)},
    };
    for (const auto& c : cases) {
        std::map<int, int> kinds;
        for (const int g : c.group) kinds[g] = 3;
        const auto outcomes = play(scenarioOn(kinds, {tap(c.tapped)}));
        ASSERT_EQ(outcomes.size(), 1u) << c.shape;
        const ActionOutcome& o = outcomes[0];
        const int n = static_cast<int>(c.group.size());
        EXPECT_TRUE(o.accepted) << c.shape;
        EXPECT_EQ(o.linkNum, n) << c.shape;
        EXPECT_EQ(o.special, c.special) << c.shape;
        // Vector equality includes order, so the groups above are written by rising cell number;
        // the plus, for example, is 17, 23, 24, 25, 31.
        EXPECT_EQ(o.removed, c.group) << c.shape << ": the tapped piece merges too";
        // The size bonus of the tap and 4 points a member from the settle step; a magic a member.
        EXPECT_EQ(o.scoreBefore, 0);
        // A line of four gives 10 + 4 * 4 = 26, and either group of five gives 20 + 4 * 5 = 40.
        EXPECT_EQ(o.scoreAfter, c.bonus + 4 * n) << c.shape;
        EXPECT_EQ(o.magicAfter, n) << c.shape;
        EXPECT_EQ(o.killNum, n) << c.shape;
        // The plus also empties cell 17 under the tapped cell 24, so its special drops one row to
        // 17. The lines clear nothing beneath the tapped cell, and their specials stay where they
        // were made.
        EXPECT_EQ(specialsOf(o), (std::map<int, int>{{c.specialCellAfter, c.special}})) << c.shape;
        EXPECT_GT(o.steps, 0) << c.shape;
    }
}

// The bomb goes off as a member of the tapped group, not by being tapped itself. At the centre,
// its block covers both other members. In the corner the block shrinks to 0, 1, 7 and 8, and
// member 2 is removed by the merge instead.
TEST(ScenarioTest, ABombBlastsItsThreeByThreeBlockCutAtTheBoardsEdge) {
    const struct {
        const char* where;
        std::vector<int> group;  // the bomb first
        int tapped;
        std::vector<int> removed;
        int killNum;  // the bomb, and members its blast did not reach
        // Pieces the blast took, without the bomb. The corner blast takes 1, 7 and 8, giving 3,
        // while the bomb and member 2 make up killNum 2; together they are the five cells removed.
        int bombNum;
    } cases[] = {
        {"centre",
         {cell(3, 3), cell(2, 3), cell(4, 3)},
         cell(2, 3),
         {16, 17, 18, 23, 24, 25, 30, 31, 32},
         1,
         8},
        {"corner", {cell(0, 0), cell(1, 0), cell(2, 0)}, cell(2, 0), {0, 1, 2, 7, 8}, 2, 3},
    };
    for (const auto& c : cases) {
        std::map<int, int> kinds;
        for (const int g : c.group) kinds[g] = 3;
        Value doc = scenarioOn(kinds, {tap(c.tapped)});
        // Relies on the bomb's cell being first in `group`. It differs from `tapped` in both
        // cases.
        doc.set("specials", cellMap({{c.group[0], Value::string("bomb")}}));
        const auto outcomes = play(doc);
        ASSERT_EQ(outcomes.size(), 1u) << c.where;
        const ActionOutcome& o = outcomes[0];
        EXPECT_EQ(o.linkNum, 3) << c.where;
        EXPECT_EQ(o.special, 0) << c.where;
        EXPECT_EQ(o.removed, c.removed) << c.where;
        EXPECT_EQ(o.killNum, c.killNum) << c.where;
        EXPECT_EQ(o.bombNum, c.bombNum) << c.where;
        // Pieces hit by the blast bring magic but no score.
        EXPECT_EQ(o.scoreAfter, 6 + 4 * c.killNum) << c.where;
        // Centre: score 6 + 4 * 1 = 10 and magic 1 + 8 = 9. Corner: score 6 + 4 * 2 = 14 and magic
        // 2 + 3 = 5.
        EXPECT_EQ(o.magicAfter, c.killNum + c.bombNum) << c.where;
        EXPECT_EQ(o.doBombNum, 1) << c.where;
        EXPECT_EQ(o.doFireNum + o.doCrossNum, 0) << c.where;
    }
}

TEST(ScenarioTest, AFireClearsEveryPieceOfItsKindAndOnlyBreaksALock) {
    // The fire's group in row 3, lone kind-3 pieces in the corners, a locked
    // one on the top row and a gold piece beside it.
    const int locked = cell(3, 6);
    const int gold = cell(2, 6);
    std::map<int, int> kinds{{cell(2, 3), 3}, {cell(3, 3), 3}, {cell(4, 3), 3}, {0, 3},   {6, 3},
                             {42, 3},         {48, 3},         {locked, 3},     {gold, 5}};
    Value doc = scenarioOn(kinds, {tap(cell(2, 3))});
    doc.set("specials", cellMap({{cell(3, 3), Value::string("fire")}}));
    doc.set("locks", cellMap({{locked, Value::integer(1)}}));
    const auto outcomes = play(doc);
    ASSERT_EQ(outcomes.size(), 1u);
    const ActionOutcome& o = outcomes[0];

    // The locked piece 45 is of the fire's kind but missing here, since the sweep took its lock
    // instead of the piece. Gold at 44 is missing because its kind differs.
    EXPECT_EQ(o.removed, (std::vector<int>{0, 6, 23, 24, 25, 42, 48}));
    EXPECT_EQ(o.locksBroken, (std::vector<std::pair<int, int>>{{locked, 1}}));
    EXPECT_EQ(o.killNum, 1) << "the fire itself; its group fell to its sweep";
    // The six are the two other group members, 23 and 25, and the corners 0, 6, 42 and 48. The
    // fire at 24 is counted in killNum, so magic comes to 1 + 7 = 8.
    EXPECT_EQ(o.fireNum, 7) << "six kind-3 pieces removed and one lock broken";
    // Group of three 6, the fire's 4, the last lock 1000; magic from every piece reached.
    EXPECT_EQ(o.scoreAfter, 6 + 4 + 1000);
    EXPECT_EQ(o.magicAfter, 8);
    // The freed piece has moved from 45 to 38, so the whole board is checked, not just the cell
    // where the lock began.
    for (int c = 0; c < 49; ++c) EXPECT_EQ(o.board.locks[c], 0) << c;
    // Both fell one row into the gap the fire's group left in their columns.
    EXPECT_EQ(o.board.kinds[gold - 7], 5) << "gold is no fruit of the fire's kind";
    // Unlike the piece, the formation counter belongs to the cell, so it is read at the old
    // position 45.
    EXPECT_EQ(o.board.tiles[locked], 3) << "the lock's cell got a lock cell's counter, and no piece left it";
    EXPECT_EQ(o.doFireNum, 1);
}

// The cross at 24 sweeps row 21..27 and column 3, 10, ... 45: 7 + 7 cells less the shared one make
// 13. Without the cross itself, crossNum is 12. The group stands upright in that column, so its
// other two members count as swept, and killNum stays at 1.
TEST(ScenarioTest, ACrossClearsItsRowAndItsColumn) {
    Value doc = scenarioOn({{cell(3, 3), 3}, {cell(3, 4), 3}, {cell(3, 5), 3}}, {tap(cell(3, 5))});
    doc.set("specials", cellMap({{cell(3, 3), Value::string("cross")}}));
    const auto outcomes = play(doc);
    ASSERT_EQ(outcomes.size(), 1u);
    const ActionOutcome& o = outcomes[0];
    EXPECT_EQ(o.removed, (std::vector<int>{3, 10, 17, 21, 22, 23, 24, 25, 26, 27, 31, 38, 45}));
    EXPECT_EQ(o.crossNum, 12);
    EXPECT_EQ(o.killNum, 1);
    EXPECT_EQ(o.scoreAfter, 6 + 4);
    EXPECT_EQ(o.magicAfter, 13);
    EXPECT_EQ(o.doCrossNum, 1);
}

TEST(ScenarioTest, ATwoLockPieceLosesOneLockPerClear) {
    // The locked piece on (3, 0) joins a row of three; later a cross in its
    // column sweeps it again.
    const int locked = cell(3, 0);
    const int cross = cell(3, 5);
    // The three taps share one board. The second removes pieces from columns 1 and 2 alone, so the
    // cross's group at 38, 39 and 40 does not shift before the third tap.
    Value doc = scenarioOn(
        {{cell(1, 0), 3}, {cell(2, 0), 3}, {locked, 3}, {cross, 3}, {cell(4, 5), 3}, {cell(5, 5), 3}},
        {tap(locked), tap(cell(1, 0)), tap(cell(5, 5))});
    doc.set("locks", cellMap({{locked, Value::integer(2)}}));
    doc.set("specials", cellMap({{cross, Value::string("cross")}}));
    const auto o = play(doc);
    ASSERT_EQ(o.size(), 3u);

    EXPECT_FALSE(o[0].accepted) << "a locked piece cannot be tapped";
    EXPECT_TRUE(o[0].removed.empty());
    EXPECT_EQ(o[0].steps, 0);

    EXPECT_TRUE(o[1].accepted);
    EXPECT_EQ(o[1].linkNum, 3);
    EXPECT_EQ(o[1].removed, (std::vector<int>{1, 2}));
    EXPECT_EQ(o[1].locksBroken, (std::vector<std::pair<int, int>>{{locked, 1}}));
    EXPECT_EQ(o[1].board.locks[locked], 1);
    EXPECT_EQ(o[1].killNum, 3) << "the locked member counts as processed";
    // 6 for the group of three, 300 for a lock that leaves another behind, and 4 for each of three
    // members: 318. Breaking the last lock pays 1000 instead, as the third tap shows.
    EXPECT_EQ(o[1].scoreAfter, 6 + 300 + 4 * 3);
    EXPECT_EQ(o[1].magicAfter, 3);

    EXPECT_EQ(o[2].scoreBefore, o[1].scoreAfter);
    EXPECT_EQ(o[2].locksBroken, (std::vector<std::pair<int, int>>{{locked, 1}}));
    EXPECT_EQ(o[2].board.locks[locked], 0);
    EXPECT_EQ(o[2].board.kinds[locked], 3) << "a lock broken leaves the piece on the board";
    // Row 35..41 and column 3 cover 13 cells, but the piece at 3 loses a lock and stays, leaving
    // 12 removed. crossNum is also 12 for another reason: it leaves out the cross at 38 and counts
    // the broken lock.
    EXPECT_EQ(o[2].removed, (std::vector<int>{10, 17, 24, 31, 35, 36, 37, 38, 39, 40, 41, 45}));
    EXPECT_EQ(o[2].crossNum, 12);
    EXPECT_EQ(o[2].scoreAfter, o[2].scoreBefore + 6 + 4 + 1000);
    EXPECT_EQ(o[2].magicAfter, 3 + 13);
    EXPECT_EQ(o[2].board.tiles[locked], 4) << "a two-lock cell's counter; breaking locks wears nothing";
}

TEST(ScenarioTest, ASkillPressThatEndsTheSkillsLessonIsTaken) {
    // Built by hand because scenarioOn fixes level 2 and leaves the tutorial field out.
    Value doc = Value::object()
                    .set("level", Value::integer(9))
                    .set("seed", Value::integer(1))
                    .set("tutorial", Value::boolean(true))
                    .set("actions", Value::array().push(Value::object().set("skill", Value::integer(1))));
    const auto o = play(doc);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_TRUE(o[0].accepted) << "the press completes the lesson, though nothing is paid";
    EXPECT_EQ(o[0].magicAfter, o[0].magicBefore);
}

TEST(ScenarioTest, SkillsAndTheShakeGoThroughTheirButtonsAndThePhone) {
    const Value skill0 = Value::object().set("skill", Value::integer(0));
    const Value skill1 = Value::object().set("skill", Value::integer(1));
    const Value shake = Value::object().set("shake", Value::boolean(true));

    // One run, so magic carries from action to action: the refused press leaves 30, the lightning
    // spends it and earns 5 back, and the last two actions then find too little. Reordering the
    // actions would change every figure below.
    Value doc = scenarioOn({}, {skill1, skill0, shake, skill0});
    doc.set("hired", Value::array().push(Value::boolean(true)).push(Value::boolean(false)));
    doc.set("magic", Value::integer(30));
    const auto o = play(doc);
    ASSERT_EQ(o.size(), 4u);

    EXPECT_FALSE(o[0].accepted) << "the rewind's advisor is not hired";
    EXPECT_EQ(o[0].magicAfter, 30);

    EXPECT_TRUE(o[1].accepted);
    // Just the number of struck pieces is checked, not which cells they were.
    EXPECT_EQ(o[1].removed.size(), 5u) << "skill level 1 strikes five pieces";
    EXPECT_EQ(o[1].killNum, 5);
    EXPECT_EQ(o[1].scoreAfter, 4 * 5) << "struck pieces score as group members, without a tap's bonus";
    EXPECT_EQ(o[1].magicAfter, 5) << "30 spent, then one a piece";

    EXPECT_FALSE(o[2].accepted) << "a shake needs 20 magic";
    EXPECT_EQ(o[2].magicAfter, 5);
    EXPECT_FALSE(o[3].accepted) << "short of magic, the lightning's button does nothing";

    // Exactly the price of a shake, so this also pins the boundary: 20 is enough and leaves 0.
    Value paid = scenarioOn({}, {shake});
    paid.set("magic", Value::integer(20));
    const auto reshuffled = play(paid);
    ASSERT_EQ(reshuffled.size(), 1u);
    EXPECT_TRUE(reshuffled[0].accepted);
    EXPECT_EQ(reshuffled[0].magicAfter, 0);
    EXPECT_TRUE(reshuffled[0].removed.empty()) << "a reshuffle keeps every piece, only their kinds change";
    int changed = 0;
    // Repeats the filler formula from boardOf, so the two must change together.
    for (int c = 0; c < 49; ++c) changed += reshuffled[0].board.kinds[c] != (c % 7 + c / 7) % 3 ? 1 : 0;
    EXPECT_GT(changed, 0) << "the filler has no group of three: the reshuffle must change it";
}

TEST(ScenarioTest, MalformedScenariosAreRefusedNamingTheField) {
    // Also serves as a tiles array in one case below. Its entry for cell 5 is 2, which contradicts
    // two locks there because they need a counter of 4.
    const std::string board = json::write(boardOf({}));
    const std::string goldBoard = json::write(boardOf({{12, 5}}));
    const struct {
        std::string text;
        // The text the error must begin with: the path of the refused field and, in many cases,
        // the start of the reason too.
        std::string field;
    } cases[] = {
        {R"({"level":2,"seed":1,"actions":[],"colour":"red"})", "colour: unknown field"},
        {R"({"level":2,"seed":1,"board":)" + json::write(boardOf({{12, 4}})) + R"(,"actions":[]})",
         "board[12]:"},
        {R"({"level":2,"seed":1,"actions":[{"tap":49}]})", "actions[0].tap: must be from 0 to 48"},
        {R"({"level":2,"seed":1,"specials":{"49":"bomb"},"actions":[]})", "specials.49:"},
        {R"({"level":2,"seed":1,"locks":{"07":1},"actions":[]})", "locks.07:"},
        {R"({"level":2,"seed":1,"board":)" + goldBoard + R"(,"locks":{"12":1},"actions":[]})",
         "locks.12: a gold piece cannot carry a lock"},
        {R"({"level":2,"seed":1,"board":)" + goldBoard + R"(,"specials":{"12":"fire"},"actions":[]})",
         "specials.12: a gold piece cannot be special"},
        {R"({"level":13,"seed":1,"board":)" + json::write(boardOf({{8, 5}})) + R"(,"actions":[]})",
         "board[8]: a gold piece cannot stand on a lock cell"},
        {R"({"level":2,"seed":1,"locks":{"5":2},"tiles":)" + board + R"(,"actions":[]})",
         "locks.5: a cell with 2 locks needs its formation counter at 4"},
        {R"({"level":31,"seed":1,"actions":[]})", "level: must be from 1 to 30"},
        {R"({"level":"2","seed":1,"actions":[]})", "level: must be a whole number"},
        {R"({"level":2,"actions":[]})", "seed: is missing"},
        {R"({"level":2,"seed":1})", "actions: is missing"},
        {R"({"level":2,"seed":1,"actions":[{"tap":1,"wait":2}]})", "actions[0]: must hold exactly one"},
        {R"({"level":2,"seed":1,"actions":[{"jump":1}]})", "actions[0].jump: unknown field"},
        {R"({"level":2,"seed":1,"actions":[{"shake":false}]})", "actions[0].shake: must be true"},
        {R"({"level":2,"seed":1,"actions":[{"skill":2}]})", "actions[0].skill: must be from 0 to 1"},
        {R"({"level":2,"seed":1,"actions":[{"wait":60000},{"wait":60000}]})",
         "actions[1].wait: the waits add up to more than 100000 steps"},
        {R"({"level":2,"seed":1,"tutorial":"no","actions":[]})", "tutorial: must be true or false"},
        {R"({"level":2,"seed":1,"hired":[true],"actions":[]})", "hired: must hold 2 entries"},
        {R"({"level":2,"seed":1,"skillLevel":[1,7],"actions":[]})", "skillLevel[1]: must be from 1 to 6"},
        {R"({"level":2,"seed":1,"magic":151,"actions":[]})", "magic: must be from 0 to 150"},
        {R"({"level":2,"seed":1,"specials":{"3":"rocket"},"actions":[]})", "specials.3: must be one of"},
        {R"([1,2])", "the file: must be an object"},
    };
    for (const auto& c : cases) {
        const json::ParseResult parsed = json::parse(c.text);
        // The text has to be valid JSON, so that the refusal comes from the scenario reader and
        // not from the parser.
        ASSERT_TRUE(parsed.value.has_value()) << c.text;
        const harness::ScenarioReading reading = harness::readScenario(*parsed.value);
        EXPECT_FALSE(reading.scenario.has_value()) << c.text;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        EXPECT_EQ(reading.error.rfind(c.field, 0), 0u) << c.text << " -> " << reading.error;
    }
}

TEST(ScenarioTest, ASpecialAskedOfADealtGoldPieceIsRefusedBeforeAnyAction) {
    // Level 5 deals gold at random; find where this seed puts one.
    const Value waitOne = Value::object().set("wait", Value::integer(1));
    // The wait is there to obtain an outcome, which carries the dealt board. No board is given, so
    // the deal comes from the level and the seed.
    Value look = Value::object()
                     .set("level", Value::integer(5))
                     .set("seed", Value::integer(4))
                     .set("actions", Value::array().push(waitOne));
    const auto dealt = play(look);
    ASSERT_EQ(dealt.size(), 1u);
    int gold = -1;
    for (int c = 0; c < 49 && gold < 0; ++c) {
        if (dealt[0].board.kinds[c] == 5) gold = c;
    }
    ASSERT_GE(gold, 0) << "this seed deals no gold; pick another";

    // Level and seed stay the same, so the second run deals gold to the same cell. The reader
    // cannot know this and accepts the document; the player finds the clash once the board is
    // dealt.
    look.set("specials", cellMap({{gold, Value::string("bomb")}}));
    const harness::ScenarioReading reading = harness::readScenario(look);
    ASSERT_TRUE(reading.scenario.has_value()) << "without a board the deal decides: " << reading.error;
    int seen = 0;
    const harness::ScenarioStatus status =
        harness::playScenario(*reading.scenario, [&](const ActionOutcome&) { ++seen; });
    EXPECT_EQ(status.code, harness::kScenarioMalformed);
    EXPECT_EQ(status.error.rfind("specials." + std::to_string(gold) + ":", 0), 0u) << status.error;
    // The callback runs once per action, so zero calls show that the refusal came before the first
    // one.
    EXPECT_EQ(seen, 0);
}

TEST(ScenarioTest, TheCommandLinePrintsOneLinePerActionAndRefusesABadFileWithExitTwo) {
    if (std::getenv("ORCHARD_BIN") == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    // The process id keeps test programs running at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orchard-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const Value doc = scenarioOn({{cell(1, 3), 3}, {cell(2, 3), 3}, {cell(3, 3), 3}, {cell(4, 3), 3}},
                                 {tap(cell(2, 3)), Value::object().set("wait", Value::integer(3))});
    {
        // These unnamed streams close at the end of their statements. `huge` is a named stream, so
        // the enclosing block has to end before the program may read its file in full.
        std::ofstream(folder / "good.json") << json::write(doc);
        std::ofstream(folder / "bad.json") << R"({"level":2,"seed":1,"actions":[{"tap":49}]})";
        std::ofstream(folder / "broken.json") << R"({"level":2,)";
        std::ofstream huge(folder / "huge.json");
        // One byte over the limit, the smallest size that must be refused.
        huge << std::string(harness::kMaxScenarioBytes + 1, ' ');
    }

    // What the program prints is what the runner gives the tests, line for line.
    std::string expected;
    const harness::ScenarioReading reading = harness::readScenario(doc);
    ASSERT_TRUE(reading.scenario.has_value());
    harness::playScenario(*reading.scenario,
                          [&](const ActionOutcome& o) { expected += harness::outcomeLine(o) + "\n"; });

    // Starts at -1 so that a pipe that fails to open cannot pass for exit code 0.
    int status = -1;
    const std::string out = runProgram("--headless --scenario " + (folder / "good.json").string(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, expected);
    std::istringstream lines(out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(json::parse(line).value.has_value()) << line;
    EXPECT_EQ(count, 2);

    // One file per way to fail: a field out of range, broken JSON, too many bytes, and a file that
    // was not created. Each must leave standard output empty, so a reader of the output does not
    // get partial results.
    for (const char* bad : {"bad.json", "broken.json", "huge.json", "missing.json"}) {
        EXPECT_EQ(runProgram("--headless --scenario " + (folder / bad).string(), status), "") << bad;
        EXPECT_EQ(status, 2) << bad;
    }
    std::filesystem::remove_all(folder);
}

// The arguments come without a program name. The refused sets are a missing --headless, extra
// options that would set the level, seed or mode from outside the file, and --scenario without its
// file name.
TEST(ScenarioTest, TheScenarioOptionNeedsTheHeadlessBackendAndItsFileAlone) {
    const auto parsed = app::parseCommandLine({"--headless", "--scenario", "s.json"});
    ASSERT_TRUE(parsed.commandLine.has_value()) << parsed.error;
    EXPECT_EQ(parsed.commandLine->mode, app::RunMode::Scenario);
    EXPECT_EQ(parsed.commandLine->scenarioFile, "s.json");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--scenario", "s.json"},
             {"--headless", "--scenario", "s.json", "--level", "3"},
             {"--headless", "--scenario", "s.json", "--seed", "3"},
             {"--headless", "--scenario", "s.json", "--autoplay", "--level", "3"},
             {"--headless", "--scenario"}}) {
        const auto refused = app::parseCommandLine(args);
        EXPECT_FALSE(refused.commandLine.has_value()) << args.back();
        // Asks merely that the message names some option, leaving the wording free.
        EXPECT_NE(refused.error.find("--"), std::string::npos) << refused.error;
    }
}

// The level, threshold and text tables against rows copied from the design
// document as plain strings, so a slip in either transcription shows up.

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "data/level_maps.h"
#include "data/level_scores.h"
#include "data/skill_tables.h"
#include "data/texts.h"

namespace {

// A map written as the design writes it: rows from the top of the screen
// down, separated by " / ", "." for a plain cell.
std::vector<int> parseRows(const std::string& text) {
    // Tokens are split on white space alone, so the slashes only help the eye and nothing here
    // checks that a row holds seven cells. A caller that needs a full map has to check for 49
    // codes itself. Any token other than ".", "/" or a number makes std::stoi throw, which fails
    // the test.
    std::vector<int> codes;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "/") continue;
        codes.push_back(token == "." ? -1 : std::stoi(token));
    }
    return codes;
}

struct MapRow {
    int level;
    const char* rows;
};

// Both sides run from the top row down, so no row is flipped here. The flip to rows counted from
// the bottom belongs to mapCode and has its own test below.
TEST(LevelMaps, BlocksMatchTheWrittenMapsTopRowFirst) {
    const MapRow maps[] = {
        {1,
         ". . . . . . . / . . . . . . . / . . . . . . . / . . . . . . . / . . . . . . . / "
         ". . . . . . . / . . . . . . ."},
        {7,
         ". . . . . . . / . 0 0 0 0 0 . / . 0 0 0 0 0 . / . 0 0 1 0 0 . / . 0 0 0 0 0 . / "
         ". 0 0 0 0 0 . / . . . . . . ."},
        {12,
         ". . . . . 1 1 / 0 2 . . . . 1 / 0 0 . . . . . / 0 0 0 3 . . . / 0 0 0 0 . . . / "
         "0 0 0 0 0 2 . / 0 0 0 0 0 0 ."},
        {18,
         "0 0 . . 0 . . / . 0 0 . 0 . 1 / . 1 1 . 0 0 1 / 1 1 . . . 1 1 / . . . . . . . / "
         "1 1 . 3 3 3 3 / 1 1 . . . . ."},
        {30,
         "1 2 1 1 1 2 1 / 1 1 2 1 2 1 1 / 1 1 1 3 1 1 1 / 1 0 0 3 0 0 1 / 1 1 1 3 1 1 1 / "
         "1 1 0 3 0 1 1 / 1 1 1 3 1 1 1"},
    };
    for (const MapRow& map : maps) {
        const std::vector<int> expected = parseRows(map.rows);
        // A row with a cell too many or too few stops the test here with the level's number,
        // before two lists of unequal length are compared.
        ASSERT_EQ(expected.size(), 49u) << "level " << map.level;
        // The maps lie end to end, 49 codes each, and levels count from 1. Level 12 therefore
        // takes entries 539 up to but not including 588.
        const std::vector<int> stored(data::mapIndex.begin() + (map.level - 1) * 49,
                                      data::mapIndex.begin() + map.level * 49);
        EXPECT_EQ(stored, expected) << "level " << map.level;
    }
}

// Level 12 suits this test because its map changes when turned upside down: its bottom left is 0
// and its top left is -1, so a lookup that forgot the flip would fail. Cell (1, 5) is number 5 * 7
// + 1 = 36, yet its code is stored at (6 - 5) * 7 + 1 = 8 within the level's block.
TEST(LevelMaps, MapCodeCountsRowsFromTheBottom) {
    struct Case {
        int level, col, row, code;
    };
    const Case cases[] = {
        {12, 1, 5, 2},   // second row from the top: one lock
        {12, 3, 3, 3},   // centre: two locks
        {12, 6, 0, -1},  // bottom right
        {12, 0, 0, 0},   // bottom left
        {12, 6, 6, 1},   // top right
        {7, 3, 3, 1},   {7, 0, 0, -1}, {8, 0, 6, 0}, {8, 1, 6, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data::mapCode(c.level, c.row * 7 + c.col), c.code)
            << "level " << c.level << " (" << c.col << ", " << c.row << ")";
    // Levels outside 1 to 30 and cells past 48 give -1, the same code as a plain cell, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(data::mapCode(0, 0), -1);
    EXPECT_EQ(data::mapCode(31, 0), -1);
    EXPECT_EQ(data::mapCode(12, 49), -1);
}

TEST(LevelMaps, EveryCodeIsInRange) {
    for (int code : data::mapIndex) {
        EXPECT_GE(code, -1);
        EXPECT_LE(code, 3);
    }
}

TEST(PresetBoards, OnlyTheTeachingLevelsHaveOne) {
    for (int level = 1; level <= 30; ++level)
        EXPECT_EQ(data::hasPreset(level), level == 1 || level == 4 || level == 7 || level == 12) << level;
}

// The written rows start at the top while presetPiece counts cells from the bottom, hence the 6 -
// row in the lookup. Cell 36 is row 5, column 1, and reads written entry 8, a 1.
TEST(PresetBoards, Level12BoardMatchesTheWrittenRows) {
    const std::vector<int> rows = parseRows(
        "2 1 2 3 3 2 3 / 3 1 2 1 1 3 1 / 2 2 3 0 3 1 1 / 3 1 1 0 1 3 3 / 1 2 3 0 3 1 2 / "
        "1 3 2 1 0 2 1 / 3 0 1 2 2 1 3");
    for (int cell = 0; cell < 49; ++cell) {
        const int row = cell / 7, col = cell % 7;
        const data::PresetPiece piece = data::presetPiece(12, cell);
        EXPECT_EQ(piece.kind, rows[static_cast<std::size_t>((6 - row) * 7 + col)]) << cell;
        EXPECT_FALSE(piece.bomb || piece.fire || piece.cross) << cell;
    }
    // The one-lock cell (1, 5) starts with a fruit of kind 1.
    EXPECT_EQ(data::presetPiece(12, 5 * 7 + 1).kind, 1);
}

// The raw table is compared first, in its own top-down order, and only then one cell through
// presetPiece. The written 5 names the decoded kind, so it has to be turned into 17 before it can
// be compared with the stored number.
TEST(PresetBoards, Level4GoldIsStoredAs17AndDecodesToKind5) {
    const std::vector<int> rows = parseRows(
        "3 0 3 3 0 1 2 / 0 5 1 1 0 3 2 / 2 0 0 2 0 1 0 / 1 1 3 2 1 2 2 / 2 1 5 2 1 5 5 / "
        "3 0 3 3 1 5 5 / 1 1 1 2 2 5 5");
    int gold = 0;
    for (int i = 0; i < 49; ++i) {
        // Level 4 is the fourth block, so it starts at entry 3 * 49 = 147.
        const int stored = data::presetMap[static_cast<std::size_t>(3 * 49 + i)];
        EXPECT_EQ(stored, rows[static_cast<std::size_t>(i)] == 5 ? 17 : rows[static_cast<std::size_t>(i)]);
        gold += stored == 17;
    }
    EXPECT_EQ(gold, 8);
    // Second row from the top, second column: cell (1, 5) is gold.
    const data::PresetPiece piece = data::presetPiece(4, 5 * 7 + 1);
    EXPECT_EQ(piece.kind, 5);
    EXPECT_FALSE(piece.bomb || piece.fire || piece.cross);
}

// Codes 0 to 15 fall into four groups of four: plain, bomb, fire and cross, with the kind as the
// remainder by 4. So 11 is 8 + 3, a fire piece of kind 3. Code 17 stands outside this scheme: its
// remainder would be 1, but it must decode to kind 5 with no special.
TEST(PresetBoards, StorageCodesMarkSpecials) {
    struct Case {
        int stored, kind;
        bool bomb, fire, cross;
    };
    const Case cases[] = {
        {0, 0, false, false, false}, {3, 3, false, false, false}, {4, 0, true, false, false},
        {7, 3, true, false, false},  {8, 0, false, true, false},  {11, 3, false, true, false},
        {12, 0, false, false, true}, {15, 3, false, false, true}, {17, 5, false, false, false}};
    for (const Case& c : cases) {
        const data::PresetPiece piece = data::decodePreset(c.stored);
        EXPECT_EQ(piece.kind, c.kind) << c.stored;
        EXPECT_EQ(piece.bomb, c.bomb) << c.stored;
        EXPECT_EQ(piece.fire, c.fire) << c.stored;
        EXPECT_EQ(piece.cross, c.cross) << c.stored;
    }
}

// Zero is also the code of a plain piece of kind 0, so a block of zeros does not by itself say
// that a level has no preset. hasPreset is what tells them apart.
TEST(PresetBoards, OtherLevelsBlocksAreZero) {
    for (int level = 1; level <= 30; ++level) {
        if (data::hasPreset(level)) continue;
        for (int i = 0; i < 49; ++i)
            EXPECT_EQ(data::presetMap[static_cast<std::size_t>((level - 1) * 49 + i)], 0);
    }
}

TEST(LevelScores, ThresholdsMatchWrittenRowsAndTheXTwins) {
    struct Row {
        int level, one, two, three;
    };
    const Row rows[] = {{1, 500, 650, 800},      {11, 950, 1050, 1150},     {12, 2000, 500, 3000},
                        {24, 8500, 9500, 10500}, {25, 11500, 13000, 15000}, {30, 15000, 18000, 21000}};
    for (const Row& r : rows) {
        const auto i = static_cast<std::size_t>(r.level - 1);
        EXPECT_EQ(data::game_win_num[i], r.one) << r.level;
        EXPECT_EQ(data::game_win_num2[i], r.two) << r.level;
        EXPECT_EQ(data::game_win_num3[i], r.three) << r.level;
    }
    // The arrays are compared whole, so a score changed in one table has to be changed in its twin
    // too.
    EXPECT_EQ(data::game_win_numX, data::game_win_num);
    EXPECT_EQ(data::game_win_numX2, data::game_win_num2);
    EXPECT_EQ(data::game_win_numX3, data::game_win_num3);
    // Level 12 is the one level whose two-star score is below its pass score.
    for (std::size_t i = 0; i < 30; ++i) {
        // Index 11 is level 12, with 500 against 2000. The check works both ways: it fails if
        // another level's second score drops below its first, and also if level 12's no longer
        // does.
        EXPECT_EQ(data::game_win_num2[i] < data::game_win_num[i], i == 11) << i + 1;
        EXPECT_LT(data::game_win_num2[i], data::game_win_num3[i]) << i + 1;
    }
}

TEST(LevelScores, TimeTable) {
    // The sum covers the entries not looked at one by one below: a single wrong time moves it away
    // from 1860.
    EXPECT_EQ(std::accumulate(data::levelTimes.begin(), data::levelTimes.end(), 0), 1860);
    EXPECT_EQ(data::levelTimes[0], 30);
    EXPECT_EQ(data::levelTimes[6], 60);
    // This entry and the next pin the place where the time steps from 60 to 90.
    EXPECT_EQ(data::levelTimes[23], 60);
    EXPECT_EQ(data::levelTimes[24], 90);
}

TEST(LevelScores, MapPositionsFirstAndLast) {
    EXPECT_EQ(data::lv_sp_x.front(), 106);
    EXPECT_EQ(data::lv_sp_y.front(), 416);
    EXPECT_EQ(data::lv_sp_x.back(), 440);
    EXPECT_EQ(data::lv_sp_y.back(), 2256);
    EXPECT_EQ(data::lv_point_x.front(), 206);
    EXPECT_EQ(data::lv_point_y.front(), 486);
    EXPECT_EQ(data::lv_point_x.back(), 406);
    EXPECT_EQ(data::lv_point_y.back(), 2310);
    // The map runs downwards: every level lies below the one before it.
    for (std::size_t i = 1; i < data::lv_sp_y.size(); ++i) EXPECT_GT(data::lv_sp_y[i], data::lv_sp_y[i - 1]);
    for (std::size_t i = 1; i < data::lv_point_y.size(); ++i)
        EXPECT_GT(data::lv_point_y[i], data::lv_point_y[i - 1]);
}

TEST(SkillTables, EveryCostAndGainHoldsTheGamesValues) {
    // Written out here rather than compared with each other: the play
    // screen's costs and the advisors screen's shown costs are two tables that
    // must both hold these numbers.
    struct Case {
        const char* table;
        std::vector<int> actual;
        std::vector<int> expected;
    };
    // Copying each table into a vector lets tables of two, five and six entries share one Case
    // type, and makes a missing or extra entry fail as surely as a wrong number.
    const auto values = [](const auto& table) { return std::vector<int>(table.begin(), table.end()); };
    const Case cases[] = {
        {"sk0_need_magic", values(data::sk0_need_magic), {30, 45, 60, 75, 90, 110}},
        {"sk1_need_magic", values(data::sk1_need_magic), {30, 50, 70, 90, 110, 130}},
        {"skill0_need_magic", values(data::skill0_need_magic), {30, 45, 60, 75, 90, 110}},
        {"skill1_need_magic", values(data::skill1_need_magic), {30, 50, 70, 90, 110, 130}},
        {"lightningStrikes", values(data::lightningStrikes), {5, 6, 7, 8, 9, 10}},
        {"rewindSeconds", values(data::rewindSeconds), {2, 4, 7, 10, 15, 18}},
        {"role_need_jp", values(data::role_need_jp), {2, 2}},
        {"role_need_gold", values(data::role_need_gold), {100, 2000}},
        {"skill0_need_jp", values(data::skill0_need_jp), {0, 4, 6, 8, 10}},
        {"skill1_need_jp", values(data::skill1_need_jp), {0, 4, 6, 8, 10}},
        {"skill0_need_gold", values(data::skill0_need_gold), {100, 500, 2000, 4000, 10000}},
        {"skill1_need_gold", values(data::skill1_need_gold), {100, 500, 2000, 4000, 10000}},
        {"temp_need_jp", values(data::temp_need_jp), {2, 4, 6, 8, 10}},
        {"temp_need_gold", values(data::temp_need_gold), {100, 500, 2000, 4000, 10000}},
        {"temp_magic_value", values(data::temp_magic_value), {20, 30, 50, 80, 120, 150}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.table;
}

// EXPECT_STREQ compares bytes, so this file and the text tables must keep the same encoding, and
// full-width punctuation counts as part of the text.
TEST(Texts, SampleEntriesByteForByte) {
    EXPECT_STREQ(data::cjNames[0], "3关通杀");
    EXPECT_STREQ(data::cjNames[5], "二人同心");
    EXPECT_STREQ(data::cjNames[23], "连斩大师");
    EXPECT_STREQ(data::cjConditions[12], "达成触发消融水果10次");
    // The quotation opens with ” and closes with “, and the table must hold the marks in just that
    // order.
    EXPECT_STREQ(data::storyCaptions[12], "”我若安好，便是晴天“嚎～");
    EXPECT_STREQ(data::storyCaptions[29], "我挥一挥手，神马都是浮云。");
    EXPECT_STREQ(data::endingCaptions[0], "恭喜您完成了游戏，谢谢您参与游戏体验。");
    EXPECT_STREQ(data::ttss[1], "有时候找不到了，可以赶紧晃一晃手机。");
    // The 10 here and the 18 in the next entry are also the last values of lightningStrikes and
    // rewindSeconds. The texts are fixed strings, so a change to those tables has to be made here
    // and in the text tables by hand.
    EXPECT_STREQ(data::skill0EffectTexts[5], "随机消除10个水果");
    EXPECT_STREQ(data::skill1EffectTexts[5], "增加游戏时间18秒");
    // The popup's text ends at the number, without the 秒 that closes the entry above, so the two
    // tables cannot be merged into one.
    EXPECT_STREQ(data::skill1EffectTextsPopup[5], "增加游戏时间18");
    // A table written short would leave null entries behind.
    for (const char* text : data::cjConditions) EXPECT_NE(text, nullptr);
    for (const char* text : data::storyCaptions) EXPECT_NE(text, nullptr);
}

}  // namespace

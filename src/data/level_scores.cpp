/*
 * Holds the constant tables for star scores, play times and map positions. The star scores are
 * written once, as private arrays, and each is copied into two public tables, so the two sets
 * cannot drift apart when a number is edited. Entries are matched by position alone: level n reads
 * index n − 1 in every level table, and an x table pairs with its y table at the same index.
 */
#include "data/level_scores.h"

namespace data {

namespace {

// Level 12 asks less for two stars than for one: any win there earns two.
constexpr std::array<int, kLevelCount> kOneStar = {
    500,  550,  600,  650,  650,  700,  750,  800,  850,  900,   950,   2000,  2500,  3000,  3500,
    4000, 4500, 5000, 5500, 6000, 6500, 7000, 7500, 8500, 11500, 12500, 13500, 14000, 14500, 15000};
// Too few entries in a std::array still compile and the rest become 0, so raising kLevelCount
// means extending every level table by hand.
constexpr std::array<int, kLevelCount> kTwoStars = {
    650,  650,  700,  750,  750,  800,  850,  900,  950,  1000,  1050,  500,   3000,  3500,  4000,
    4500, 5000, 5500, 6000, 6500, 7000, 7500, 8000, 9500, 13000, 14000, 15000, 16000, 17000, 18000};
constexpr std::array<int, kLevelCount> kThreeStars = {
    800,  800,  800,  850,  850,  900,  950,  1000, 1050,  1100,  1150,  3000,  3500,  4000,  4500,
    5000, 5500, 6000, 6500, 7000, 7500, 8000, 8500, 10500, 15000, 16000, 18000, 19000, 20000, 21000};

}  // namespace

// A namespace-scope const is private to its source file by default; the extern declarations in the
// header are what let other files link to these tables.
const std::array<int, kLevelCount> game_win_num = kOneStar;
const std::array<int, kLevelCount> game_win_num2 = kTwoStars;
const std::array<int, kLevelCount> game_win_num3 = kThreeStars;
const std::array<int, kLevelCount> game_win_numX = kOneStar;
const std::array<int, kLevelCount> game_win_numX2 = kTwoStars;
const std::array<int, kLevelCount> game_win_numX3 = kThreeStars;

// Levels 25 to 30 get 90 seconds; index 24 is the first of them.
const std::array<int, kLevelCount> levelTimes = {30, 30, 40, 40, 50, 50, 60, 60, 60, 60, 60, 60, 60, 60, 60,
                                                 60, 60, 60, 60, 60, 60, 60, 60, 60, 90, 90, 90, 90, 90, 90};

// y grows with the level number, so later levels lie further down the map.
const std::array<int, kLevelCount> lv_sp_x = {106, 276, 434, 330, 196, 96,  238, 388, 450, 274,
                                              96,  218, 350, 466, 336, 210, 82,  206, 334, 482,
                                              358, 216, 88,  238, 374, 422, 256, 110, 276, 440};
const std::array<int, kLevelCount> lv_sp_y = {416,  434,  476,  570,  626,  738,  788,  808,  944,  976,
                                              1040, 1122, 1144, 1214, 1298, 1330, 1412, 1476, 1516, 1560,
                                              1676, 1728, 1788, 1856, 1876, 2026, 2066, 2130, 2216, 2256};

// Two dots for each of the 29 gaps between 30 levels make 58. Dots 0 and 1, at (206, 486) and
// (248, 494), lead from level 1 to 2; dots 56 and 57 lead from level 29 to 30.
const std::array<int, kPathDotCount> lv_point_x = {
    206, 248, 370, 406, 442, 416, 320, 288, 194, 172, 178, 212, 326, 364, 444, 462, 418, 378, 242, 194,
    168, 196, 300, 334, 424, 452, 456, 428, 324, 296, 196, 166, 158, 184, 288, 316, 422, 456, 474, 446,
    338, 304, 204, 174, 174, 208, 326, 356, 430, 440, 396, 354, 236, 204, 204, 244, 370, 406};
const std::array<int, kPathDotCount> lv_point_y = {
    486,  494,  514,  520,  586,  604,  660,  674,  728,  750,  824,  836,  860,  868,  912,
    940,  1020, 1026, 1062, 1078, 1130, 1150, 1200, 1206, 1232, 1250, 1308, 1330, 1380, 1390,
    1418, 1436, 1500, 1514, 1558, 1566, 1600, 1608, 1668, 1692, 1760, 1774, 1814, 1832, 1876,
    1892, 1930, 1938, 1984, 2012, 2108, 2118, 2152, 2166, 2228, 2248, 2300, 2310};

}  // namespace data

#pragma once
// Per-level numbers: the score needed for one, two and three stars, the play
// time, and where each level and each dot of the path sits on the level map.
// Every table is indexed by level number − 1 unless it says otherwise.

#include <array>

#include "data/level_maps.h"

namespace data {

/// Score for one, two and three stars, read when a level is picked on the map.
extern const std::array<int, kLevelCount> game_win_num;
extern const std::array<int, kLevelCount> game_win_num2;
extern const std::array<int, kLevelCount> game_win_num3;

/// The same thresholds, read when the next level is started from the result
/// panel. They hold exactly the values of the plain tables.
extern const std::array<int, kLevelCount> game_win_numX;
extern const std::array<int, kLevelCount> game_win_numX2;
extern const std::array<int, kLevelCount> game_win_numX3;

/// Play time of each level in seconds.
extern const std::array<int, kLevelCount> levelTimes;

/// Level button positions on the map, in the 640-wide art frame measured
/// downwards from the top of the map.
extern const std::array<int, kLevelCount> lv_sp_x;
extern const std::array<int, kLevelCount> lv_sp_y;

/// Number of dots on the path; dots 2i and 2i + 1 lead from level i + 1 to i + 2.
inline constexpr int kPathDotCount = 58;

/// Path dot positions, in the same art frame as the level buttons.
extern const std::array<int, kPathDotCount> lv_point_x;
extern const std::array<int, kPathDotCount> lv_point_y;

}  // namespace data

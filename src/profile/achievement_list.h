#pragma once
// The 24 achievements and the counter thresholds that unlock them (what the
// player reads of them is data::cjNames and data::cjConditions). They form five
// groups by index: 0-4 three-star levels, 5 both advisors hired, 6-11 bombs,
// 12-17 fires, 18-23 crosses set off.

#include <array>

#include "data/texts.h"

namespace achievements {

inline constexpr int kCount = data::kAchievementCount;

/// First index of each group.
inline constexpr int kThreeStarFirst = 0;
inline constexpr int kAdvisorsIndex = 5;
inline constexpr int kBombFirst = 6;
inline constexpr int kFireFirst = 12;
inline constexpr int kCrossFirst = 18;

/// Three-star levels needed for indexes 0..4.
inline constexpr std::array<int, 5> kThreeStarThresholds{3, 5, 10, 20, 30};
/// Pieces set off needed for the six steps of the bomb, fire and cross groups.
inline constexpr std::array<int, 6> kSpecialThresholds{10, 30, 60, 100, 150, 200};

}  // namespace achievements

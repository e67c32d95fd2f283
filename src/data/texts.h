#pragma once
// The game's text tables: achievement names and conditions, story captions,
// playing tips and the advisors' skill and character texts. All UTF-8.

#include <array>

#include "data/level_maps.h"
#include "data/skill_tables.h"

namespace data {

inline constexpr int kAchievementCount = 24;
inline constexpr int kEndingCount = 2;
inline constexpr int kTipCount = 4;

/// Achievement names, by achievement index 0..23.
extern const std::array<const char*, kAchievementCount> cjNames;
/// What unlocks each achievement, by achievement index.
extern const std::array<const char*, kAchievementCount> cjConditions;

/// The story caption shown before each level, by level number − 1.
extern const std::array<const char*, kLevelCount> storyCaptions;
/// After the last level: 0 for everyone, 1 when every level has three stars.
extern const std::array<const char*, kEndingCount> endingCaptions;
/// Playing tips, one picked at random on the story screen.
extern const std::array<const char*, kTipCount> ttss;

/// What advisor 0's lightning does at each skill level (index level − 1).
extern const std::array<const char*, kMaxSkillLevel> skill0EffectTexts;
/// What advisor 1's rewind does at each skill level.
extern const std::array<const char*, kMaxSkillLevel> skill1EffectTexts;
/// The rewind texts as the level-up popup shows them (its last one is shorter).
extern const std::array<const char*, kMaxSkillLevel> skill1EffectTextsPopup;
/// Character description of each advisor.
extern const std::array<const char*, kAdvisorCount> advisorDescriptions;

}  // namespace data

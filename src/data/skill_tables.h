#pragma once
// What the advisors, their skills and the magic capacity cost and give. Skill
// and magic levels run 1..6; a table "by level" is indexed by level − 1, and a
// level-up table by the level before the purchase − 1 (levels 1..5 only).

#include <algorithm>
#include <array>
#include <cstddef>

namespace data {

inline constexpr int kAdvisorCount = 2;
inline constexpr int kMaxSkillLevel = 6;
inline constexpr int kLevelUpCount = kMaxSkillLevel - 1;

/// The entry of skill or magic level `level` in a table by level; a level
/// outside 1..6 (a damaged save) reads as the nearest one.
[[nodiscard]] constexpr std::size_t skillIndex(int level) {
    return static_cast<std::size_t>(std::clamp(level, 1, kMaxSkillLevel) - 1);
}

// ---- in play ---------------------------------------------------------------
/// Magic spent by the lightning (advisor 0), by skill level.
extern const std::array<int, kMaxSkillLevel> sk0_need_magic;
/// Magic spent by the rewind (advisor 1), by skill level.
extern const std::array<int, kMaxSkillLevel> sk1_need_magic;
/// Pieces struck by one lightning, by skill level.
extern const std::array<int, kMaxSkillLevel> lightningStrikes;
/// Seconds one rewind adds to the clock, by skill level.
extern const std::array<int, kMaxSkillLevel> rewindSeconds;

// ---- advisors screen -------------------------------------------------------
/// Medals and gold to hire advisor 0 / 1.
extern const std::array<int, kAdvisorCount> role_need_jp;
extern const std::array<int, kAdvisorCount> role_need_gold;
/// Medals and gold to raise a skill from level L (entry L − 1).
extern const std::array<int, kLevelUpCount> skill0_need_jp;
extern const std::array<int, kLevelUpCount> skill1_need_jp;
extern const std::array<int, kLevelUpCount> skill0_need_gold;
extern const std::array<int, kLevelUpCount> skill1_need_gold;
/// Medals and gold to raise the magic level from L (entry L − 1).
extern const std::array<int, kLevelUpCount> temp_need_jp;
extern const std::array<int, kLevelUpCount> temp_need_gold;
/// Magic capacity `m_v` at each magic level.
extern const std::array<int, kMaxSkillLevel> temp_magic_value;
/// Skill costs as the advisors screen shows them, by skill level; the same
/// values the play screen spends.
extern const std::array<int, kMaxSkillLevel> skill0_need_magic;
extern const std::array<int, kMaxSkillLevel> skill1_need_magic;

}  // namespace data

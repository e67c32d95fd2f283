/*
 * Defines the constant tables for skill costs, skill effects and level-up prices. Values that two
 * names must share come from one constexpr list, so the cost charged in play and the cost shown on
 * the advisors screen change together.
 */
#include "data/skill_tables.h"

namespace data {

namespace {

constexpr std::array<int, kMaxSkillLevel> kLightningCost = {30, 45, 60, 75, 90, 110};
constexpr std::array<int, kMaxSkillLevel> kRewindCost = {30, 50, 70, 90, 110, 130};
// Both skills use this list: the raise from level 1 to 2 takes 0 medals, only gold.
constexpr std::array<int, kLevelUpCount> kSkillUpMedals = {0, 4, 6, 8, 10};
constexpr std::array<int, kLevelUpCount> kLevelUpGold = {100, 500, 2000, 4000, 10000};

}  // namespace

const std::array<int, kMaxSkillLevel> sk0_need_magic = kLightningCost;
const std::array<int, kMaxSkillLevel> sk1_need_magic = kRewindCost;
const std::array<int, kMaxSkillLevel> lightningStrikes = {5, 6, 7, 8, 9, 10};
const std::array<int, kMaxSkillLevel> rewindSeconds = {2, 4, 7, 10, 15, 18};

const std::array<int, kAdvisorCount> role_need_jp = {2, 2};
const std::array<int, kAdvisorCount> role_need_gold = {100, 2000};
const std::array<int, kLevelUpCount> skill0_need_jp = kSkillUpMedals;
const std::array<int, kLevelUpCount> skill1_need_jp = kSkillUpMedals;
const std::array<int, kLevelUpCount> skill0_need_gold = kLevelUpGold;
const std::array<int, kLevelUpCount> skill1_need_gold = kLevelUpGold;
const std::array<int, kLevelUpCount> temp_need_jp = {2, 4, 6, 8, 10};
const std::array<int, kLevelUpCount> temp_need_gold = kLevelUpGold;
// Level 1 holds 20, less than the 30 either skill costs at its first level; level 2 holds exactly
// 30.
const std::array<int, kMaxSkillLevel> temp_magic_value = {20, 30, 50, 80, 120, 150};
const std::array<int, kMaxSkillLevel> skill0_need_magic = kLightningCost;
const std::array<int, kMaxSkillLevel> skill1_need_magic = kRewindCost;

}  // namespace data

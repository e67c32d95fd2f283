#pragma once
// The 24 achievements: what the player reads, and the counter thresholds that
// unlock them. They form five groups by index: 0-4 three-star levels, 5 both
// advisors hired, 6-11 bombs, 12-17 fires, 18-23 crosses set off.

#include <array>
#include <string_view>

namespace achievements {

inline constexpr int kCount = 24;

/// Names, in index order.
inline constexpr std::array<std::string_view, kCount> kNames{
    "3关通杀",  "5关通杀",  "10关通杀", "20关通杀", "30关通杀", "二人同心", "爆破新人", "爆破学徒",
    "爆破高手", "爆破达人", "爆破专家", "爆破大师", "融合新人", "融合学徒", "融合高手", "融合达人",
    "融合专家", "融合大师", "连斩新人", "连斩学徒", "连斩高手", "连斩达人", "连斩专家", "连斩大师"};

/// Condition texts, in index order.
inline constexpr std::array<std::string_view, kCount> kConditions{
    "达成3个三星通关关卡",   "达成5个三星通关关卡",   "达成10个三星通关关卡",  "达成20个三星通关关卡",
    "达成30个三星通关关卡",  "达成雇佣了两位顾问",    "达成触发炸弹水果10次",  "达成触发炸弹水果30次",
    "达成触发炸弹水果60次",  "达成触发炸弹水果100次", "达成触发炸弹水果150次", "达成触发炸弹水果200次",
    "达成触发消融水果10次",  "达成触发消融水果30次",  "达成触发消融水果60次",  "达成触发消融水果100次",
    "达成触发消融水果150次", "达成触发消融水果200次", "达成触发十字水果10次",  "达成触发十字水果30次",
    "达成触发十字水果60次",  "达成触发十字水果100次", "达成触发十字水果150次", "达成触发十字水果200次"};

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

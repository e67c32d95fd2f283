/*
 * Copies one level's star thresholds and play time from the data tables into the shared profile.
 */
#include "profile/level_setup.h"

#include <algorithm>
#include <cstddef>

#include "data/level_scores.h"
#include "profile/zq_app.h"

namespace profile {

void prepareLevel(int level) {
    // Clamped before the index is derived, so 0 gives level 1, index 0.
    level = std::clamp(level, 1, data::kLevelCount);
    const auto index = static_cast<std::size_t>(level - 1);
    ZQ_App& profile = *ZQ_App::share();
    profile.curLevel = level;
    profile.winScore1 = data::game_win_num[index];
    profile.winScore2 = data::game_win_num2[index];
    profile.winScore3 = data::game_win_num3[index];
    profile.levelTime = data::levelTimes[index];
}

}  // namespace profile

// The achievement check run at every level end.

#include <algorithm>
#include <cstddef>

#include "profile/achievement_list.h"
#include "profile/zq_app.h"

namespace {

/// Unlocks, from index `first` on, each flag whose threshold `counter` reaches.
template <std::size_t N>
bool unlockReached(std::array<int, 24>& flags, int first, const std::array<int, N>& thresholds, int counter) {
    bool unlocked = false;
    for (std::size_t step = 0; step < N; ++step) {
        int& flag = flags[static_cast<std::size_t>(first) + step];
        if (counter >= thresholds[step] && flag == 0) {
            flag = 1;
            unlocked = true;
        }
    }
    return unlocked;
}

bool inGroup(int kind, int first, int last) {
    return kind >= first && kind <= last;
}

}  // namespace

bool ZQ_App::make_cj(int kind, ThisPlay play) {
    using namespace achievements;
    std::array<int, 24> flags = cj_open();
    // Any index of a group tests the whole group, so the first call of a
    // group at a level end unlocks all that the counters allow.
    bool result = false;
    if (inGroup(kind, kCrossFirst, kCrossFirst + 5))
        result = unlockReached(flags, kCrossFirst, kSpecialThresholds, do_cross_num()) || result;
    if (inGroup(kind, kFireFirst, kFireFirst + 5))
        result = unlockReached(flags, kFireFirst, kSpecialThresholds, do_fire_num()) || result;
    if (inGroup(kind, kBombFirst, kBombFirst + 5))
        result = unlockReached(flags, kBombFirst, kSpecialThresholds, do_bomb_num()) || result;
    if (kind == kAdvisorsIndex && r0_o() && r1_o() && flags[kAdvisorsIndex] == 0) {
        flags[kAdvisorsIndex] = 1;
        result = true;
    }
    if (inGroup(kind, kThreeStarFirst, kThreeStarFirst + 4)) {
        std::array<int, 30> counted = lv_star();
        if (play.level >= 1 && play.level <= static_cast<int>(counted.size()))
            counted[static_cast<std::size_t>(play.level - 1)] = play.stars;
        const int threeStar = static_cast<int>(std::count(counted.begin(), counted.end(), 3));
        result = unlockReached(flags, kThreeStarFirst, kThreeStarThresholds, threeStar) || result;
    }

    // A flag is saved when it is set; the ones set before are already saved.
    int open = 0;
    for (int k = 0; k < kCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        if (flags[index] != 1) continue;
        if (cj_open()[index] != 1) set(cj_open()[index], 1);
        ++open;
    }
    cjOpenCount = open;
    return result;
}

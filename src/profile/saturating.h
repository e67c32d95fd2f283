#pragma once
// Counters and purses stop at the ends of int instead of wrapping: a player
// who sets off two billion bombs keeps two billion, not a negative count.

#include <algorithm>
#include <climits>

namespace profile {

/// `value + amount`, held within the int range.
[[nodiscard]] inline int saturatingAdd(int value, long long amount) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + amount, INT_MIN, INT_MAX));
}

}  // namespace profile

/*
 * Scores a broken lock by the locks left after it.
 */
#include "rules/hits.h"

namespace rules {

int lockBreakScore(int locksLeft) {
    return locksLeft == 0 ? 1000 : 300;
}

}  // namespace rules

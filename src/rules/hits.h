#pragma once
// A hit on a piece, by a clear or a sweep: a locked piece loses one lock and
// stays, and the broken lock scores; any other piece leaves the board and
// wears its cell's formation counter down by one.

namespace rules {

/// The score a broken lock brings, by the locks the piece keeps after it:
/// 1000 for its last lock, 300 for the first of two.
[[nodiscard]] int lockBreakScore(int locksLeft);

}  // namespace rules

#pragma once
// Work handed to the engine thread from another one. Any thread may ask for a
// wake; the director runs its wake handler in its next frame, and a backend
// that sleeps between frames installs a waker that ends the sleep. A loop at
// rest thus stays asleep until the work arrives instead of polling for it.

#include <atomic>

namespace eng::wake {

using Waker = void (*)();

inline std::atomic<bool> owed{false};
inline std::atomic<Waker> waker{nullptr};

/// Any thread: the engine thread has work waiting (queue it before asking).
inline void request() {
    owed.store(true);
    if (const Waker w = waker.load()) w();
}

/// Engine thread: whether a wake was asked for since the last take; lowers it.
[[nodiscard]] inline bool take() {
    return owed.exchange(false);
}

}  // namespace eng::wake

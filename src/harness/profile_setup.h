#pragma once
// Setting up a profile for a run, a test or a benchmark the way the game
// writes it: every value through the profile's setters, so the store always
// holds what the profile holds.

#include <array>
#include <cstddef>

#include "profile/saved_profile.h"

namespace harness {

/// Every lesson (levels 1, 4, 7, 9 and 12) marked done, or not done.
void markLessonsDone(profile::SavedProfile& saved, bool done = true);

/// Each entry of saved array `field` (as `saved` reads it) given `value`.
template <std::size_t N>
void setEach(profile::SavedProfile& saved, const std::array<int, N>& field, int value) {
    for (const int& entry : field) saved.set(entry, value);
}

}  // namespace harness

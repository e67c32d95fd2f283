/*
 * Sets five lesson flags, listed by pointer because an initializer list cannot hold references.
 */
#include "harness/profile_setup.h"

namespace harness {

void markLessonsDone(profile::SavedProfile& saved, bool done) {
    for (const bool* lesson : {&saved.t0_c(), &saved.t4_c(), &saved.t7_c(), &saved.t9_c(), &saved.t12_c()})
        saved.set(*lesson, done);
}

}  // namespace harness

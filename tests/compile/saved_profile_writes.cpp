// Compiled once per WRITE by saved_profile_writes.cmake: the setter compiles,
// and every other way of writing a saved field must not.

#include <variant>

#include "profile/saved_profile.h"

void write(profile::SavedProfile& saved) {
#if WRITE == 0
    saved.set(saved.g_n(), 5);
    saved.set(saved.lv_open()[3], 1);
    saved.setTogether({{saved.g_n(), 6}, {saved.j_n(), 7}});
#elif WRITE == 1
    saved.g_n() = 5;
#elif WRITE == 2
    ++saved.lv_open()[3];
#elif WRITE == 3
    saved.cj_open().fill(1);
#elif WRITE == 4
    int* gold = &saved.g_n();
    *gold = 5;
#elif WRITE == 5
    saved.name().clear();
#elif WRITE == 6
    *std::get<0>(profile::savedFields(saved).front().field) = 1;
#elif WRITE == 7
    *std::get<0>(saved.writableFields().front().field) = 1;
#elif WRITE == 8
    saved.mendLoadedValues(*static_cast<const eng::SettingsStore*>(nullptr));
#endif
}

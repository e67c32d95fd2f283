#include "profile/level_end.h"

#include <algorithm>
#include <cstddef>

#include "data/level_maps.h"
#include "engine/core/settings_store.h"
#include "profile/saturating.h"
#include "profile/zq_app.h"

namespace profile {

// Every write of a level end is one batch, so a kill keeps the level end
// whole or not at all: never medals without the level marked won (which would
// pay them again), nor a won level without its stars.
LevelEnd settleLevelEnd(ZQ_App& app, int level, int stars) {
    LevelEnd end;
    end.goldBefore = app.g_n();
    end.medalsBefore = app.j_n();
    if (level < 1 || level > data::kLevelCount) return end;
    end.level = level;
    const auto index = static_cast<std::size_t>(level - 1);
    const int record = app.lv_star()[index];
    end.bestStars = std::max(stars, record);
    if (stars <= 0) return end;

    end.won = true;
    end.stars = stars;
    end.firstWin = app.lv_play()[index] == 0;
    const eng::SettingsStore::Batch together;
    if (end.firstWin && level < data::kLevelCount) {
        app.set(app.lv_open()[index + 1], 1);
    }
    if (app.levelScore > app.p_b_n()[index]) {
        app.set(app.p_b_n()[index], app.levelScore);
    }
    end.gold = std::max(app.levelScore, 0) / 100;
    app.set(app.g_n(), saturatingAdd(app.g_n(), end.gold));
    if (end.firstWin) {
        end.medals = end.stars;
        app.set(app.j_n(), saturatingAdd(app.j_n(), end.medals));
    }
    app.set(app.lv_play()[index], 1);
    if (end.bestStars > record) {
        app.set(app.lv_star()[index], end.bestStars);
    }
    return end;
}

}  // namespace profile

#include "profile/level_end.h"

#include <algorithm>
#include <cstddef>

#include "data/level_maps.h"
#include "engine/core/settings_store.h"
#include "profile/saturating.h"
#include "profile/save_keys.h"
#include "profile/zq_app.h"

namespace profile {

// Every write of a level end is one batch, so a kill keeps the level end
// whole or not at all: never medals without the level marked won (which would
// pay them again), nor a won level without its stars.
LevelEnd settleLevelEnd(ZQ_App& app, int level, int stars) {
    LevelEnd end;
    end.goldBefore = app.g_n;
    end.medalsBefore = app.j_n;
    if (level < 1 || level > data::kLevelCount) return end;
    end.level = level;
    const auto index = static_cast<std::size_t>(level - 1);
    const int record = app.lv_star[index];
    end.bestStars = std::max(stars, record);
    if (stars <= 0) return end;

    end.won = true;
    end.stars = stars;
    end.firstWin = app.lv_play[index] == 0;
    const eng::SettingsStore::Batch together;
    if (end.firstWin && level < data::kLevelCount) {
        app.lv_open[index + 1] = 1;
        app.saveGameData_int(indexedKey("lv_open", level), 1);
    }
    if (app.levelScore > app.p_b_n[index]) {
        app.p_b_n[index] = app.levelScore;
        app.saveGameData_int(indexedKey("p_b_n", level - 1), app.levelScore);
    }
    end.gold = std::max(app.levelScore, 0) / 100;
    app.g_n = saturatingAdd(app.g_n, end.gold);
    app.saveGameData_int("g_n", app.g_n);
    if (end.firstWin) {
        end.medals = end.stars;
        app.j_n = saturatingAdd(app.j_n, end.medals);
        app.saveGameData_int("j_n", app.j_n);
    }
    app.lv_play[index] = 1;
    app.saveGameData_int(indexedKey("lv_play", level - 1), 1);
    if (end.bestStars > record) {
        app.lv_star[index] = end.bestStars;
        app.saveGameData_int(indexedKey("lv_star", level - 1), end.bestStars);
    }
    return end;
}

}  // namespace profile

// The achievement check of one level end: make_cj(0..23), each call writing
// every set flag again, so with all 24 achievements unlocked a level end makes
// 24 × 24 flushed store writes, the worst case a player can meet.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/settings_store.h"
#include "profile/zq_app.h"

namespace {

namespace fs = std::filesystem;

void BM_LevelEndAchievementCheck(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "orchard-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    eng::SettingsStore& store = eng::SettingsStore::shared();
    if (!store.open(dir / "profile.sqlite")) {
        state.SkipWithError("no store");
        return;
    }

    ZQ_App& app = *ZQ_App::share();
    app.initGame();
    app.lv_star.fill(3);
    app.r0_o = app.r1_o = true;
    app.do_bomb_num = app.do_fire_num = app.do_cross_num = 200;
    for (int k = 0; k < 24; ++k) app.make_cj(k);

    for (auto _ : state) {
        int unlocked = 0;
        for (int k = 0; k < 24; ++k) unlocked += app.make_cj(k) ? 1 : 0;
        benchmark::DoNotOptimize(unlocked);
    }
    state.counters["writes_per_level_end"] = 24.0 * app.cjOpenCount;

    store.close();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_LevelEndAchievementCheck)->Unit(benchmark::kMillisecond);

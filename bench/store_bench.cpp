// What a save costs. The game writes one key and flushes on every change, and
// a level end rewrites up to 24 × 24 achievement keys in a row, so both the
// single save and a burst of 576 must stay well inside a frame budget
// (target: the burst under 50 ms). Measured on a real file, for both
// durability levels.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/settings_store.h"

namespace {

namespace fs = std::filesystem;

/// A store in a scratch folder of its own, removed afterwards.
class ScratchStore {
  public:
    explicit ScratchStore(eng::Durability durability)
        : dir_(fs::temp_directory_path() / ("orchard-store-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        store_.open(dir_ / "profile.sqlite", durability);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;
    ~ScratchStore() {
        store_.close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    eng::SettingsStore& store() { return store_; }

  private:
    fs::path dir_;
    eng::SettingsStore store_;
};

eng::Durability durabilityOf(const benchmark::State& state) {
    return state.range(0) == 0 ? eng::Durability::Normal : eng::Durability::Full;
}

void labelDurability(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
}

/// A level end's achievement save: 24 passes over the 24 achievement keys,
/// each set and flushed. Every write changes its value, so none is skipped.
class AchievementBurst {
  public:
    static constexpr int kWrites = 24 * 24;

    AchievementBurst() {
        for (int k = 0; k < 24; ++k) keys_[k] = "cj_open" + std::to_string(k);
    }
    void write(eng::SettingsStore& store) {
        for (int pass = 0; pass < 24; ++pass) {
            for (const std::string& key : keys_) {
                store.setInt(key, ++value_);
                store.flush();
            }
        }
    }

  private:
    std::string keys_[24];
    int value_ = 0;
};

void BM_SetIntAndFlush(benchmark::State& state) {
    ScratchStore scratch(durabilityOf(state));
    int value = 0;
    for (auto _ : state) {
        scratch.store().setInt("g_n", ++value);
        scratch.store().flush();
    }
    labelDurability(state);
}
BENCHMARK(BM_SetIntAndFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The achievement save at a level end: 24 passes over 24 keys, each flushed.
// The game rewrites the same 1s, which SQLite can skip as unchanged; every
// write here changes its value, the honest worst case.
void BM_LevelEndBurst576(benchmark::State& state) {
    ScratchStore scratch(durabilityOf(state));
    AchievementBurst burst;
    for (auto _ : state) burst.write(scratch.store());
    labelDurability(state);
    state.SetItemsProcessed(state.iterations() * AchievementBurst::kWrites);
}
BENCHMARK(BM_LevelEndBurst576)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same burst as one batch, as a level end now saves it: one commit.
void BM_LevelEndBurst576InOneBatch(benchmark::State& state) {
    ScratchStore scratch(durabilityOf(state));
    AchievementBurst burst;
    for (auto _ : state) {
        const eng::SettingsStore::Batch levelEnd(scratch.store());
        burst.write(scratch.store());
    }
    labelDurability(state);
    state.SetItemsProcessed(state.iterations() * AchievementBurst::kWrites);
}
BENCHMARK(BM_LevelEndBurst576InOneBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// A closed store holding as many keys as a whole profile (about 170).
fs::path fullProfile() {
    const fs::path dir =
        fs::temp_directory_path() / ("orchard-store-bench-full-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    eng::SettingsStore store;
    store.open(dir / "profile.sqlite");
    const eng::SettingsStore::Batch all(store);
    for (const char* prefix : {"lv_open", "lv_play", "lv_star", "p_b_n"})
        for (int i = 0; i < 30; ++i) store.setInt(prefix + std::to_string(i), i * 37);
    for (int k = 0; k < 24; ++k) store.setInt("cj_open" + std::to_string(k), 1);
    store.setString("name", "小柯");
    return dir;
}

// What a start pays to open the profile: the full integrity check, the
// journal's salt, the format upgrade check, the owner's lock.
void BM_OpenAWholeProfile(benchmark::State& state) {
    const fs::path dir = fullProfile();
    for (auto _ : state) {
        eng::SettingsStore store;
        store.open(dir / "profile.sqlite");
        benchmark::DoNotOptimize(store.getInt("lv_star29"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenAWholeProfile)->Unit(benchmark::kMicrosecond);

// The two checks SQLite offers, on a whole profile: 0 the quick one, 1 the full one the store runs.
void BM_CheckAWholeProfile(benchmark::State& state) {
    const fs::path dir = fullProfile();
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "profile.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql = state.range(0) == 0 ? "PRAGMA quick_check" : "PRAGMA integrity_check(1)";
    for (auto _ : state) benchmark::DoNotOptimize(sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
    sqlite3_close(db);
    state.SetLabel(state.range(0) == 0 ? "quick_check" : "integrity_check");
    fs::remove_all(dir);
}
BENCHMARK(BM_CheckAWholeProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

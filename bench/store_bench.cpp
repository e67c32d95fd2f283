// What a save costs. The game writes one key and flushes on every change, and
// a level end rewrites up to 24 × 24 achievement keys in a row, so both the
// single save and a burst of 576 must stay well inside a frame budget
// (target: the burst under 50 ms). Measured on a real file, for both
// durability levels.

#include <benchmark/benchmark.h>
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

void BM_SetIntAndFlush(benchmark::State& state) {
    ScratchStore scratch(durabilityOf(state));
    int value = 0;
    for (auto _ : state) {
        scratch.store().setInt("g_n", ++value);
        scratch.store().flush();
    }
    state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
}
BENCHMARK(BM_SetIntAndFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The achievement save at a level end: 24 passes over 24 keys, each flushed.
// The game rewrites the same 1s, which SQLite can skip as unchanged; every
// write here changes its value, the honest worst case.
void BM_LevelEndBurst576(benchmark::State& state) {
    ScratchStore scratch(durabilityOf(state));
    std::string keys[24];
    for (int k = 0; k < 24; ++k) keys[k] = "cj_open" + std::to_string(k);
    int value = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 24; ++pass) {
            for (const std::string& key : keys) {
                scratch.store().setInt(key, ++value);
                scratch.store().flush();
            }
        }
    }
    state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
    state.SetItemsProcessed(state.iterations() * 576);
}
BENCHMARK(BM_LevelEndBurst576)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

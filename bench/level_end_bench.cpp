// The achievement check of one level end, make_cj(0..23), with all 24
// achievements unlocked, the worst case a player can meet; and the store's
// part of it on its own: 24 × 24 sets of values it already holds, in one
// batch, as a check that rewrote every set flag on each call made them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/settings_store.h"
#include "harness/profile_setup.h"
#include "profile/zq_app.h"

namespace {

namespace fs = std::filesystem;

/// A store opened in a fresh temporary folder, removed with it.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "orchard-bench-XXXXXX").string();
        // mkdtemp fills in the X's inside the string itself, so the pattern must be a writable
        // copy. On failure the constructor leaves dir_ empty and opened_ false, which the
        // destructor and the benchmarks both test for.
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        opened_ = store().open(dir_ / "profile.sqlite");
    }
    ~BenchStore() {
        // The observer may hold a reference to a counter local to a benchmark, so it is dropped
        // before the shared store is closed or opened again.
        store().setWriteObserver({});
        // The database has to be closed before the folder that holds it is deleted.
        store().close();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A copy would close the shared store and delete the folder a second time.
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    [[nodiscard]] bool opened() const { return opened_; }
    static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }

  private:
    fs::path dir_;
    bool opened_ = false;
};

void BM_LevelEndAchievementCheck(benchmark::State& state) {
    const BenchStore bench;
    if (!bench.opened()) {
        state.SkipWithError("no store");
        // SkipWithError does not leave the function, so the return is needed to keep the setup off
        // an unopened store.
        return;
    }
    ZQ_App& app = *ZQ_App::share();
    app.initGame();
    harness::setEach(app, app.lv_star(), 3);
    // Pointers let the loop hand set() the profile's own fields instead of copies of them.
    for (const int* count : {&app.do_bomb_num(), &app.do_fire_num(), &app.do_cross_num()})
        app.set(*count, 200);
    app.set(app.r0_o(), true);
    app.set(app.r1_o(), true);
    // This untimed pass takes care of the first unlocks, so the loop below measures repeated
    // checks.
    for (int k = 0; k < 24; ++k) app.make_cj(k);

    long sets = 0;
    const auto commitsBefore = eng::SettingsStore::fileCommitCount();
    // Installed after the setup, so that the setup's own writes stay out of the count.
    BenchStore::store().setWriteObserver([&sets](eng::SettingsStore::WriteEvent event) {
        if (event == eng::SettingsStore::WriteEvent::Set) ++sets;
    });
    for (auto _ : state) {
        // The batch lives for one iteration, so the cost of ending it is part of the measured
        // time.
        const eng::SettingsStore::Batch levelEnd;
        int unlocked = 0;
        for (int k = 0; k < 24; ++k) unlocked += app.make_cj(k) ? 1 : 0;
        benchmark::DoNotOptimize(unlocked);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["sets_per_level_end"] = static_cast<double>(sets) / iterations;
    // The commit count is a running total, hence the difference: 10 more commits over 10
    // iterations reads as 1 per level end.
    state.counters["commits_per_level_end"] =
        static_cast<double>(eng::SettingsStore::fileCommitCount() - commitsBefore) / iterations;
}

void BM_UnchangedSetsInABatch(benchmark::State& state) {
    const BenchStore bench;
    if (!bench.opened()) {
        state.SkipWithError("no store");
        return;
    }
    eng::SettingsStore& store = BenchStore::store();
    // Stores the values beforehand, and before the commit count is read, so each timed set repeats
    // a value already held.
    for (int k = 0; k < 24; ++k) store.setInt("cj_open" + std::to_string(k), 1);
    const auto commitsBefore = eng::SettingsStore::fileCommitCount();
    for (auto _ : state) {
        const eng::SettingsStore::Batch levelEnd(store);
        // One iteration makes 24 × 24 = 576 setInt calls, and building the key strings is timed
        // with them.
        for (int call = 0; call < 24; ++call)
            for (int k = 0; k < 24; ++k) store.setInt("cj_open" + std::to_string(k), 1);
    }
    state.counters["commits_per_batch"] =
        static_cast<double>(eng::SettingsStore::fileCommitCount() - commitsBefore) /
        static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_LevelEndAchievementCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedSetsInABatch)->Unit(benchmark::kMillisecond);

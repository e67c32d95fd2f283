// Refusing big scenario files: a file of up to 1 MiB may hold some 80,000
// object keys, and the strict reader checks each key against the others
// before anything is refused. The time must grow linearly with the keys
// (target: 80k keys refused in under 0.1 s).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/scenario_file.h"

namespace {

namespace fs = std::filesystem;

enum class Fault { DuplicateLastKey, CellsOutOfRange };

/// A scenario whose "locks" object holds `keys` keys, refused for `fault`.
std::string scenarioText(int keys, Fault fault) {
    std::string text = R"({"level":1,"seed":1,"actions":[{"wait":1}],"locks":{)";
    for (int k = 0; k < keys; ++k) {
        const int cell = fault == Fault::DuplicateLastKey && k == keys - 1 ? 0 : k;
        text += (k == 0 ? "\"" : ",\"") + std::to_string(cell) + "\":1";
    }
    return text + "}}";
}

void refuseScenario(benchmark::State& state, Fault fault) {
    const int keys = static_cast<int>(state.range(0));
    const fs::path file =
        fs::temp_directory_path() / ("orchard-json-bench-" + std::to_string(::getpid()) + ".json");
    const std::string text = scenarioText(keys, fault);
    std::ofstream(file, std::ios::binary) << text;
    for (auto _ : state) {
        const harness::ScenarioReading reading = harness::loadScenario(file);
        if (reading.scenario) state.SkipWithError("the scenario was not refused");
        benchmark::DoNotOptimize(reading.error.data());
    }
    fs::remove(file);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetComplexityN(keys);
}

void BM_RefuseDuplicateKey(benchmark::State& state) {
    refuseScenario(state, Fault::DuplicateLastKey);
}
void BM_RefuseCellsOutOfRange(benchmark::State& state) {
    refuseScenario(state, Fault::CellsOutOfRange);
}

}  // namespace

BENCHMARK(BM_RefuseDuplicateKey)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RefuseCellsOutOfRange)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

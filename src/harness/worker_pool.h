#pragma once
// Many independent headless plays at once. A headless session is the whole
// game in one process (its director, profile store, host bridge, random
// numbers and clock are each one per process), so plays cannot share a
// process at the same time: each worker is a child process of its own, forked
// before any play begins. Workers take the next job from a counter in shared
// memory and write each result into its own slot there, so the results come
// back in job order whichever worker played which.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace harness {

/// What became of the jobs: done[i] is set when job i wrote its result.
struct WorkerReport {
    std::vector<bool> done;
    /// One line per worker that ended abnormally, naming the job it was playing.
    std::vector<std::string> failures;
};

/// Runs `job(i, slot)` for i = 0 .. count − 1 in `workers` child processes;
/// each job writes `slotSize` bytes of result into `slot`, which the caller
/// finds in `results` (count × slotSize bytes) afterwards.
WorkerReport runJobsInWorkers(int count, int workers, std::size_t slotSize,
                              const std::function<void(int job, void* slot)>& job, void* results);

/// The same, for a result that is plain data; jobs a worker did not finish stay empty.
template <class Result>
std::vector<std::optional<Result>> runInWorkers(int count, int workers, const std::function<Result(int)>& job,
                                                std::vector<std::string>& failures) {
    static_assert(std::is_trivially_copyable_v<Result>, "results travel between processes as bytes");
    std::vector<Result> slots(static_cast<std::size_t>(count));
    const WorkerReport report = runJobsInWorkers(
        count, workers, sizeof(Result), [&job](int i, void* slot) { *static_cast<Result*>(slot) = job(i); },
        slots.data());
    std::vector<std::optional<Result>> results(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (report.done[i]) results[i] = slots[i];
    }
    failures.insert(failures.end(), report.failures.begin(), report.failures.end());
    return results;
}

/// The cores this machine offers (at least 1).
[[nodiscard]] int coreCount();

}  // namespace harness

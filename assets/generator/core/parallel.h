#pragma once
// Runs independent jobs on all cores: generation is a few hundred pictures
// and a handful of sounds, each painted on its own.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace artgen {

/// Calls job(i) for every i in [0, count) on a pool of threads and waits.
inline void parallelFor(std::size_t count, const std::function<void(std::size_t)>& job) {
    const std::size_t workers =
        std::max<std::size_t>(1, std::min<std::size_t>(count, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(run);
    run();
    for (auto& thread : pool) thread.join();
}

}  // namespace artgen

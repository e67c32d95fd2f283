/*
 * Forks a set of child processes that pull job numbers from one atomic counter and leave results
 * in an anonymous shared mapping. The parent maps the area before forking, so each child inherits
 * it at the same address. A child marks a job done only after the job has returned, and records
 * the job it is playing so that the parent can name it if the child dies. The parent waits for
 * every child and then copies out the finished slots.
 */
#include "harness/worker_pool.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <thread>

namespace harness {

namespace {

// A lock-based atomic could keep its lock in memory private to each process, and the count would
// then not be shared.
static_assert(std::atomic<int>::is_always_lock_free, "the job counter is shared between processes");

/// The shared page's head: the next job to take, and what each worker is playing now.
struct Head {
    std::atomic<int> next{0};
};

// Owns one mapping laid out as head, playing, done, slots. After a failed mmap the pointers stay
// null, so base must be checked before anything else is used.
struct SharedArea {
    void* base = MAP_FAILED;
    std::size_t size = 0;
    Head* head = nullptr;
    std::atomic<int>* playing = nullptr;         ///< per worker: the job under way, −1 between jobs
    std::atomic<unsigned char>* done = nullptr;  ///< per job
    unsigned char* slots = nullptr;

    SharedArea(int count, int workers, std::size_t slotSize) {
        const std::size_t headBytes = sizeof(Head);
        const std::size_t playingBytes = sizeof(std::atomic<int>) * static_cast<std::size_t>(workers);
        const std::size_t doneBytes = sizeof(std::atomic<unsigned char>) * static_cast<std::size_t>(count);
        constexpr std::size_t kAlign = alignof(std::max_align_t);
        // Rounds a size up to a multiple of kAlign, so that each part starts aligned. With an
        // alignment of 16, 4 bytes take 16 and 20 bytes take 32.
        auto up = [](std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; };
        size = up(headBytes) + up(playingBytes) + up(doneBytes) + slotSize * static_cast<std::size_t>(count);
        base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) return;
        auto* bytes = static_cast<unsigned char*>(base);
        // The atomics are constructed here, before any fork; a child must not construct them
        // again, or it would reset what the others have counted.
        head = new (bytes) Head;
        bytes += up(headBytes);
        playing = reinterpret_cast<std::atomic<int>*>(bytes);
        for (int w = 0; w < workers; ++w) new (&playing[w]) std::atomic<int>(-1);
        bytes += up(playingBytes);
        done = reinterpret_cast<std::atomic<unsigned char>*>(bytes);
        for (int i = 0; i < count; ++i) new (&done[i]) std::atomic<unsigned char>(0);
        bytes += up(doneBytes);
        slots = bytes;
    }
    ~SharedArea() {
        if (base != MAP_FAILED) ::munmap(base, size);
    }
    // A copy would unmap the same memory a second time.
    SharedArea(const SharedArea&) = delete;
    SharedArea& operator=(const SharedArea&) = delete;
};

[[noreturn]] void workLoop(SharedArea& area, int worker, int count, std::size_t slotSize,
                           const std::function<void(int, void*)>& job) {
    // fetch_add gives each number to one worker only. With 3 jobs and 2 workers, 0, 1 and 2 are
    // handed out, then the workers draw 3 and 4 and leave the loop.
    for (int i = area.head->next.fetch_add(1); i < count; i = area.head->next.fetch_add(1)) {
        area.playing[worker].store(i);
        job(i, area.slots + slotSize * static_cast<std::size_t>(i));
        // Set after the job has written its slot; a worker killed midway leaves 0 here and its job
        // number in playing.
        area.done[i].store(1, std::memory_order_release);
        area.playing[worker].store(-1);
    }
    // _exit does not flush stdio, so what the jobs printed through it must go out now.
    std::fflush(nullptr);
    // The worker is a copy of its parent: it leaves without the parent's exit hooks.
    ::_exit(0);
}

std::string describeEnd(int status) {
    if (WIFSIGNALED(status)) return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

int coreCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

WorkerReport runJobsInWorkers(int count, int workers, std::size_t slotSize,
                              const std::function<void(int, void*)>& job, void* results) {
    WorkerReport report;
    report.done.assign(static_cast<std::size_t>(std::max(count, 0)), false);
    if (count <= 0) return report;
    // Clamping needs count to be at least 1, which the return above ensures. Asking for 8 workers
    // with 3 jobs starts 3.
    workers = std::clamp(workers, 1, count);
    SharedArea area(count, workers, slotSize);
    if (area.base == MAP_FAILED) {
        report.failures.push_back(std::string("no shared memory for the workers: ") + std::strerror(errno));
        return report;
    }
    // What is buffered now would otherwise be written once by every worker too.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = ::fork();
        // workLoop never returns, so a child cannot go on to fork children of its own.
        if (pid == 0) workLoop(area, w, count, slotSize, job);
        if (pid < 0) {
            report.failures.push_back(std::string("worker ") + std::to_string(w) +
                                      " could not start: " + std::strerror(errno));
            // The workers already started still share all the jobs between them; with none
            // started, every job stays undone.
            break;
        }
        children.push_back(pid);
    }
    for (std::size_t w = 0; w < children.size(); ++w) {
        int status = 0;
        // A signal may interrupt the wait; it is repeated until the child has really ended.
        while (::waitpid(children[w], &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        // Index w is also the worker's number, because forking stops at the first failure and
        // leaves no gaps in children.
        const int playing = area.playing[w].load();
        report.failures.push_back("worker " + std::to_string(w) + " " + describeEnd(status) +
                                  (playing >= 0 ? " during job " + std::to_string(playing) : std::string()));
    }
    for (int i = 0; i < count; ++i) {
        // An unfinished job's slot may be half written, so it is skipped and the caller's bytes
        // for that job stay as they were.
        if (area.done[i].load(std::memory_order_acquire) == 0) continue;
        report.done[static_cast<std::size_t>(i)] = true;
        std::memcpy(static_cast<unsigned char*>(results) + slotSize * static_cast<std::size_t>(i),
                    area.slots + slotSize * static_cast<std::size_t>(i), slotSize);
    }
    return report;
}

}  // namespace harness

// The worker processes behind the balance report: every job's result comes
// back in job order whichever worker ran it, and a worker that dies is named
// with the job it was on while the others finish the rest.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "harness/worker_pool.h"

namespace {

struct Square {
    int job;
    long value;
};

}  // namespace

TEST(WorkerPoolTest, EveryJobComesBackInJobOrder) {
    struct Case {
        int jobs;
        int workers;
    };
    for (const Case c : {Case{1, 1}, Case{7, 1}, Case{25, 3}, Case{4, 16}, Case{0, 2}}) {
        std::vector<std::string> failures;
        const auto results = harness::runInWorkers<Square>(
            c.jobs, c.workers,
            [](int i) {
                return Square{i, static_cast<long>(i) * i};
            },
            failures);
        EXPECT_TRUE(failures.empty()) << c.jobs << " jobs, " << c.workers << " workers: " << failures.front();
        ASSERT_EQ(results.size(), static_cast<std::size_t>(c.jobs));
        for (int i = 0; i < c.jobs; ++i) {
            ASSERT_TRUE(results[static_cast<std::size_t>(i)].has_value()) << "job " << i;
            EXPECT_EQ(results[static_cast<std::size_t>(i)]->job, i);
            EXPECT_EQ(results[static_cast<std::size_t>(i)]->value, static_cast<long>(i) * i);
        }
    }
}

TEST(WorkerPoolTest, AWorkerThatDiesIsNamedWithItsJobAndTheOthersFinish) {
    std::vector<std::string> failures;
    const auto results = harness::runInWorkers<Square>(
        12, 3,
        [](int i) {
            if (i == 5) std::raise(SIGKILL);
            return Square{i, i + 1L};
        },
        failures);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("signal 9"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("during job 5"), std::string::npos) << failures[0];
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(results[static_cast<std::size_t>(i)].has_value(), i != 5) << "job " << i;
}

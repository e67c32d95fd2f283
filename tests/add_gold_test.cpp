// Gold the host credits through its native entry: from any thread, summed
// exactly, held within an int, and never negative. This suite also runs under
// ThreadSanitizer (scripts/test).

#include <climits>
#include <thread>

#include "engine/core/settings_store.h"
#include "host/host_bridge.h"
#include "profile/zq_app.h"
#include "support/game_test.h"

class AddGoldTest : public GameTest {};

TEST_F(AddGoldTest, TenThousandCallsFromAnotherThreadAddUpExactly) {
    constexpr int kCalls = 10000;
    const int start = session().profile().g_n();
    long long sum = 0;
    for (int i = 0; i < kCalls; ++i) sum += i % 9 + 1;

    std::thread host([] {
        for (int i = 0; i < kCalls; ++i) orchard_native_addGold(i % 9 + 1);
    });
    // The engine keeps running its frames, booking what has arrived so far.
    for (int frame = 0; frame < 200; ++frame) session().advanceFrames(1);
    host.join();
    session().advanceFrames(1);
    EXPECT_EQ(session().profile().g_n(), start + sum);
    EXPECT_EQ(session().store().getInt("g_n"), start + sum);
}

TEST_F(AddGoldTest, NegativeAmountsAreRefusedAndLargeOnesStopAtTheTop) {
    session().profile().set(session().profile().g_n(), 500);
    orchard_native_addGold(-50);
    orchard_native_addGold(-1);
    session().advanceFrames(1);
    EXPECT_EQ(session().profile().g_n(), 500);
    EXPECT_TRUE(session().logged(
        "addGold: refused 2 negative amount(s), the last -1: the host may give gold, not take it"));

    orchard_native_addGold(INT_MAX);
    orchard_native_addGold(INT_MAX);
    session().advanceFrames(1);
    EXPECT_EQ(session().profile().g_n(), INT_MAX);
    EXPECT_EQ(session().store().getInt("g_n"), INT_MAX);
}

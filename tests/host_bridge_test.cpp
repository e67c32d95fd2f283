// The host bridge: operations are found by class, name and signature and
// called only when there, with the host-call log lines; gold from the host
// may arrive on any thread and is summed exactly.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "host/host_bridge.h"

namespace {

// The capture is shared by the whole process, so a test that compares the complete list has to
// clear it first, as the case loop below does.
const std::vector<std::string>& logLines() {
    return eng::LogCapture::shared().lines();
}

// A JNI signature: one java.lang.String argument and no return value. The bridge compares it as
// part of the key.
constexpr const char* kPlayEffect = "(Ljava/lang/String;)V";

// Registers the same operation for every case and varies only what is asked for, so a miss can
// come from the class, the name or the signature alone.
TEST(HostBridge, CallsFindTheirOperationByClassNameAndSignature) {
    struct Case {
        const char* what;
        const char* className;
        const char* name;
        const char* signature;
        // Governs only the bridge's own found, missing and finished lines; the line the operation
        // writes itself appears either way.
        bool logged;
        bool runs;
        // The exact log in order. A logged call ends with the finished line even when the
        // operation was missing.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"logged, present",
         host::kEngineClass,
         "playEffect",
         kPlayEffect,
         true,
         true,
         {"jni:此函数存在", "ran sound/click.wav", "jni-java函数执行完毕"}},
        {"unlogged, present",
         host::kEngineClass,
         "playEffect",
         kPlayEffect,
         false,
         true,
         {"ran sound/click.wav"}},
        {"logged, missing",
         host::kEngineClass,
         "tuiJian",
         "(I)V",
         true,
         false,
         {"jni:此函数不存在", "jni-java函数执行完毕"}},
        {"unlogged, missing", host::kEngineClass, "tuiJian", "(I)V", false, false, {}},
        {"other signature",
         host::kEngineClass,
         "playEffect",
         "()V",
         true,
         false,
         {"jni:此函数不存在", "jni-java函数执行完毕"}},
        {"other class",
         host::kMainClass,
         "playEffect",
         kPlayEffect,
         true,
         false,
         {"jni:此函数不存在", "jni-java函数执行完毕"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh bridge for each case, so the record checked below holds at most the one call
        // made here.
        host::HostBridge bridge;
        int runs = 0;
        bridge.registerOperation(host::kEngineClass, "playEffect", kPlayEffect,
                                 [&runs](const std::vector<host::Value>& args) {
                                     ++runs;
                                     eng::logLine("ran " + std::get<std::string>(args.at(0)));
                                     return host::Value{};
                                 });
        // Cleared after registering, so the comparison sees only lines written from the call
        // onwards.
        eng::LogCapture::shared().clear();

        const auto result =
            bridge.call(c.className, c.name, c.signature, {std::string("sound/click.wav")}, c.logged);

        // The optional tells whether the operation was found, not what it returned: this one
        // returns a default Value and still counts as present.
        EXPECT_EQ(result.has_value(), c.runs);
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(logLines(), c.lines);
        // An assertion that stops the test, because front() on an empty record would be undefined.
        // A call that finds nothing leaves no entry.
        ASSERT_EQ(bridge.calls().size(), c.runs ? 1u : 0u);
        if (c.runs) {
            const host::Call& call = bridge.calls().front();
            EXPECT_EQ(call.className, host::kEngineClass);
            EXPECT_EQ(call.name, "playEffect");
            EXPECT_EQ(call.signature, kPlayEffect);
            ASSERT_EQ(call.args.size(), 1u);
            EXPECT_EQ(std::get<std::string>(call.args[0]), "sound/click.wav");
        }
    }
}

TEST(HostBridge, AnOperationsAnswerComesBack) {
    host::HostBridge bridge;
    bridge.registerOperation(host::kEngineClass, "getBuyOk", "()Z",
                             [](const std::vector<host::Value>&) { return host::Value{true}; });
    bridge.registerOperation(
        host::kEngineClass, "getName", "()Ljava/lang/String;",
        [](const std::vector<host::Value>&) { return host::Value{std::string("雪晴")}; });
    EXPECT_TRUE(bridge.has(host::kEngineClass, "getBuyOk", "()Z"));
    // Same class and name with another return type is a different operation.
    EXPECT_FALSE(bridge.has(host::kEngineClass, "getBuyOk", "()V"));

    const auto ok = bridge.call(host::kEngineClass, "getBuyOk", "()Z", {}, false);
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(std::get<bool>(*ok));
    const auto name = bridge.call(host::kEngineClass, "getName", "()Ljava/lang/String;", {}, false);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(std::get<std::string>(*name), "雪晴");

    bridge.unregisterAll();
    EXPECT_FALSE(bridge.call(host::kEngineClass, "getBuyOk", "()Z", {}, false).has_value());
    // Only the two answered calls are in the record; the call after the withdrawal found nothing
    // and added no third entry.
    EXPECT_EQ(bridge.calls().size(), 2u);  // the record outlives the operations
}

// A long session keeps a bounded record: a poll left out of it stays out
// however often it is registered again, and past the limit the oldest calls go.
TEST(HostBridge, TheRecordOfCallsStaysBounded) {
    host::HostBridge bridge;
    const auto still = [](const std::vector<host::Value>&) { return host::Value{0.0f}; };
    // Marked before the operation exists, so the mark must belong to the class, name and signature
    // and not to one registration.
    bridge.leaveOutOfRecord(host::kEngineClass, "getAccelerometerX", "()F");
    bridge.registerOperation(host::kEngineClass, "getAccelerometerX", "()F", still);
    bridge.registerOperation(host::kEngineClass, "tuiJian", "(I)V",
                             [](const std::vector<host::Value>&) { return host::Value{}; });
    // Each pass calls and then registers again, so the second and third calls go through a
    // replaced operation and would show up if replacing it dropped the mark.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(bridge.call(host::kEngineClass, "getAccelerometerX", "()F", {}, false).has_value());
        bridge.registerOperation(host::kEngineClass, "getAccelerometerX", "()F",
                                 still);  // a recorder wraps it
    }
    EXPECT_TRUE(bridge.calls().empty());

    // More than twice the limit, so the record has to drop old calls repeatedly, and the seven
    // extra keep the end off an exact multiple.
    const int made = static_cast<int>(host::HostBridge::kRecordLimit) * 2 + 7;
    for (int i = 0; i < made; ++i) bridge.call(host::kEngineClass, "tuiJian", "(I)V", {i}, false);
    const auto& calls = bridge.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_LE(calls.size(), host::HostBridge::kRecordLimit);
    // Old calls may be dropped in blocks, but never more than an eighth of the limit may be gone
    // at once: with a limit of 800, between 700 and 800 calls would remain.
    EXPECT_GE(calls.size(), host::HostBridge::kRecordLimit * 7 / 8);
    for (std::size_t i = 0; i < calls.size(); ++i) {  // the newest, in order
        // Each call carried its own index, so the last entry must hold made - 1 and the first made
        // - size. Stopping at the first mismatch avoids a failure for every later entry.
        ASSERT_EQ(std::get<int>(calls[i].args.at(0)), made - static_cast<int>(calls.size() - i)) << i;
    }
}

// A host operation may change the registry while it runs (a host that
// withdraws itself on exit); the running operation must survive that.
TEST(HostBridge, AnOperationMayWithdrawEveryOperationWhileItRuns) {
    host::HostBridge bridge;
    std::string seen;
    bridge.registerOperation(
        host::kEngineClass, "keyExit", "()V",
        [&bridge, &seen, tail = std::string("still here")](const std::vector<host::Value>&) {
            bridge.unregisterAll();
            // tail lives inside the running closure. Had the bridge run its stored function in
            // place, unregisterAll would have destroyed the closure and this would read a dead
            // string, so the bridge must hold the function for the length of the call.
            seen = tail;
            return host::Value{};
        });
    EXPECT_TRUE(bridge.call(host::kEngineClass, "keyExit", "()V", {}, true).has_value());
    EXPECT_EQ(seen, "still here");
    EXPECT_FALSE(bridge.has(host::kEngineClass, "keyExit", "()V"));
}

TEST(HostBridge, GoldFromManyThreadsSumsExactly) {
    host::HostBridge bridge;
    constexpr int kThreads = 8;
    constexpr int kCallsEach = 1000;
    // A plain integer is enough: the drainer alone writes it until it is joined, and only then
    // does the test thread touch it.
    long long taken = 0;
    std::atomic<bool> producing{true};
    // The engine thread drains while the host keeps adding.
    std::thread drainer([&] {
        while (producing.load()) taken += bridge.takeQueuedGold();
    });
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t)
        hosts.emplace_back([&bridge, t] {
            // Thread t adds t + 1 a thousand times, so the eight threads give different shares and
            // a lost call changes the sum.
            for (int i = 0; i < kCallsEach; ++i) bridge.queueGold(t + 1);
        });
    // The order matters: all producers finish, then the drainer is told to stop and joined, and
    // one last take collects what arrived after its final pass.
    for (std::thread& host : hosts) host.join();
    producing = false;
    drainer.join();
    taken += bridge.takeQueuedGold();
    EXPECT_EQ(taken, 36LL * kCallsEach);  // (1 + 2 + … + 8) per round
    EXPECT_EQ(bridge.takeQueuedGold(), 0);
}

// The queue saturates at both ends instead of overflowing. Each take empties it, so the negative
// half starts from zero; amounts inside the range add up plainly, 300 - 100 = 200.
TEST(HostBridge, QueuedGoldIsHeldWithinAnInt) {
    host::HostBridge bridge;
    bridge.queueGold(INT_MAX);
    bridge.queueGold(INT_MAX);
    EXPECT_EQ(bridge.takeQueuedGold(), INT_MAX);
    bridge.queueGold(INT_MIN);
    bridge.queueGold(-5);
    EXPECT_EQ(bridge.takeQueuedGold(), INT_MIN);
    bridge.queueGold(300);
    bridge.queueGold(-100);
    EXPECT_EQ(bridge.takeQueuedGold(), 200);
}

// Uses the shared bridge, since the native entry takes no bridge argument. The total of 150 + 25
// holds only if no earlier test left gold queued there.
TEST(HostBridge, TheNativeEntryQueuesOnTheSharedBridge) {
    std::thread host([] { orchard_native_addGold(150); });
    host.join();
    orchard_native_addGold(25);
    EXPECT_EQ(host::HostBridge::shared().takeQueuedGold(), 175);
}

}  // namespace

// A second launch on a profile in use brings the running copy's window to the
// front: the copy listens on a channel named after its profile, answers a
// knock of the same user only, and other profiles' launches never reach it.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/second_launch.h"

namespace {

/// A profile of this test process alone: test processes run side by side.
std::filesystem::path profileOfThisTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path("/tmp/orchard-second-launch-test") /
           (std::to_string(getpid()) + "-" + test->name()) / "profile.sqlite";
}

}  // namespace

TEST(SecondLaunchTest, ALaunchOnTheSameProfileRaisesTheWindowOnce) {
    const std::filesystem::path kProfile = profileOfThisTest();
    std::atomic<int> raised{0};
    {
        app::SecondLaunchListener listener(kProfile, [&raised] { ++raised; });
        ASSERT_TRUE(listener.listening());
        EXPECT_TRUE(app::bringRunningCopyToFront(kProfile));
        EXPECT_EQ(raised.load(), 1) << "answered only once the window was raised";
        EXPECT_TRUE(app::bringRunningCopyToFront(kProfile));
        EXPECT_EQ(raised.load(), 2);

        EXPECT_FALSE(app::bringRunningCopyToFront(kProfile.parent_path() / "other" / "profile.sqlite"))
            << "another profile's copy is not this window";
        EXPECT_EQ(raised.load(), 2);

        app::SecondLaunchListener twin(kProfile, [] {});
        EXPECT_FALSE(twin.listening()) << "one window per profile listens";
    }
    EXPECT_FALSE(app::bringRunningCopyToFront(kProfile)) << "no copy runs any more";
    EXPECT_EQ(raised.load(), 2);
}

TEST(SecondLaunchTest, AnythingButTheKnockIsIgnored) {
    const std::filesystem::path kProfile = profileOfThisTest();
    std::atomic<int> raised{0};
    app::SecondLaunchListener listener(kProfile, [&raised] { ++raised; });
    ASSERT_TRUE(listener.listening());
    const std::string name = app::secondLaunchChannel(kProfile);
    for (const char* message : {"", "hello\n", "rais", "raise now\n"}) {
        SCOPED_TRACE(message);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), length), 0);
        if (*message != '\0') {
            ASSERT_GT(send(fd, message, std::strlen(message), MSG_NOSIGNAL), 0);
        }
        shutdown(fd, SHUT_WR);
        // The listener closes without an answer.
        char answer[16];
        EXPECT_LE(read(fd, answer, sizeof answer), 0);
        close(fd);
    }
    EXPECT_EQ(raised.load(), 0);
    EXPECT_TRUE(app::bringRunningCopyToFront(kProfile)) << "the real knock still works after them";
    EXPECT_EQ(raised.load(), 1);
}

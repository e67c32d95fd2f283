#pragma once
// One window per profile: the copy that has it open listens for a second
// launch on the same profile and brings its window to the front, instead of
// the second copy opening a window of its own. The channel is an abstract
// local socket named after the profile's file (no file to leave behind); only
// processes of the same user are heard.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace app {

class SecondLaunchListener {
  public:
    /// Listens for second launches on `profile`; `raise` runs on the
    /// listener's own thread for each one, before the launch is answered.
    SecondLaunchListener(const std::filesystem::path& profile, std::function<void()> raise);
    ~SecondLaunchListener();
    SecondLaunchListener(const SecondLaunchListener&) = delete;
    SecondLaunchListener& operator=(const SecondLaunchListener&) = delete;

    /// False when no channel could be opened (another listener has it, or no sockets).
    [[nodiscard]] bool listening() const { return fd_ >= 0; }

  private:
    void serve();
    int fd_ = -1;
    [[maybe_unused]] int wakeFds_[2] = {-1, -1};  // only where the channel is a local socket
    std::function<void()> raise_;
    std::thread thread_;
};

/// Asks the copy that listens on `profile` to bring its window to the front;
/// true once it has. False when none listens (or it does not answer within a second).
[[nodiscard]] bool bringRunningCopyToFront(const std::filesystem::path& profile);

/// The channel's name for `profile` (tests use it to knock on the door by hand).
[[nodiscard]] std::string secondLaunchChannel(const std::filesystem::path& profile);

}  // namespace app

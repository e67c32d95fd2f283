#pragma once
// Keeps two copies of the game off one save folder: the first to start holds
// an advisory lock on a file beside the profile until it ends; a second copy
// is refused instead of overwriting the first one's progress with its own.
// The lock goes with the process, so a crashed copy never leaves it stuck.

#include <filesystem>
#include <string>

namespace app {

class ProfileLock {
  public:
    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    enum class Outcome { Held, HeldElsewhere, NoLockFile };
    /// Takes the lock of `saveDir` (creating the folder and the lock file).
    /// NoLockFile when the folder cannot hold one: the game then runs without
    /// a saved profile anyway, so there is nothing to protect.
    Outcome acquire(const std::filesystem::path& saveDir);
    void release();
    [[nodiscard]] bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

/// The player's message for a save folder another copy holds.
[[nodiscard]] std::string alreadyRunningMessage(const std::filesystem::path& saveDir);

}  // namespace app

#pragma once
// An advisory lock on a file beside what it guards. The kernel lets go of it
// when the process ends, however it ends, so a crash never leaves a profile
// locked.

#include <filesystem>

namespace eng {

class FileLock {
  public:
    enum class Outcome {
        Taken,          ///< this process holds the lock now
        HeldElsewhere,  ///< another process (or another lock of this one) holds it
        Unavailable,    ///< no lock file can be made or opened there (a read-only folder)
        NotOurFile,     ///< what stands there is a link, no regular file, or another user's
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    /// Takes the lock on `file` (created if absent) without waiting. The
    /// file must be a regular file this user owns: a link is never followed.
    Outcome tryTake(const std::filesystem::path& file);
    /// Lets go of the lock (the file stays).
    void release();
    [[nodiscard]] bool held() const { return fd_ >= 0; }

    /// Whether a process holds the lock on `file` now (false when there is no such file).
    static bool isHeld(const std::filesystem::path& file);

  private:
    int fd_ = -1;
};

}  // namespace eng

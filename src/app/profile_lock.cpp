/*
 * Holds a non-blocking flock() for as long as fd_ stays open; fd_ is -1 whenever nothing is held,
 * which lets release() run any number of times.
 */
#include "app/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace app {

ProfileLock::~ProfileLock() {
    release();
}

ProfileLock::Outcome ProfileLock::acquire(const std::filesystem::path& saveDir) {
    // A second open of the same file conflicts even within one process, so a lock still held here
    // would come back as HeldElsewhere.
    release();
    std::error_code error;
    std::filesystem::create_directories(saveDir, error);
    const std::filesystem::path file = saveDir / "profile.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Outcome::NoLockFile;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may change errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Outcome::HeldElsewhere : Outcome::NoLockFile;
    }
    fd_ = fd;
    return Outcome::Held;
}

void ProfileLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

std::string alreadyRunningMessage(const std::filesystem::path& saveDir) {
    return "Orchard is already running with this profile (" + saveDir.string() +
           "); close that copy first, or start this one with another --save-dir";
}

}  // namespace app

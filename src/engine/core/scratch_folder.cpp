#include "engine/core/scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr const char* kLockName = ".in-use";

/// Removes `name` inside the folder `dirFd` and everything under it, always
/// through descriptors opened without following links: a link met anywhere
/// is removed itself, never what it points to.
bool removeTree(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode))
            ok = removeTree(fd, entry->d_name) && ok;
        else
            ok = ::unlinkat(fd, entry->d_name, 0) == 0 && ok;
    }
    ::closedir(dir);
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 && ok;
}

/// Why the folder open on `fd` is no parent for scratch folders; nothing when it is one.
std::optional<std::string> distrustOpen(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::string("cannot be looked at: ") + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::string("is not a folder");
    if (st.st_uid != ::geteuid()) return std::string("belongs to another user");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return std::string("may be written by other users");
    return std::nullopt;
}

/// The trusted parent, open and locked for as long as this lives: a maker
/// holds it from making its folder until that folder's own lock is taken,
/// and a sweeper while it sweeps, so a folder without a taken lock seen by a
/// sweeper was left by a program that died making it.
class HeldParent {
  public:
    explicit HeldParent(const std::filesystem::path& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            struct stat st {};
            if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                why_ = "is a link";
            else
                why_ = error == ENOTDIR ? "is not a folder" : std::strerror(error);
            return;
        }
        if (auto why = distrustOpen(fd_)) {
            why_ = *why;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
        trusted_ = true;
    }
    ~HeldParent() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldParent(const HeldParent&) = delete;
    HeldParent& operator=(const HeldParent&) = delete;

    [[nodiscard]] bool trusted() const { return trusted_; }
    [[nodiscard]] const std::string& why() const { return why_; }
    [[nodiscard]] int fd() const { return fd_; }

  private:
    int fd_ = -1;
    bool trusted_ = false;
    std::string why_;
};

int sweepHeld(const HeldParent& parent) {
    const int fd = ::dup(parent.fd());
    if (fd < 0) return 0;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return 0;
    }
    ::rewinddir(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        const int lockFd = ::openat(fd, (std::string(entry->d_name) + "/" + kLockName).c_str(),
                                    O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lockFd >= 0) {
            const bool busy = ::flock(lockFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(lockFd);
            if (busy) continue;  // someone is using it
        }
        if (removeTree(fd, entry->d_name)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace

std::filesystem::path ScratchFolder::parentPath(std::string_view parent) {
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return tmp / (std::string(parent) + "-" + std::to_string(::geteuid()));
}

std::optional<std::string> ScratchFolder::distrust(const std::filesystem::path& folder) {
    const HeldParent held(folder);
    if (held.trusted()) return std::nullopt;
    return held.why();
}

int ScratchFolder::sweep(const std::filesystem::path& parent) {
    const HeldParent held(parent);
    return held.trusted() ? sweepHeld(held) : 0;
}

std::unique_ptr<ScratchFolder> ScratchFolder::make(std::string_view parent, std::string_view prefix) {
    const auto root = parentPath(parent);
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
        logf("scratch: cannot make %s: %s", root.string().c_str(), std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<ScratchFolder> made(new ScratchFolder());
    const HeldParent held(root);
    std::string pattern;
    if (held.trusted()) {
        if (const int removed = sweepHeld(held); removed > 0)
            logf("scratch: removed %d folders left by programs that did not end cleanly", removed);
        pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    } else {
        // Someone else's folder, or a link, in our place: one folder of our
        // own beside it, which nothing else will ever sweep.
        logf("scratch: %s %s; it is not used", root.string().c_str(), held.why().c_str());
        pattern = root.string() + "-" + std::string(prefix) + "-XXXXXX";
    }
    if (::mkdtemp(pattern.data()) == nullptr) {
        logf("scratch: cannot make %s: %s", pattern.c_str(), std::strerror(errno));
        return nullptr;
    }
    made->path_ = pattern;
    if (made->lock_.tryTake(made->path_ / kLockName) != FileLock::Outcome::Taken)
        logf("scratch: cannot lock %s", made->path_.string().c_str());
    return made;
}

ScratchFolder::~ScratchFolder() {
    lock_.release();
    const auto parent = path_.parent_path();
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    removeTree(fd, path_.filename().c_str());
    ::close(fd);
}

}  // namespace eng

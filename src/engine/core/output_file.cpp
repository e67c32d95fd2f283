#include "engine/core/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

/// Why nothing may be renamed over `target`; empty when it is absent or a regular file.
std::string notReplaceable(const std::filesystem::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
    if (S_ISREG(st.st_mode)) return "";
    const char* what = S_ISLNK(st.st_mode)                          ? "a link"
                       : S_ISDIR(st.st_mode)                        ? "a folder"
                       : S_ISFIFO(st.st_mode)                       ? "a pipe"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                    : "no regular file";
    return std::string("is ") + what + ", not a regular file; it is left as it is";
}

}  // namespace

std::string replaceFile(const std::filesystem::path& target, const std::function<bool(std::FILE*)>& write) {
    if (std::string why = notReplaceable(target); !why.empty()) return why;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());  // a new file of its own: never a link
    if (fd < 0) return std::strerror(errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return std::strerror(error);
    }
    errno = 0;
    bool ok = write(file);
    int error = errno;
    // Every byte must reach the file: a full disk fails here at the latest.
    if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0 || ::fsync(fd) != 0)) {
        ok = false;
        error = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return error != 0 ? std::strerror(error) : "it could not be written";
    }
    // Looked at again: something may have been put there meanwhile.
    if (std::string why = notReplaceable(target);
        !why.empty() || ::rename(temporary.c_str(), target.c_str()) != 0) {
        if (why.empty()) why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return why;
    }
    return "";
}

}  // namespace eng

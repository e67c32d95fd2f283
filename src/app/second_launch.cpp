#include "app/second_launch.h"

#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace app {

namespace {

// Both texts travel without their terminating NUL, hence the sizeof - 1 at each use: 6 bytes for
// the knock, 7 for the answer.
constexpr const char kKnock[] = "raise\n";
constexpr const char kAnswer[] = "raised\n";
constexpr int kAnswerWaitMs = 1000;

/// FNV-1a: the same name for the same profile in every build of the game.
std::uint64_t stableHash(const std::string& text) {
    // Changing these constants changes the address, so builds from before and after would no
    // longer find each other. Overflow wraps modulo 2^64, as unsigned arithmetic does.
    std::uint64_t h = 1469598103934665603ULL;
    // Unsigned, so bytes from 0x80 up, as in a non-ASCII path, are not sign-extended into the high
    // bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Resolves links and dots so that different spellings of one profile share a key; if that fails,
// the path is used as given.
std::string profileKey(const std::filesystem::path& profile) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(profile, ec);
    return (ec ? profile : absolute).string();
}

/// The abstract address (a leading NUL byte: nothing on the file system).
socklen_t addressOf(const std::filesystem::path& profile, sockaddr_un& address) {
    const std::string name = secondLaunchChannel(profile);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // An abstract name is delimited by this length, not by a NUL: counting the unused rest of
    // sun_path would make a different address.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

/// Only a process of this user may ask for the window.
bool sameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// A timeout, an error or an interrupted wait all count as not ready.
bool waitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, ms) == 1 && (p.revents & events) != 0;
}

}  // namespace

std::string secondLaunchChannel(const std::filesystem::path& profile) {
    // At most 15 + 10 + 1 + 16 = 42 characters, which fits here and in sun_path after its leading
    // NUL.
    char name[64];
    std::snprintf(name, sizeof name, "orchard-window-%u-%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(stableHash(profileKey(profile))));
    return name;
}

SecondLaunchListener::SecondLaunchListener(const std::filesystem::path& profile, std::function<void()> raise)
    : raise_(std::move(raise)) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un address{};
    const socklen_t length = addressOf(profile, address);
    // bind fails while another listener holds the name. The pipe comes last, so after any failure
    // here wakeFds_ is still -1 and no thread starts.
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0 ||
        pipe2(wakeFds_, O_CLOEXEC) != 0) {
        eng::logf("second launch: cannot listen (%s); a second copy will not find this window",
                  std::strerror(errno));
        close(fd);
        return;
    }
    // Set before the thread starts, because serve() reads it; it also tells listening() and the
    // destructor that the setup succeeded.
    fd_ = fd;
    thread_ = std::thread([this] { serve(); });
}

SecondLaunchListener::~SecondLaunchListener() {
    if (fd_ >= 0) {
        const char stop = 0;
        if (write(wakeFds_[1], &stop, 1) < 0) {
            // The thread then ends at the socket's close below.
        }
        // Joined before the descriptors close, so serve() never polls a closed or reused number.
        // This waits for a raise callback in progress, which therefore must not wait for the
        // destroying thread.
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    for (int& w : wakeFds_)
        if (w >= 0) close(w);
}

void SecondLaunchListener::serve() {
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at before the socket, so a stop wins over a knock that is still pending.
        if (p[1].revents != 0) return;
        if ((p[0].revents & POLLIN) == 0) continue;
        const int peer = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        // A knock is one short line; anything else, or a slow peer, is let go.
        char knock[sizeof kKnock] = {};
        // The wait keeps the read from blocking on a silent peer. Peers are served one at a time,
        // so each can delay the next by up to kAnswerWaitMs.
        const bool asked = sameUser(peer) && waitFor(peer, POLLIN, kAnswerWaitMs) &&
                           read(peer, knock, sizeof kKnock - 1) == static_cast<ssize_t>(sizeof kKnock - 1) &&
                           std::memcmp(knock, kKnock, sizeof kKnock - 1) == 0;
        if (asked) {
            if (raise_) raise_();
            // MSG_NOSIGNAL turns a vanished peer into an error return; a SIGPIPE would by default
            // end the game.
            if (send(peer, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL) < 0) {
                // The asker gave up waiting; the window is in front all the same.
            }
        }
        close(peer);
    }
}

bool bringRunningCopyToFront(const std::filesystem::path& profile) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    const socklen_t length = addressOf(profile, address);
    bool raised = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        send(fd, kKnock, sizeof kKnock - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kKnock - 1)) {
        char answer[sizeof kAnswer] = {};
        // Connecting succeeds from the listen queue alone, so only the answer proves the raise. A
        // callback slower than kAnswerWaitMs yields false.
        raised = waitFor(fd, POLLIN, kAnswerWaitMs) &&
                 read(fd, answer, sizeof kAnswer - 1) == static_cast<ssize_t>(sizeof kAnswer - 1) &&
                 std::memcmp(answer, kAnswer, sizeof kAnswer - 1) == 0;
    }
    close(fd);
    return raised;
}

}  // namespace app

#else  // no local sockets to knock on: every copy opens its own window

namespace app {

std::string secondLaunchChannel(const std::filesystem::path&) {
    return {};
}

// fd_ keeps its -1, so listening() is false, and the stored callback is not called.
SecondLaunchListener::SecondLaunchListener(const std::filesystem::path&, std::function<void()> raise)
    : raise_(std::move(raise)) {}

SecondLaunchListener::~SecondLaunchListener() = default;

void SecondLaunchListener::serve() {}

bool bringRunningCopyToFront(const std::filesystem::path&) {
    return false;
}

}  // namespace app

#endif

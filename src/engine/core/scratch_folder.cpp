/*
 * Makes uniquely named temporary folders that are deleted with their owner object, and clears away
 * those left by programs that ended early. A held lock on a file inside marks a folder as in use.
 * make() sweeps the parent first, then creates its own folder and locks it.
 */
#include "engine/core/scratch_folder.h"

#include <stdlib.h>

#include <chrono>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr const char* kLockName = ".in-use";
/// A folder without its lock file may be one being made this moment; only an
/// older one is taken as abandoned.
constexpr auto kGraceForUnlocked = std::chrono::seconds(60);

}  // namespace

int ScratchFolder::sweep(const std::filesystem::path& parent) {
    std::error_code ec;
    int removed = 0;
    for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        // Links are skipped, so the sweep does not follow them out of the parent.
        if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
        const auto lockFile = entry.path() / kLockName;
        if (std::filesystem::exists(lockFile, ec)) {
            FileLock probe;
            // Getting the lock shows that no one holds it; the probe goes out of scope before the
            // folder is deleted.
            if (probe.tryTake(lockFile) != FileLock::Outcome::Taken) continue;  // someone is using it
        } else {
            const auto age = std::filesystem::file_time_type::clock::now() - entry.last_write_time(ec);
            // An unreadable time leaves the folder alone.
            if (ec || age < kGraceForUnlocked) continue;
        }
        // Kept apart from ec, which ends the loop when set: one folder that cannot be deleted does
        // not stop the sweep.
        std::error_code removing;
        std::filesystem::remove_all(entry.path(), removing);
        if (!removing) ++removed;
    }
    return removed;
}

std::unique_ptr<ScratchFolder> ScratchFolder::make(std::string_view parent, std::string_view prefix) {
    std::error_code ec;
    const auto root = std::filesystem::temp_directory_path(ec) / std::string(parent);
    if (ec) return nullptr;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        logf("scratch: cannot make %s: %s", root.string().c_str(), ec.message().c_str());
        return nullptr;
    }
    if (const int removed = sweep(root); removed > 0)
        logf("scratch: removed %d folders left by programs that did not end cleanly", removed);
    std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    // Replaces the six X's in place with a unique suffix and creates the folder, so pattern then
    // holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        logf("scratch: cannot make a folder in %s", root.string().c_str());
        return nullptr;
    }
    std::unique_ptr<ScratchFolder> made(new ScratchFolder());
    made->path_ = pattern;
    // A failed lock is only logged; the caller still gets the folder.
    if (made->lock_.tryTake(made->path_ / kLockName) != FileLock::Outcome::Taken)
        logf("scratch: cannot lock %s", made->path_.string().c_str());
    return made;
}

ScratchFolder::~ScratchFolder() {
    // Released first because the lock file lies inside the folder about to be deleted.
    lock_.release();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace eng

#pragma once
// Throw-away folders under one parent in the temporary folder. Each is locked
// while it lives and removed when it goes; one left by a killed program (its
// lock let go by the kernel) is removed by the next program that makes one.

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/file_lock.h"

namespace eng {

class ScratchFolder {
  public:
    /// A new folder "<prefix>-XXXXXX" under `$TMPDIR/<parent>/`, after
    /// removing the abandoned ones there. Null when none can be made.
    static std::unique_ptr<ScratchFolder> make(std::string_view parent, std::string_view prefix);
    /// Removes every folder under `parent` whose lock nobody holds; how many went.
    static int sweep(const std::filesystem::path& parent);

    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    ScratchFolder() = default;
    std::filesystem::path path_;
    FileLock lock_;
};

}  // namespace eng

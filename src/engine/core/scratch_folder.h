#pragma once
// Throw-away folders under one parent in the temporary folder. Each is locked
// while it lives and removed when it goes; one left by a killed program (its
// lock let go by the kernel) is removed by the next program that makes one.
//
// A shared temporary folder is anyone's to write, so the parent is trusted
// only when it is a real folder (not a link) that this user owns and nobody
// else may write, as the game makes it. Nothing is made or swept in any other:
// a folder is then made on its own beside it and only ever removes itself.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/file_lock.h"

namespace eng {

class ScratchFolder {
  public:
    /// A new folder "<prefix>-XXXXXX" under the parent `$TMPDIR/<parent>-<uid>/`,
    /// after removing the abandoned ones there. Null when none can be made.
    static std::unique_ptr<ScratchFolder> make(std::string_view parent, std::string_view prefix);
    /// Where `make` puts its folders for this user.
    static std::filesystem::path parentPath(std::string_view parent);
    /// Removes every folder under `parent` whose lock nobody holds; how many
    /// went. Nothing when `parent` is not a trusted parent (see above).
    static int sweep(const std::filesystem::path& parent);
    /// Why `folder` cannot be trusted as a parent; nothing when it can.
    static std::optional<std::string> distrust(const std::filesystem::path& folder);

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

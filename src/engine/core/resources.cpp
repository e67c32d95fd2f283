/*
 * Maps a name to an existing file by probing candidate paths in order, where the first regular
 * file wins. The general lookup leaves the set and its variant to the set lookup and adds the root
 * probe. Nothing is cached, so each call asks the disk again.
 */
#include "engine/core/resources.h"

#include <system_error>

namespace eng {
namespace {

/// Only plain relative names inside the resource root are looked up.
bool isSafeName(const std::filesystem::path& name) {
    // Joining an absolute path with / would replace the root, so such names are refused before the
    // join.
    if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory()) return false;
    for (const auto& part : name) {
        if (part == "..") return false;
    }
    return true;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload makes a failed look count as no file instead of throwing.
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

void Resources::setStandInSet(std::string dir, int divisor) {
    standInDir_ = divisor > 1 ? std::move(dir) : std::string();
    // Folder and divisor switch off together: ("normal", 1) stores an empty folder and 1, and so
    // does an empty folder with divisor 2.
    standInDivisor_ = standInDir_.empty() ? 1 : divisor;
}

std::optional<std::filesystem::path> Resources::resolveIn(const std::string& dir,
                                                          std::string_view name) const {
    const std::filesystem::path relative{std::string(name)};
    if (dir.empty() || !isSafeName(relative)) return std::nullopt;
    std::filesystem::path inSet = root_ / dir / relative;
    if (isFile(inSet)) return inSet;
    if (!variant_.empty()) {
        std::filesystem::path inVariant = root_ / dir / variant_ / relative;
        if (isFile(inVariant)) return inVariant;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view name) const {
    const std::filesystem::path relative{std::string(name)};
    if (!isSafeName(relative)) return std::nullopt;
    if (!dir_.empty()) {
        if (auto inSet = resolveIn(dir_, name)) return inSet;
    }
    std::filesystem::path inRoot = root_ / relative;
    if (isFile(inRoot)) return inRoot;
    return std::nullopt;
}

}  // namespace eng

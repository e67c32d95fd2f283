#pragma once
// The desktop's icons: every icon row is painted again at each size of the
// hicolor icon theme, into <dir>/<N>x<N>/apps/<name>, ready to install under
// share/icons/hicolor.

#include <filesystem>
#include <string>

#include "core/inventory.h"
#include "core/painter.h"

namespace artgen {

/// The square pixel sizes desktops look for, smallest first.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

/// Paints and writes every icon row at every size. False with a message
/// naming each picture that could not be produced.
bool writeDesktopIcons(const Inventory& inventory, const PainterRegistry& painters,
                       const std::filesystem::path& dir, std::string& error);

}  // namespace artgen

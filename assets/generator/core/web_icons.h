#pragma once
// The web page's icons, painted from the icon rows: the favicon, the home
// screen icons a web app manifest names (192 and 512 px) and the maskable
// one a phone's launcher cuts its own shape from, written into <dir> as
// <stem>-<N>.png and <stem>-maskable-<N>.png.

#include <filesystem>
#include <string>

#include "core/inventory.h"
#include "core/painter.h"

namespace artgen {

/// The square pixel sizes the page links: favicon, then the manifest's.
inline constexpr int kWebIconSizes[] = {32, 192, 512};
inline constexpr int kWebMaskableSize = 512;

/// Paints and writes every icon row at the web sizes, and its maskable form.
/// False with a message naming each picture that could not be produced.
bool writeWebIcons(const Inventory& inventory, const PainterRegistry& painters,
                   const std::filesystem::path& dir, std::string& error);

}  // namespace artgen

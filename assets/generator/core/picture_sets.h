#pragma once
// Builds the two picture sets: paints every picture row at both scales,
// writes picture files and digit strips as PNGs, and packs sheet frames into
// one atlas per sheet with its descriptor.

#include <filesystem>
#include <string>

#include "core/inventory.h"
#include "core/painter.h"

namespace artgen {

/// The resource sets and their pixel scale per point.
enum class ResourceSet { Hd, Normal };

/// Paints and writes res/hd and res/normal under `outDir`. False with a
/// message naming every row that could not be produced.
bool writePictureSets(const Inventory& inventory, const PainterRegistry& painters,
                      const std::filesystem::path& outDir, std::string& error);

/// Pixel size of a row in a set.
PixelSize pixelSizeIn(const InventoryRow& row, ResourceSet set);

}  // namespace artgen

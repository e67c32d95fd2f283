#pragma once
// Packs sheet frames into one atlas: a skyline packer that tries several
// atlas widths and keeps the smallest area.

#include <vector>

namespace artgen {

struct PackItem {
    int width = 0;
    int height = 0;
};

struct PackPlace {
    int x = 0;
    int y = 0;
};

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<PackPlace> places;  ///< one per item, in the items' order
};

/// Places every item without overlap, keeping `padding` transparent pixels
/// between neighbours and around the border (so that filtering never bleeds
/// one frame into another).
PackResult packAtlas(const std::vector<PackItem>& items, int padding);

}  // namespace artgen

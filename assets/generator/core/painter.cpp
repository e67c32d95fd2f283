/*
 * Searches the entries in order of adding; the returned pointer leads into that list, so a later
 * add may invalidate it.
 */
#include "core/painter.h"

namespace artgen {

void PainterRegistry::add(const std::string& pattern, PaintFn painter) {
    entries_.push_back({std::regex(pattern), std::move(painter)});
}

const PaintFn* PainterRegistry::find(const InventoryRow& row) const {
    for (const auto& entry : entries_)
        if (std::regex_match(row.name, entry.pattern)) return &entry.painter;
    return nullptr;
}

}  // namespace artgen

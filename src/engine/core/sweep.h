#pragma once
// The end-of-frame clean-up shared by the lists of running entries (actions,
// scheduled steps): entries that are done leave the list, the rest keep their
// order.

#include <algorithm>
#include <memory>
#include <vector>

namespace eng {

/// Removes from `list` every entry `finished` picks, calling `leaving` on each
/// first. The removed entries leave the list before they die, so whatever
/// their destruction releases never sees a half-edited list.
template <class Entry, class Finished, class Leaving>
void sweepFinished(std::vector<std::shared_ptr<Entry>>& list, Finished finished, Leaving leaving) {
    auto first = std::find_if(list.begin(), list.end(), finished);
    if (first == list.end()) return;
    std::vector<std::shared_ptr<Entry>> dead;
    auto kept = first;
    for (auto it = first; it != list.end(); ++it) {
        if (finished(*it)) {
            leaving(**it);
            dead.push_back(std::move(*it));
        } else {
            *kept++ = std::move(*it);
        }
    }
    list.erase(kept, list.end());
}

}  // namespace eng

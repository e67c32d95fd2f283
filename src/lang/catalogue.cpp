/*
 * Builds a table ordered by source text and answers look-ups with pointers into it, or with the
 * caller's own pointer when there is no entry or no translation, so nothing is allocated and no
 * result may be freed.
 */
#include "lang/catalogue.h"

#include <algorithm>
#include <array>

namespace lang {

namespace {

// Each entry's strings are NUL-terminated literals, so a found text can be
// handed out as a C string.
constexpr CatalogueEntry kUnsorted[] = {
#include "lang/catalogue_entries.inc"
};

constexpr auto kSorted = [] {
    std::array<CatalogueEntry, std::size(kUnsorted)> sorted{};
    std::copy(std::begin(kUnsorted), std::end(kUnsorted), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.source < b.source; });
    return sorted;
}();

}  // namespace

std::span<const CatalogueEntry> catalogue() {
    return kSorted;
}

const char* tr(const char* chinese, Language language) {
    if (chinese == nullptr) return "";
    const std::string_view source(chinese);
    // The comparison must match the one that sorted the table. lower_bound may stop at a larger
    // entry or at the end, so both cases are tested next.
    const auto* found =
        std::lower_bound(kSorted.begin(), kSorted.end(), source,
                         [](const CatalogueEntry& e, std::string_view s) { return e.source < s; });
    if (found == kSorted.end() || found->source != source) return chinese;
    const std::string_view text = language == Language::English ? found->english : found->chinese;
    return text.empty() ? chinese : text.data();
}

}  // namespace lang

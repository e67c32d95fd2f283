#pragma once
// The texts the game draws with its font, in the current language. The code
// names each text by its Chinese (the catalogues' source, po/zh.po); the build
// compiles po/*.po into a table sorted at compile time, so a look-up is a
// binary search with no file to read on any platform.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "lang/language.h"

namespace lang {

struct CatalogueEntry {
    std::string_view source;   ///< the msgid: the Chinese the code names
    std::string_view chinese;  ///< po/zh.po's msgstr (empty: the source as it is)
    std::string_view english;  ///< po/en.po's msgstr (empty: not translated yet)
};

/// Every message of the compiled catalogues, sorted by source text.
[[nodiscard]] std::span<const CatalogueEntry> catalogue();

/// The text of `chinese` in `language`; `chinese` itself when the catalogue
/// has no such message or no translation of it.
[[nodiscard]] const char* tr(const char* chinese, Language language);
/// The same in the current language.
[[nodiscard]] inline const char* tr(const char* chinese) {
    return tr(chinese, current());
}

/// A printf format (already looked up) filled in with `args`.
template <typename... Args>
[[nodiscard]] std::string formatted(const char* format, Args... args) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#endif
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string out(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::snprintf(out.data(), out.size() + 1, format, args...);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return out;
}

/// tr() of a printf format, filled in with `args`.
template <typename... Args>
[[nodiscard]] std::string trf(const char* chineseFormat, Args... args) {
    return formatted(tr(chineseFormat), args...);
}

}  // namespace lang

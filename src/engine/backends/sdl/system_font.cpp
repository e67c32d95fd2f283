/*
 * Asks fontconfig for the face closest to a family and a language and returns its file path. A
 * match that does not cover the language is turned down, which gives the same empty string as a
 * failed lookup or a build without fontconfig.
 */
#include "engine/backends/sdl/system_font.h"

#if ORCHARD_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace eng {

#if ORCHARD_HAVE_FONTCONFIG

std::string findFontFile(const std::string& family, const std::string& language) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return {};
    const auto* lang = reinterpret_cast<const FcChar8*>(language.c_str());
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, lang);
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    // The pattern holds its own copy of the set, so this one is freed here.
    FcLangSetDestroy(wanted);
    // Both substitutions must run before FcFontMatch, which expects a pattern with the
    // configuration's rules and the defaults filled in.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::string file;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        // fontconfig always offers some face; one without the language's glyphs would draw boxes.
        FcLangSet* covered = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetLangSet(match, FC_LANG, 0, &covered) == FcResultMatch &&
            FcLangSetHasLang(covered, lang) != FcLangDifferentLang &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        // `path` points into the match, so `file` must have its copy before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

#else

std::string findFontFile(const std::string&, const std::string&) {
    return {};
}

#endif

}  // namespace eng

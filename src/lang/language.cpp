/*
 * Holds the current language, the command line's choice and one change listener as plain globals,
 * and works out a language from codes, locale names and the environment. The separate sources meet
 * in decide(), which only picks among the answers it is given. Nothing here stores its result; the
 * caller has to pass it to setCurrent().
 */
#include "lang/language.h"

#include <cstdlib>
#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lang {

namespace {

Language g_current = Language::Chinese;
std::optional<Language> g_commandLine;
std::function<void(Language)> g_listener;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

Language current() {
    return g_current;
}

void setCurrent(Language language) {
    const bool changed = language != g_current;
    g_current = language;
    // The new language is already stored here, so a listener that calls current() gets the new
    // one.
    if (changed && g_listener) g_listener(language);
}

void setChangeListener(std::function<void(Language)> listener) {
    g_listener = std::move(listener);
}

std::string_view code(Language language) {
    return language == Language::Chinese ? "zh" : "en";
}

std::optional<Language> fromCode(std::string_view code) {
    if (code == "zh") return Language::Chinese;
    if (code == "en") return Language::English;
    return std::nullopt;
}

std::optional<Language> fromLocaleName(std::string_view locale) {
    if (locale.empty()) return std::nullopt;
    // The length is tested before the third character is read. "zh-TW" is Chinese, while "zha" is
    // English because no separator follows the two letters.
    const bool chinese =
        locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') &&
        (locale[1] == 'h' || locale[1] == 'H') &&
        (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@');
    return chinese ? Language::Chinese : Language::English;
}

Language fromSystem() {
#ifdef __EMSCRIPTEN__
    // The browser's languages, most wanted first; the first one decides.
    const char* tag = emscripten_run_script_string(
        "String((navigator.languages && navigator.languages[0]) || navigator.language || '')");
    return fromLocaleName(tag != nullptr ? tag : "").value_or(Language::English);
#else
    // The C library's order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // Unset and empty variables both read as empty text and are passed over. LC_ALL=fr_FR
        // therefore gives English even when LANG is zh_CN.
        if (auto language = fromLocaleName(environment(name))) return *language;
    }
    return Language::English;
#endif
}

Language decide(const Choice& choice) {
    if (choice.commandLine) return *choice.commandLine;
    if (choice.environment) return *choice.environment;
    if (choice.profile) return *choice.profile;
    return choice.system;
}

void setCommandLineChoice(std::optional<Language> language) {
    g_commandLine = language;
}

std::optional<Language> commandLineChoice() {
    return g_commandLine;
}

std::optional<Language> environmentChoice() {
    // Any value but the exact codes counts as no choice, so decide() goes on to the profile.
    return fromCode(environment("ORCHARD_LANG"));
}

}  // namespace lang

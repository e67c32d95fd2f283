#pragma once
// The game's two languages and the one it speaks now. Chinese is the language
// the game was written in; every other system language gets English.

#include <functional>
#include <optional>
#include <string_view>

namespace lang {

enum class Language { Chinese, English };

/// The language the game speaks now (Chinese until told otherwise).
[[nodiscard]] Language current();
void setCurrent(Language language);

/// Called after each change of the current language (the window retitles
/// itself); one listener, replaced by the next, none with an empty function.
void setChangeListener(std::function<void(Language)> listener);

/// "zh" or "en": the code --lang, ORCHARD_LANG and the profile use.
[[nodiscard]] std::string_view code(Language language);
/// The language of a code "zh" or "en"; nothing for anything else.
[[nodiscard]] std::optional<Language> fromCode(std::string_view code);

/// The language of a locale name or a browser language tag: Chinese for
/// "zh", "zh_CN.UTF-8", "zh-TW" …; English for any other non-empty name.
/// Nothing for an empty name.
[[nodiscard]] std::optional<Language> fromLocaleName(std::string_view locale);

/// The language the system asks for: the first of LC_ALL, LC_MESSAGES and LANG
/// that is set (as the C library reads them), English when none is; on the web,
/// the browser's first language.
[[nodiscard]] Language fromSystem();

/// What decides the language at start: an explicit choice (--lang, then
/// ORCHARD_LANG) wins over the player's choice in the profile, which wins over
/// the system's.
struct Choice {
    std::optional<Language> commandLine;
    std::optional<Language> environment;
    std::optional<Language> profile;
    Language system = Language::English;
};
[[nodiscard]] Language decide(const Choice& choice);

/// The --lang given to this process, if any; boot() reads it.
void setCommandLineChoice(std::optional<Language> language);
[[nodiscard]] std::optional<Language> commandLineChoice();

/// ORCHARD_LANG, when it names a language.
[[nodiscard]] std::optional<Language> environmentChoice();

}  // namespace lang

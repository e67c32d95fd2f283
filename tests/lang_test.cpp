// The game's two languages: which one a start speaks, the compiled catalogues
// (every text has its English, none is left over, the printf conversions
// agree), and the build step that compiles them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/boot.h"
#include "lang/catalogue.h"
#include "lang/language.h"

namespace fs = std::filesystem;
using lang::Language;

namespace {

// Tests how a language is chosen and whether the catalogue and the code agree. For the second part
// the source tree is walked, the string literals are cut out of each file, and those holding
// Chinese are looked up in the compiled table; the table is also searched for entries that no
// literal uses. Another test runs the CMake script on small catalogues in a temporary folder. The
// environment variables and the current language belong to the whole process, so tests that change
// them affect whatever runs after them in the same process.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The printf conversions of a format, in order ("%d", "%s", …).
std::vector<std::string> conversions(std::string_view format) {
    // A conversion runs from its % over flags, width, precision and "l" to the first other
    // character, which is taken as its letter: "%.1f of %d" gives "%.1f" and "%d". A % with
    // nothing to close it gives no entry.
    std::vector<std::string> found;
    for (std::size_t at = format.find('%'); at != std::string_view::npos; at = format.find('%', at + 1)) {
        std::size_t end = at + 1;
        while (end < format.size() &&
               std::string_view("0123456789.-+ #l").find(format[end]) != std::string::npos)
            ++end;
        if (end < format.size()) found.emplace_back(format.substr(at, end - at + 1));
        // The search goes on behind the conversion's last character, so the second % of "%%" does
        // not start another conversion.
        at = end;
    }
    return found;
}

/// Undoes C escapes in a string literal's body.
std::string unescaped(std::string_view body) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (body[i] != '\\' || i + 1 == body.size()) {
            out += body[i];
            continue;
        }
        const char next = body[++i];
        // Only \n and \t turn into another character. For the rest the backslash is dropped and
        // the character after it kept, which serves \" and \\.
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

/// Every string literal of a C++ source (adjacent literals joined, as the
/// compiler joins them), outside comments and character literals.
std::vector<std::string> stringLiterals(const std::string& text) {
    // One pass over the text, with i as the reading position. Comments are looked for before
    // quotes, so an apostrophe inside a comment opens nothing, and a character literal is stepped
    // over whole, so '"' does not start a string.
    std::vector<std::string> found;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Expects i on the opening quote and gives the index of the closing one without moving i. A
    // backslash counts for two characters, so \" does not end the literal. Without a closing quote
    // the result is at or just past the end of the text, which also ends the outer loop.
    auto skipQuoted = [&](char quote) {
        std::size_t j = i + 1;
        while (j < n && text[j] != quote) j += text[j] == '\\' ? 2 : 1;
        return j;
    };
    while (i < n) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i);
            if (i == std::string::npos) break;
            i += 2;
        } else if (text[i] == '\'') {
            i = skipQuoted('\'') + 1;
        } else if (text[i] == '"') {
            std::string body;
            while (true) {
                const std::size_t end = skipQuoted('"');
                body += text.substr(i + 1, end - i - 1);
                // Only white space may lie between two literals that are joined: "ab" and "cd" on
                // two lines give abcd. Anything else ends the text here, and i already stands on
                // it.
                std::size_t next = end + 1;
                while (next < n && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
                i = next;
                if (next >= n || text[next] != '"') break;
            }
            found.push_back(unescaped(body));
        } else {
            ++i;
        }
    }
    return found;
}

/// Whether `text` holds a CJK character or CJK punctuation (U+3000–U+9FFF, U+FF00–U+FFEF).
bool holdsChinese(std::string_view text) {
    // Looks at bytes without decoding them. These characters take three bytes in UTF-8: a lead of
    // 0xE3 starts at U+3000, 0xE4 to 0xE9 cover U+4000 to U+9FFF, and 0xEF with a second byte from
    // 0xBC on starts at U+FF00. Bytes inside a character lie between 0x80 and 0xBF, so none is
    // mistaken for a lead.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xE3 || (lead >= 0xE4 && lead <= 0xE9) ||
            (lead == 0xEF && second >= 0xBC && second <= 0xBF))
            return true;
    }
    return false;
}

/// Every string literal of every source file under src/, by file.
std::vector<std::pair<std::string, std::string>> sourceLiterals() {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& entry : fs::recursive_directory_iterator(ORCHARD_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        // The path is taken relative to the source folder because the exemptions name their files
        // that way, as in "board/tap.cpp".
        const std::string file = fs::relative(entry.path(), ORCHARD_SOURCE_DIR).string();
        for (std::string& literal : stringLiterals(readFile(entry.path())))
            all.emplace_back(file, std::move(literal));
    }
    return all;
}

/// Chinese in the code that the player never reads as text: log lines (which
/// stay as they are in every language), a stored value and the line breaker's
/// punctuation table. Each entry names its file.
const std::set<std::pair<std::string, std::string>> kNotForThePlayer = {
    {"board/settle.cpp", "游戏重置"},
    {"board/settle.cpp", "游戏重置没魔法"},
    {"board/settle.cpp", "继续重置"},
    {"board/settle.cpp", "重置完毕"},
    {"board/specials.cpp", "生成十字 %.1f"},
    {"board/tap.cpp", "tempWWW＝ %d"},
    {"board/tap.cpp", "tempHHH＝ %d"},
    {"play/hint.cpp", "运行3"},
    {"play/hint.cpp", "运行4"},
    {"play/hint.cpp", "运行3结束"},
    {"play/hint.cpp", "运行4结束"},
    {"host/host_bridge.cpp", "jni:此函数存在"},
    {"host/host_bridge.cpp", "jni:此函数不存在"},
    {"host/host_bridge.cpp", "jni-java函数执行完毕"},
    // The first run's name: a stored value, the same in both languages.
    {"profile/save_keys.cpp", "小柯"},
    {"profile/saved_profile.h", "小柯"},
};

}  // namespace

TEST(Language, ALocaleOrABrowserTagNamesChineseOnlyWhenItIsChinese) {
    struct Case {
        const char* name;
        std::optional<Language> expected;
    };
    // Only the language part counts, up to the first "_", "-", "@" or ".", and in either case of
    // letters: "ZH-hk" is Chinese, while "zhx" and "zu_ZA" are not, though they begin alike.
    for (const Case& c : {Case{"zh_CN.UTF-8", Language::Chinese}, Case{"zh_TW", Language::Chinese},
                          Case{"zh", Language::Chinese}, Case{"zh-Hans-CN", Language::Chinese},
                          Case{"ZH-hk", Language::Chinese}, Case{"zh@pinyin", Language::Chinese},
                          Case{"en_GB.UTF-8", Language::English}, Case{"C", Language::English},
                          Case{"POSIX", Language::English}, Case{"C.UTF-8", Language::English},
                          Case{"fr-FR", Language::English}, Case{"zu_ZA", Language::English},
                          Case{"zhx", Language::English}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lang::fromLocaleName(c.name), c.expected);
    }
    // Unlike a locale name, a code has to match exactly: "ZH" and "zh_CN" are refused here though
    // fromLocaleName() takes names of that kind.
    EXPECT_EQ(lang::fromCode("zh"), Language::Chinese);
    EXPECT_EQ(lang::fromCode("en"), Language::English);
    for (const char* refused : {"", "ZH", "zh_CN", "de", "english"})
        EXPECT_EQ(lang::fromCode(refused), std::nullopt);
}

TEST(Language, TheSystemsLanguageComesFromLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* name;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    // The same order as in values[] below; the loops pair the two arrays by index.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies the values, since a pointer from getenv() may not survive a later setenv(). A
    // variable that was not set is kept as nullopt, so that it can be unset again at the end.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    // nullptr stands for a variable that is not set. In the last row "C" does count as set, so it
    // decides for English although LANG is Chinese.
    for (const Case& c :
         {Case{"none set", nullptr, nullptr, nullptr, Language::English},
          Case{"LANG Chinese", nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
          Case{"LC_MESSAGES over LANG", nullptr, "en_US.UTF-8", "zh_CN.UTF-8", Language::English},
          Case{"LC_ALL over both", "zh_TW.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Chinese},
          Case{"an empty LC_ALL is not set", "", nullptr, "zh_CN.UTF-8", Language::Chinese},
          Case{"C", "C", nullptr, "zh_CN.UTF-8", Language::English}}) {
        SCOPED_TRACE(c.name);
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr)
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        // A failure here must not leave the test: an ASSERT would return before the loop below has
        // put the environment back.
        EXPECT_EQ(lang::fromSystem(), c.expected);
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[static_cast<std::size_t>(i)])
            ::setenv(names[i], saved[static_cast<std::size_t>(i)]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

TEST(Language, AnAskedLanguageWinsOverThePlayersChoiceWhichWinsOverTheSystems) {
    struct Case {
        const char* name;
        lang::Choice choice;
        Language expected;
    };
    const auto zh = Language::Chinese;
    const auto en = Language::English;
    // Each row fills the choice in the order command line, environment, profile, system. The first
    // one present decides: in the third row the environment's Chinese beats the English of both
    // profile and system.
    for (const Case& c : {Case{"system only", {std::nullopt, std::nullopt, std::nullopt, zh}, zh},
                          Case{"profile over system", {std::nullopt, std::nullopt, en, zh}, en},
                          Case{"environment over profile", {std::nullopt, zh, en, en}, zh},
                          Case{"command line over all", {en, zh, zh, zh}, en}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lang::decide(c.choice), c.expected);
    }
}

TEST(Catalogue, EveryTextHasItsEnglishAndTheSameConversionsInEachLanguage) {
    // With an empty catalogue the loop below would pass without having checked anything.
    ASSERT_FALSE(lang::catalogue().empty());
    std::set<std::string_view> sources;
    for (const lang::CatalogueEntry& entry : lang::catalogue()) {
        SCOPED_TRACE(std::string(entry.source));
        // insert() reports false for a source that is already in the set, which is how a double
        // entry is found.
        EXPECT_TRUE(sources.insert(entry.source).second) << "twice in po/zh.po";
        EXPECT_FALSE(entry.english.empty()) << "no English in po/en.po";
        EXPECT_FALSE(holdsChinese(entry.english)) << entry.english;
        EXPECT_EQ(entry.chinese, entry.source) << "the Chinese is the source as it is";
        // The order counts too, because arguments are passed by position: a translation that
        // swapped %s and %d would read the wrong argument for each.
        EXPECT_EQ(conversions(entry.english), conversions(entry.source)) << entry.english;
    }
}

TEST(Catalogue, LookUpGivesTheLanguagesTextAndAnUnknownTextItself) {
    EXPECT_STREQ(lang::tr("商店", Language::English), "Shop");
    EXPECT_STREQ(lang::tr("商店", Language::Chinese), "商店");
    EXPECT_STREQ(lang::tr("3关通杀", Language::English), "3 Perfect Levels");
    const char* unknown = "没有这句话";
    // Compares two pointers, not two texts: an unknown text has to come back as the very pointer
    // that was passed in.
    EXPECT_EQ(lang::tr(unknown, Language::English), unknown);
    EXPECT_STREQ(lang::tr(nullptr, Language::English), "");
    // trf() is given no language and uses the current one, so each call needs setCurrent() before
    // it. Chinese stays set when the test ends.
    lang::setCurrent(Language::English);
    EXPECT_EQ(lang::trf("需要金币%d", 250), "Costs 250 gold");
    lang::setCurrent(Language::Chinese);
    EXPECT_EQ(lang::trf("需要金币%d", 250), "需要金币250");
}

TEST(Catalogue, ItHoldsEveryChineseTextOfTheCodeAndNothingTheCodeDoesNotUse) {
    std::set<std::string> catalogued;
    for (const lang::CatalogueEntry& entry : lang::catalogue()) catalogued.emplace(entry.source);
    std::set<std::string> used;
    std::set<std::pair<std::string, std::string>> exemptSeen;
    for (const auto& [file, literal] : sourceLiterals()) {
        // Noted before any of the filters below, so a catalogue entry also counts as used when its
        // literal holds no Chinese, is exempt or stands in the skipped file.
        used.insert(literal);
        if (!holdsChinese(literal)) continue;
        if (file == "engine/backends/sdl/text_layout.cpp") continue;  // punctuation the line breaker knows
        // An exemption holds for one file only; the same text elsewhere still needs its catalogue
        // entry. Each one met is noted, so that the last loop can find those that no longer apply.
        if (kNotForThePlayer.count({file, literal}) != 0) {
            exemptSeen.insert({file, literal});
            continue;
        }
        EXPECT_TRUE(catalogued.count(literal) != 0) << file << ": \"" << literal << "\" is not in po/zh.po";
    }
    for (const std::string& source : catalogued)
        EXPECT_TRUE(used.count(source) != 0) << "po/zh.po holds \"" << source << "\", which no code names";
    // The exemptions are kept as short as the code: one no longer there goes too.
    for (const auto& exempt : kNotForThePlayer)
        EXPECT_TRUE(exemptSeen.count(exempt) != 0) << exempt.first << ": \"" << exempt.second << "\" is gone";
}

TEST(Catalogue, TheBuildStepReadsContinuedStringsEscapesAndListCharacters) {
    // The process id keeps runs at the same time apart, and the removal clears what an earlier run
    // with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("orchard-po-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // command reads it. Semicolons and square brackets are in the texts because CMake gives them a
    // meaning in lists, where they could split or merge messages.
    std::ofstream(dir / "zh.po") << "# header\n"
                                    "msgid \"\"\nmsgstr \"\"\n\"Language: zh\\n\"\n\n"
                                    "#: a.cpp\nmsgid \"甲;乙\"\nmsgstr \"甲;乙\"\n\n"
                                    "msgid \"\"\n\"长\"\n\"句\"\nmsgstr \"长句\"\n\n"
                                    "msgid \"[括号]\"\nmsgstr \"[括号]\"\n\n"
                                    "msgid \"没有英文\"\nmsgstr \"没有英文\"\n";
    // The last message of zh.po is missing here. It must come out with an empty English text and
    // not stop the step.
    std::ofstream(dir / "en.po") << "msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\n"
                                    "msgid \"甲;乙\"\nmsgstr \"A; \\\"B\\\"\"\n\n"
                                    "msgid \"长句\"\nmsgstr \"\"\n\"a long \"\n\"sentence\"\n\n"
                                    "msgid \"[括号]\"\nmsgstr \"[brackets] \\\\ too\"\n";
    // The definitions come before -P because CMake passes a script only those given ahead of it.
    const std::string command = std::string("'") + ORCHARD_CMAKE_COMMAND + "' -DSOURCE='" +
                                (dir / "zh.po").string() + "' -DTRANSLATIONS='" + (dir / "en.po").string() +
                                "' -DOUTPUT='" + (dir / "out.inc").string() + "' -P '" + ORCHARD_SOURCE_DIR +
                                "/../cmake/po_compile.cmake'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string table = readFile(dir / "out.inc");
    // The rows are C++ source, each with the text, its Chinese and its English, so quotes and
    // backslashes must still be escaped in them.
    for (const char* line :
         {"{\"甲;乙\", \"甲;乙\", \"A; \\\"B\\\"\"},", "{\"长句\", \"长句\", \"a long sentence\"},",
          "{\"[括号]\", \"[括号]\", \"[brackets] \\\\ too\"},", "{\"没有英文\", \"没有英文\", \"\"},"}) {
        EXPECT_NE(table.find(line), std::string::npos) << line << "\nin:\n" << table;
    }
    EXPECT_EQ(table.find("Language"), std::string::npos) << "the header is no message";

    // A line the step does not understand stops the build, naming the line.
    std::ofstream(dir / "bad.po") << "msgid \"一\"\nmsgstr \"一\"\nmsgctxt \"x\"\n";
    // The failure is wanted here, so what the command prints is thrown away and only its exit
    // status counts.
    const std::string bad = std::string("'") + ORCHARD_CMAKE_COMMAND + "' -DSOURCE='" +
                            (dir / "bad.po").string() + "' -DTRANSLATIONS='" + (dir / "en.po").string() +
                            "' -DOUTPUT='" + (dir / "bad.inc").string() + "' -P '" + ORCHARD_SOURCE_DIR +
                            "/../cmake/po_compile.cmake' >/dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
    // A refused catalogue must leave no table behind, as a later build could take it for a
    // finished one.
    EXPECT_FALSE(fs::exists(dir / "bad.inc"));
    fs::remove_all(dir);
}

TEST(Catalogue, ASecondCopysMessageIsInTheLanguageAskedFor) {
    const fs::path folder = "/home/player/.local/share/orchard";
    EXPECT_EQ(app::alreadyRunningNotice(folder, Language::English), app::alreadyRunningMessage(folder));
    EXPECT_EQ(
        app::alreadyRunningNotice(folder, Language::Chinese),
        "果园已在使用这个存档（" + folder.string() + "）：请先关闭那个窗口，或用另一个 --save-dir 启动");
}

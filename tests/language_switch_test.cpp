// The settings screen's language row: it switches every text and caption at
// once, and the profile keeps the choice over the system's language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/menu.h"
#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"
#include "lang/language.h"
#include "screens/zq_set.h"
#include "screens_fixture.h"

namespace {

/// The folder of the picture a button of the settings screen shows ("zh", "en", or the set's name).
std::string pictureFolderOf(eng::Node* screen, int tag) {
    // dynamic_cast gives nullptr for a missing child as well as for one of another type. Each such
    // case returns a few words instead of a folder, so a failed comparison tells how far the
    // search came.
    auto* menu = dynamic_cast<eng::Menu*>(screen->getChildByTag(tag));
    if (menu == nullptr || menu->item() == nullptr) return "no button";
    const auto* sprite = dynamic_cast<eng::Sprite*>(menu->item()->normalImage());
    if (sprite == nullptr || sprite->displayFrame() == nullptr) return "no picture";
    // Takes the name of the folder that directly holds the picture: a path ending in
    // "en/button.png" gives "en".
    return std::filesystem::path(sprite->displayFrame()->texture->path()).parent_path().filename().string();
}

/// Sets LC_ALL (and no ORCHARD_LANG) for one scope and puts back what was there.
class SystemLocale {
  public:
    // Both values are copied before either variable changes, as pointers from getenv() may not
    // survive setenv().
    explicit SystemLocale(const char* locale) {
        if (const char* was = std::getenv("LC_ALL")) saved_ = was;
        if (const char* was = std::getenv("ORCHARD_LANG")) savedAsked_ = was;
        ::setenv("LC_ALL", locale, 1);
        ::unsetenv("ORCHARD_LANG");
    }
    ~SystemLocale() {
        restore("LC_ALL", saved_);
        restore("ORCHARD_LANG", savedAsked_);
    }
    // A copy would put the old values back a second time, possibly over newer ones.
    SystemLocale(const SystemLocale&) = delete;
    SystemLocale& operator=(const SystemLocale&) = delete;

  private:
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> saved_, savedAsked_;
};

}  // namespace

class LanguageRow : public ScreenTest {
  protected:
    eng::SettingsStore& store() { return eng::SettingsStore::shared(); }
};

TEST_F(LanguageRow, TheButtonSwitchesTheLanguageAtOnceAndTheProfileKeepsIt) {
    // The guard lasts until the test ends, so the restart below also meets a Chinese system, and
    // English can then come only from the profile.
    const SystemLocale chineseSystem("zh_CN.UTF-8");
    open(ScreenId::Settings);
    ASSERT_NE(session().screenAs<ZQ_Set>(), nullptr);
    EXPECT_EQ(lang::current(), lang::Language::Chinese);
    EXPECT_EQ(pictureFolderOf(session().screen(), ZQ_Set::kLanguageTag), "zh");
    EXPECT_EQ(store().getString("lang", "unset"), "") << "no choice made yet";

    ASSERT_TRUE(tap(ZQ_Set::kLanguageTag));
    session().advanceFrames(1);
    // The screen is asked for again after the frame: the tap has it drawn anew, so a pointer from
    // before could be out of date.
    ASSERT_NE(session().screenAs<ZQ_Set>(), nullptr) << "the same screen, drawn again";
    EXPECT_EQ(lang::current(), lang::Language::English);
    EXPECT_EQ(store().getString("lang"), "en");
    // Two buttons besides the tapped one show that the whole screen has changed its pictures.
    for (int tag : {ZQ_Set::kLanguageTag, ZQ_Set::kMusicOnTag, ZQ_Set::kBackTag}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(pictureFolderOf(session().screen(), tag), "en");
    }

    // The next start follows the player's choice, not the Chinese system.
    harness::SessionOptions asAPlayerStarts;
    // With no language asked for, the start has only the profile and the system to go by, and here
    // they disagree.
    asAPlayerStarts.language = std::nullopt;
    restart(asAPlayerStarts);
    EXPECT_EQ(lang::current(), lang::Language::English);
    open(ScreenId::Settings);
    EXPECT_EQ(pictureFolderOf(session().screen(), ZQ_Set::kLanguageTag), "en");

    // The same button leads back again, and going back stores "zh" as a choice of its own.
    ASSERT_TRUE(tap(ZQ_Set::kLanguageTag));
    session().advanceFrames(1);
    EXPECT_EQ(lang::current(), lang::Language::Chinese);
    EXPECT_EQ(store().getString("lang"), "zh");
    EXPECT_EQ(pictureFolderOf(session().screen(), ZQ_Set::kLanguageTag), "zh");
    // The switches work on in the new language.
    ASSERT_TRUE(tap(ZQ_Set::kMusicOnTag));
    // The fallback is true, so false must come from a stored value: the tap has turned the music
    // off.
    EXPECT_FALSE(store().getBool("music", true));
}

TEST_F(LanguageRow, WithoutAChoiceTheSystemsLanguageIsSpoken) {
    struct Case {
        const char* locale;
        lang::Language expected;
    };
    for (const Case& c : {Case{"zh_TW.UTF-8", lang::Language::Chinese},
                          Case{"de_DE.UTF-8", lang::Language::English}, Case{"C", lang::Language::English}}) {
        SCOPED_TRACE(c.locale);
        // Made inside the loop, so each row's locale is undone before the next one is set.
        const SystemLocale system(c.locale);
        harness::SessionOptions asAPlayerStarts;
        asAPlayerStarts.language = std::nullopt;
        // Each locale gets a save folder of its own, so no row starts from a profile that another
        // row has used.
        asAPlayerStarts.saveDir = saveFolder() / c.locale;
        restart(asAPlayerStarts);
        EXPECT_EQ(lang::current(), c.expected);
        open(ScreenId::Settings);
        EXPECT_EQ(pictureFolderOf(session().screen(), ZQ_Set::kLanguageTag), lang::code(c.expected));
    }
}

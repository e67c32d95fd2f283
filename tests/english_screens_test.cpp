// The game in English: every screen the screenshots name draws its texts in
// English, with no Chinese left in them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "lang/language.h"
#include "screens/name_display.h"
#include "support/game_test.h"

namespace {

// Builds screens by name in an English session, lets them settle, then walks the running scene's
// visible nodes and fails on label text holding Chinese characters. A separate test checks how
// stored player names are shown in either language.
bool holdsChinese(std::string_view text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // Tests UTF-8 lead bytes: E3 to E9 cover U+3000 to U+9FFF, and EF with BC to BF the
        // full-width forms from U+FF00. "小" is E5 B0 8F, so its first byte matches; continuation
        // bytes stay below C0 and cannot.
        if (lead == 0xE3 || (lead >= 0xE4 && lead <= 0xE9) ||
            (lead == 0xEF && second >= 0xBC && second <= 0xBF))
            return true;
    }
    return false;
}

void collectTexts(const eng::Node& node, std::vector<std::string>& out) {
    // A hidden node ends the walk for its whole subtree, so visible children under it are skipped
    // too.
    if (!node.isVisible()) return;
    if (const auto* label = dynamic_cast<const eng::TextLabel*>(&node)) out.push_back(label->string());
    for (const auto& child : node.children()) collectTexts(*child, out);
}

}  // namespace

class EnglishScreens : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        harness::SessionOptions english;
        english.language = lang::Language::English;
        restart(english);
    }
};

TEST_F(EnglishScreens, EveryScreenDrawsItsTextsInEnglish) {
    for (const std::string& name : app::screenNames()) {
        SCOPED_TRACE(name);
        for (int level : {1, 4, 12}) {
            auto scene = app::sceneByName(name, level);
            // A null scene ends the whole test, leaving later names unchecked.
            ASSERT_NE(scene, nullptr);
            eng::Director::get().replaceScene(std::move(scene));
            session().advanceSeconds(app::settleSecondsOf(name) + 0.1);
            std::vector<std::string> texts;
            collectTexts(*eng::Director::get().runningScene(), texts);
            for (const std::string& text : texts) {
                EXPECT_FALSE(holdsChinese(text)) << "level " << level << ": " << text;
            }
        }
    }
}

TEST(FirstRunName, TheStorysHeroIsNamedInTheGamesLanguageAndAPlayersOwnNameAsTyped) {
    struct Case {
        const char* stored;
        lang::Language language;
        const char* shown;
    };
    // Only the exact stored "小柯" turns into "Ke" in English; with a trailing space it counts as
    // the player's own.
    for (const Case& c :
         {Case{"小柯", lang::Language::English, "Ke"}, Case{"小柯", lang::Language::Chinese, "小柯"},
          Case{"阿明", lang::Language::English, "阿明"}, Case{"Ke", lang::Language::Chinese, "Ke"},
          Case{"小柯 ", lang::Language::English, "小柯 "}}) {
        SCOPED_TRACE(c.stored);
        lang::setCurrent(c.language);
        EXPECT_EQ(screens::nameToShow(c.stored), c.shown);
    }
    // The language outlives this test, so it is set to Chinese for whatever runs next.
    lang::setCurrent(lang::Language::Chinese);
}

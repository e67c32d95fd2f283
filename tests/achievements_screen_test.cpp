// The achievements screen: the count header, each entry's texts, colours and
// medal by its flag, where the entries sit on the four pages, and Back.

#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/scroll_view.h"
#include "engine/core/settings_store.h"
#include "profile/achievement_list.h"
#include "screens/zq_achievement.h"
#include "screens/zq_menu.h"
#include "screens_fixture.h"
#include "shell/scaling.h"

// Reads the screen as it is drawn: header numbers by tag, texts by their string, medals by their
// position. The helpers use screen() without testing it, so openWith has to succeed first.
class AchievementsScreenTest : public ScreenTest {
  protected:
    /// Saves the flags of `unlocked`, then opens the screen from a new title
    /// menu, which reloads the store.
    void openWith(const std::vector<int>& unlocked) {
        // Flags are only ever set here, so a test that tries several sets of flags needs an empty
        // save folder for each.
        for (int k : unlocked) session().store().setInt("cj_open" + std::to_string(k), 1);
        open(ScreenId::Menu);
        ASSERT_TRUE(tap(ZQ_Menu::kAchievementsTag));
        session().finishTransition();
        // A failed ASSERT returns from openWith only; the calling test carries on after it.
        ASSERT_NE(screen(), nullptr);
    }
    ZQ_Achievement* screen() { return session().screenAs<ZQ_Achievement>(); }
    eng::Node* container() { return screen()->cjScroll->container(); }

    /// The texts of the header's two numbers.
    std::vector<std::string> header() {
        std::vector<std::string> texts;
        // Both numbers carry kCountTag, so the children are walked rather than looked up by tag.
        // The order of the children gives the unlocked count first and the total second.
        for (const auto& child : screen()->children())
            if (auto* label = dynamic_cast<eng::NumberLabel*>(child.get());
                label && label->tag() == ZQ_Achievement::kCountTag)
                texts.push_back(label->string());
        return texts;
    }
    eng::TextLabel* label(std::string_view text) {
        // The first match wins, so an entry is found reliably only while its text differs from the
        // other labels' texts.
        for (const auto& child : container()->children())
            if (auto* label = dynamic_cast<eng::TextLabel*>(child.get()); label && label->string() == text)
                return label;
        return nullptr;
    }
    /// The medal picture shown at entry k's medal place.
    std::string medal(int k) {
        // Six entries fill a page 320 design units wide, in rows 53 apart. Entry 17 is on page 17
        // / 6 = 2 in row 17 % 6 = 5, so its medal is at x = 640 + 62 = 702 and y = 371 - 265 =
        // 106. The position is compared exactly, so moving the medals on the screen means changing
        // this formula too.
        const eng::Vec2 at = designPoint(320.0f * static_cast<float>(k / 6) + 62, 371.0f - 53.0f * (k % 6));
        for (const auto& child : container()->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
                sprite && sprite->position() == at && sprite->displayFrame() != nullptr)
                return sprite->displayFrame()->name;
        // An empty name equals neither medal picture, so a missing medal fails the comparison in
        // the test.
        return "";
    }
};

TEST_F(AchievementsScreenTest, EachEntryShowsItsStateByItsFlag) {
    struct Case {
        const char* name;
        std::vector<int> unlocked;
        const char* count;
    };
    std::vector<int> all;
    for (int k = 0; k < achievements::kCount; ++k) all.push_back(k);
    // The middle case takes entries at page edges: 0 and 5 are the first and last rows of page 0,
    // 6 starts page 1, 17 ends page 2 and 23 is the last of all.
    for (const Case& c :
         {Case{"none", {}, "0"}, Case{"some", {0, 5, 6, 17, 23}, "5"}, Case{"all", all, "24"}}) {
        SCOPED_TRACE(c.name);
        harness::SessionOptions fresh;
        // A folder per case keeps the flags saved by one case out of the next.
        fresh.saveDir = saveFolder() / c.name;
        restart(fresh);
        openWith(c.unlocked);
        EXPECT_EQ(header(), (std::vector<std::string>{c.count, "24"}));
        for (int k = 0; k < achievements::kCount; ++k) {
            SCOPED_TRACE(k);
            const bool lit = std::find(c.unlocked.begin(), c.unlocked.end(), k) != c.unlocked.end();
            const auto i = static_cast<std::size_t>(k);
            const eng::Color3 colour = lit ? ZQ_Achievement::kUnlockedText : ZQ_Achievement::kLockedText;
            for (std::string_view text : {data::cjNames[i], data::cjConditions[i]}) {
                eng::TextLabel* shown = label(text);
                // Stops the test before the null label would be used on the next line.
                ASSERT_NE(shown, nullptr) << text;
                EXPECT_EQ(shown->color(), colour);
            }
            EXPECT_EQ(medal(k), lit ? "cj1.png" : "cj0.png");
        }
    }
}

TEST_F(AchievementsScreenTest, SixEntriesAPageFromTheTopRowDown) {
    openWith({});
    const float w = screen()->contentSize().width;
    struct Case {
        int k;
        int page;
        int row;
    };
    // The entry number is 6 * page + row, so 23 is page 3, row 5. The cases cover each page's
    // first row, and the last row of pages 0, 1 and 3.
    for (const Case c : {Case{0, 0, 0}, Case{5, 0, 5}, Case{6, 1, 0}, Case{11, 1, 5}, Case{12, 2, 0},
                         Case{18, 3, 0}, Case{23, 3, 5}}) {
        SCOPED_TRACE(c.k);
        const auto i = static_cast<std::size_t>(c.k);
        eng::TextLabel* name = label(data::cjNames[i]);
        eng::TextLabel* condition = label(data::cjConditions[i]);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(condition, nullptr);
        // Page p spans [p·W, (p+1)·W) of the container; the name sits above its condition.
        EXPECT_FLOAT_EQ(name->position().x, (static_cast<float>(c.page) + 0.5f) * w);
        // Entry 11, on page 1 in row 5, has its name at x = 320 + 160 = 480 and y = 380 - 265 =
        // 115, with its condition 18 lower at 97.
        EXPECT_EQ(name->position(),
                  designPoint(320.0f * static_cast<float>(c.page) + 160, 380.0f - 53.0f * c.row));
        EXPECT_EQ(condition->position(),
                  designPoint(320.0f * static_cast<float>(c.page) + 160, 362.0f - 53.0f * c.row));
    }
}

TEST_F(AchievementsScreenTest, BackReturnsToTheTitleMenu) {
    openWith({});
    ASSERT_TRUE(tap(ZQ_Achievement::kBackTag));
    EXPECT_EQ(played("sound/click2.wav"), 1);
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Menu>(), nullptr);
    // At least one, since other screens left during the test may write the same line as this one.
    EXPECT_GE(logCount("exit"), 1);
}

// The hub's daily gift: once a calendar day, three times in a profile's life,
// 100 gold each, saved so that no crash hands one out twice or loses one.

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/settings_store.h"
#include "profile/zq_app.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_set.h"
#include "screens_fixture.h"
#include "ui/widgets.h"
#include "write_kill_sweep.h"

namespace {

/// Noon UTC of a date: the same calendar day in every time zone a test runs in.
std::time_t noonOn(int year, int month, int day) {
    // The fields count years from 1900 and months from 0, so 14 March 2027 is stored as 127, 2,
    // 14. timegm reads them as UTC, where mktime would use the local zone.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return ::timegm(&t);
}

/// The texts of every text label under `node`.
std::vector<std::string> textsUnder(const eng::Node* node) {
    // Looks at the direct children only and keeps their order, so the expected lists must name the
    // texts in the order the labels were added. `node` must not be null.
    std::vector<std::string> texts;
    for (const auto& child : node->children())
        if (auto* label = dynamic_cast<const eng::TextLabel*>(child.get())) texts.push_back(label->string());
    return texts;
}

// The popup names the 100 gold and, while gifts remain, promises another for tomorrow. The third
// gift is the last, so its popup leaves the promise out.
const std::vector<std::string> kFirstGiftTexts = {"获得100金币", "明天游戏还有礼包相送"};
const std::vector<std::string> kLastGiftTexts = {"获得100金币"};

}  // namespace

class DailyGiftTest : public ScreenTest {
  protected:
    // The time zone is set before the base fixture does its work, so nothing started there can
    // still use the machine's own zone. tzset makes the C library read the changed variable.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ScreenTest::SetUp();
    }

    /// Starts the game on `date` and opens the hub from the title menu.
    void openHubOn(std::time_t date) {
        // Only the date is set. Tests call this repeatedly and rely on the profile living through
        // the restart: gold and gift count carry on from the visit before.
        harness::SessionOptions options;
        options.date = date;
        restart(options);
        ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
        // The hub becomes the current screen only once the change of scene has run to its end.
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Main>(), nullptr);
    }
    // Looks the screen up on each call, so no reference outlives a restart. Call it only while the
    // hub is showing, since the pointer is null on any other screen.
    ZQ_Main& hub() { return *session().screenAs<ZQ_Main>(); }
    // A button that was never added and one that is hidden both count as not offered.
    bool giftShows() {
        eng::Node* gift = hub().getChildByTag(ZQ_Main::kGiftTag);
        return gift != nullptr && gift->isVisible();
    }
    eng::Node* popup() { return hub().getChildByTag(widgets::kPopupFrameTag); }
    // A missing label gives an empty text, which matches no amount, so the comparison fails
    // instead of the test crashing.
    std::string goldShown() {
        auto* gold = dynamic_cast<eng::NumberLabel*>(hub().getChildByTag(ZQ_Main::kGoldTag));
        return gold != nullptr ? gold->string() : "";
    }
    // Reads the store and not the profile in memory, so a value that was changed but not saved is
    // noticed.
    int saved(const char* key) { return session().store().getInt(key); }
};

TEST_F(DailyGiftTest, TheFirstVisitHandsOutAGiftOf100Gold) {
    openHubOn(noonOn(2027, 3, 14));
    ASSERT_TRUE(giftShows());
    EXPECT_EQ(logCount("month = 3"), 1);
    EXPECT_EQ(logCount("day = 14"), 1);
    EXPECT_EQ(logCount("add_li_bao"), 1);
    EXPECT_EQ(goldShown(), "0");

    ASSERT_TRUE(tap(ZQ_Main::kGiftTag));
    EXPECT_TRUE(hub().isTsOpen);
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_TRUE(hub().getChildByTag(widgets::kDimLayerTag)->isVisible());
    EXPECT_EQ(textsUnder(popup()), kFirstGiftTexts);
    EXPECT_FALSE(giftShows());
    EXPECT_EQ(goldShown(), "100");
    EXPECT_EQ(session().hostCallCount("playEffect"), 1) << "only the title menu's start clicked";
    EXPECT_EQ(session().profile().g_n(), 100);
    EXPECT_EQ(saved("g_n"), 100);
    EXPECT_EQ(saved("gift_num"), 1);
    EXPECT_EQ(saved("gift_month"), 3);
    EXPECT_EQ(saved("gift_day"), 14);

    ASSERT_TRUE(tap(ZQ_Main::kConfirmTag, popup()));
    EXPECT_FALSE(hub().isTsOpen);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_FALSE(hub().getChildByTag(widgets::kDimLayerTag)->isVisible());
    EXPECT_FALSE(giftShows()) << "the gift stays taken";
}

TEST_F(DailyGiftTest, AGiftADayThreeInAll) {
    struct Visit {
        std::time_t date;
        bool offered;
        std::vector<std::string> texts;  // when offered
    };
    const std::vector<Visit> visits = {
        {noonOn(2027, 3, 14), true, kFirstGiftTexts},
        {noonOn(2027, 3, 14) + 3 * 3600, false, {}},  // later the same day
        {noonOn(2027, 3, 15), true, kFirstGiftTexts},
        {noonOn(2028, 3, 15), false, {}},             // the same month and day a year on
        {noonOn(2028, 4, 15), true, kLastGiftTexts},  // the same day a month on
        {noonOn(2028, 4, 16), false, {}},             // three gifts were all
        {noonOn(2030, 12, 25), false, {}},
    };
    int gold = 0;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.date);
        openHubOn(v.date);
        ASSERT_EQ(giftShows(), v.offered);
        if (!v.offered) continue;
        ASSERT_TRUE(tap(ZQ_Main::kGiftTag));
        gold += 100;
        EXPECT_EQ(textsUnder(popup()), v.texts);
        EXPECT_EQ(goldShown(), std::to_string(gold));
        EXPECT_EQ(saved("g_n"), gold);
    }
    EXPECT_EQ(saved("gift_num"), 3);
    EXPECT_EQ(saved("gift_month"), 4);
    EXPECT_EQ(saved("gift_day"), 15);
}

TEST_F(DailyGiftTest, TheGiftButtonIsDeadWhileItsPopupShowsAndOthersWork) {
    openHubOn(noonOn(2027, 6, 1));
    // The place is noted before the tap, because the button is hidden afterwards. The two touches
    // below go to that point on the screen, as a player's finger would.
    const eng::Vec2 giftAt = hub().getChildByTag(ZQ_Main::kGiftTag)->convertToWorldSpace({0, 0});
    ASSERT_TRUE(tap(ZQ_Main::kGiftTag));
    session().touch(giftAt);
    session().touch(giftAt);
    // A second or third gift would show as 200 or 300 here.
    EXPECT_EQ(goldShown(), "100");
    EXPECT_EQ(saved("gift_num"), 1);
    EXPECT_TRUE(hub().isTsOpen);

    ASSERT_TRUE(tap(ZQ_Main::kSettingsTag));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Set>(), nullptr) << "settings opens while the popup shows";
}

// The store is killed at every write of taking the gift in turn; each time
// the next start finds the gift either taken with all four keys or not at all.
TEST(DailyGiftCrashTest, AGameKilledWhileTakingTheGiftKeepsItWholeOrNotAtAll) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // mkdtemp creates the folder and writes its final name over the six X's, so `folder` may only
    // be copied from `pattern` after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "orchard-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::time_t date = noonOn(2027, 8, 9);

    crashing_vfs::killAtEachWrite(
        "the take",
        [&] {
            // Every round starts from a new profile, so what an earlier killed round left behind
            // cannot be taken for the result of this one.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            // A first start, so the take below is the only thing left to write.
            harness::SessionOptions first;
            first.saveDir = folder;
            first.date = date;
            harness::HeadlessSession session(first);
            ASSERT_TRUE(session.booted());
        },
        [&](long write) {
            harness::SessionOptions options;
            options.saveDir = folder;
            options.date = date;
            harness::HeadlessSession session(options);
            changeScene(ScreenId::Hub);
            session.finishTransition();
            // Armed only now, so that writes made while starting and opening the hub do not count:
            // 0 ends the process at the first write of the take, 2 at the third.
            crashing_vfs::arm(write);
            // Leaves with _exit on both paths, which skips destructors, so no write made while
            // closing the session can be added to the take. Code 3 tells a button that could not
            // be pressed from a finished take.
            if (!session.pressButton(ZQ_Main::kGiftTag)) ::_exit(3);
            ::_exit(0);
        },
        [&](bool completed) {
            // Reads the file through the store alone, without starting the game. When SQLite opens
            // it, a transaction that was cut short is undone.
            eng::SettingsStore store;
            ASSERT_TRUE(store.open(folder / "profile.sqlite"));
            const std::vector<int> keys = {store.getInt("g_n"), store.getInt("gift_num"),
                                           store.getInt("gift_month"), store.getInt("gift_day")};
            store.close();
            if (completed) {
                EXPECT_EQ(keys, (std::vector<int>{100, 1, 8, 9}));
            } else {
                // Both outcomes are allowed because the kill may fall before or after the point
                // where the change becomes final. A mixture is not: 100, 0, 0, 0 would pay the
                // same gift again, and 0, 1, 8, 9 would use one up without paying.
                EXPECT_TRUE(keys == (std::vector<int>{0, 0, 0, 0}) ||
                            keys == (std::vector<int>{100, 1, 8, 9}))
                    << keys[0] << " " << keys[1] << " " << keys[2] << " " << keys[3];
            }
        });
    std::filesystem::remove_all(folder);
}

// The shop: purchases through the host's store credited once per report,
// the conversion of medals, the offer page, the foreground's offer gold and
// the ways back.

#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/settings_store.h"
#include "harness/fake_host.h"
#include "profile/zq_app.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens_fixture.h"
#include "shell/shop_state.h"
#include "ui/widgets.h"

// Checks the shop against a fake host: a test saves a balance, walks from the title menu to the
// shop, presses products or popup buttons, and lets the game step on so that the shop can pick up
// what the host reports. Results are read from the store and at times from the live profile too,
// so a credit held in memory alone would be noticed. The balance must be saved before the shop is
// opened, since the title menu on the way there reloads the saved values. An open popup holds back
// the products and the Back button.
class ShopTest : public ScreenTest {
  protected:
    /// Title menu (which reloads the store), hub, then the hub's shop button.
    void openShop() {
        changeScene(ScreenId::Menu);
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Main::kShopTag));
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Shop>(), nullptr);
    }
    // Dereferenced unchecked, so it may be called only while the shop is the running screen.
    ZQ_Shop& shop() { return *session().screenAs<ZQ_Shop>(); }
    eng::Node* popup() { return shop().getChildByTag(widgets::kPopupFrameTag); }
    bool popupShows(const std::string& picture) {
        // The popup is looked at only once isTsOpen is true; it must then be visible and show the
        // picture exactly once.
        return shop().isTsOpen && popup()->isVisible() && picturesShowing(popup(), picture) == 1;
    }
    /// The medal count and the gold it gives, as the conversion popup shows them.
    /// (The count shares its tag with the popup's buttons.)
    std::pair<std::string, std::string> conversion() {
        auto text = [this](int tag) -> std::string {
            for (const auto& child : popup()->children())
                if (auto* label = dynamic_cast<eng::TextLabel*>(child.get()); label && label->tag() == tag)
                    return label->string();
            return "(none)";
        };
        return {text(ZQ_Shop::kCountTag), text(ZQ_Shop::kGoldTag)};
    }
    void saveMedalsAndGold(int medals, int gold) {
        session().store().setInt("j_n", medals);
        session().store().setInt("g_n", gold);
    }
    int saved(const char* key) { return session().store().getInt(key); }
    /// Touches the upper or the lower product (they share their look and tag).
    void tapProduct(bool upper) {
        int seen = 0;
        for (const auto& child : shop().children()) {
            auto* menu = dynamic_cast<eng::Menu*>(child.get());
            if (menu == nullptr ||
                frameOf(dynamic_cast<eng::Sprite*>(menu->item()->normalImage())) != "shop_cz.png")
                continue;
            // The products are told apart by their order among the children: for the lower one the
            // first match counts as 0 and is passed over, the second as 1 and is touched.
            if (seen++ != (upper ? 0 : 1)) continue;
            const eng::Size size = menu->item()->contentSize();
            session().touch(menu->item()->convertToWorldSpace({size.width / 2, size.height / 2}));
            return;
        }
        ADD_FAILURE() << "no product button";
    }
};

TEST_F(ShopTest, ItShowsItsButtonsAndTellsTheForegroundHookItIsThere) {
    // isShow() is static and asked before this test opens a shop; it must be true during the visit
    // and false again after Back.
    EXPECT_FALSE(ZQ_Shop::isShow());
    openShop();
    EXPECT_TRUE(ZQ_Shop::isShow());
    EXPECT_EQ(buttonLooks(&shop()), (std::vector<std::string>{"shop_cz.png", "shop_cz.png", "shop_dh.png",
                                                              "btn_back.png", "huoqu_n.png"}));
    EXPECT_EQ(numbersOf(&shop()).size(), 0u) << "no balance is shown";
    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);
    EXPECT_FALSE(ZQ_Shop::isShow());
}

TEST_F(ShopTest, ProductsStartTheirPurchaseAndAReportIsCreditedOnce) {
    struct Case {
        const char* name;
        bool upper;
        int product, gold, medals;
    };
    for (const Case& c : {Case{"upper", true, 1, 2000, 0}, Case{"lower", false, 4, 0, 20}}) {
        SCOPED_TRACE(c.name);
        // Balances other than 0 show that a credit adds to what is there: 50 + 2000 = 2050 gold
        // for the upper product, 3 + 20 = 23 medals for the lower.
        saveMedalsAndGold(3, 50);
        openShop();
        const int clicks = played("sound/click.wav");
        tapProduct(c.upper);
        EXPECT_EQ(played("sound/click.wav"), clicks + 1);
        EXPECT_EQ(intArgsOf("buyX").back(), c.product);
        session().advanceSteps(10);
        EXPECT_EQ(saved("g_n"), 50) << "nothing before the host reports the purchase paid";

        const int resets = session().hostCallCount("setBuyOk");
        session().fakeHost()->buyOk = true;
        // Many steps, so that a repeat would show: if the shop did not take the report back with
        // setBuyOk, later steps would credit it again.
        session().advanceSteps(60);
        EXPECT_EQ(saved("g_n"), 50 + c.gold);
        EXPECT_EQ(saved("j_n"), 3 + c.medals);
        EXPECT_EQ(session().profile().g_n(), 50 + c.gold);
        EXPECT_EQ(session().hostCallCount("setBuyOk"), resets + 1);
        EXPECT_FALSE(shop().isTsOpen) << "a credit shows nothing";
    }
}

TEST_F(ShopTest, AReportWithoutAPurchaseThisVisitCreditsTheFirstProduct) {
    saveMedalsAndGold(0, 0);
    openShop();
    session().fakeHost()->buyOk = true;
    session().advanceSteps(3);
    // With no product chosen the shop falls back to product 0, which is worth 1000 gold.
    EXPECT_EQ(saved("g_n"), 1000);
    EXPECT_EQ(saved("j_n"), 0);
}

TEST_F(ShopTest, APurchasePaidAfterThePlayerLeftIsCreditedAsWhatWasBought) {
    saveMedalsAndGold(0, 0);
    openShop();
    tapProduct(false);  // 20 medals
    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    session().fakeHost()->buyOk = true;  // the store answers late
    session().advanceSteps(20);
    EXPECT_EQ(saved("j_n"), 0) << "nobody polls while the shop is closed";

    ASSERT_TRUE(tap(ZQ_Main::kShopTag));
    session().finishTransition();
    // The new visit polls again and finds the late report. It must credit the 20 medals remembered
    // from the earlier visit, not the 1000 gold of a visit without a purchase.
    session().advanceSteps(5);
    EXPECT_EQ(saved("j_n"), 20);
    EXPECT_EQ(saved("g_n"), 0) << "not product 0 of this visit";

    // Once credited it is forgotten: a later stray report is product 0 again.
    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    ASSERT_TRUE(tap(ZQ_Main::kShopTag));
    session().finishTransition();
    session().fakeHost()->buyOk = true;
    session().advanceSteps(5);
    EXPECT_EQ(saved("j_n"), 20);
    EXPECT_EQ(saved("g_n"), 1000);
}

TEST_F(ShopTest, WithNoMedalsTheConversionOffersOneAndRefusesIt) {
    saveMedalsAndGold(0, 70);
    openShop();
    ASSERT_TRUE(tapShowing(&shop(), "shop_dh.png"));
    ASSERT_TRUE(popupShows("ts_dhjb.png"));
    EXPECT_EQ(textsOf(popup()),
              (std::vector<std::string>{"共有0枚奖牌", "是否使用", "1", "个奖牌", "兑换", "100", "个金币"}));
    EXPECT_EQ(conversion(), (std::pair<std::string, std::string>{"1", "100"}));
    // The count starts at 1 even with 0 medals and cannot rise above that; the refusal comes on
    // confirming, in the same popup with another picture.
    ASSERT_TRUE(tapShowing(popup(), "ts_num_up.png"));
    EXPECT_EQ(conversion(), (std::pair<std::string, std::string>{"1", "100"}));
    ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
    EXPECT_TRUE(popupShows("ts_jpbz.png"));
    EXPECT_EQ(saved("j_n"), 0);
    EXPECT_EQ(saved("g_n"), 70);
    // Back waits for the popup to close.
    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Shop>(), nullptr);
    ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
    EXPECT_FALSE(shop().isTsOpen);
}

TEST_F(ShopTest, FiveMedalsConvertToFiveHundredGoldInOneCommitThatSurvivesARestart) {
    saveMedalsAndGold(5, 30);
    openShop();
    ASSERT_TRUE(tapShowing(&shop(), "shop_dh.png"));
    // Each medal gives 100 gold. The count stops at 1 at the bottom and at the 5 medals owned at
    // the top, so the first and the last press change nothing.
    const std::vector<std::pair<const char*, std::pair<std::string, std::string>>> presses = {
        {"ts_num_down.png", {"1", "100"}}, {"ts_num_up.png", {"2", "200"}}, {"ts_num_up.png", {"3", "300"}},
        {"ts_num_up.png", {"4", "400"}},   {"ts_num_up.png", {"5", "500"}}, {"ts_num_up.png", {"5", "500"}},
    };
    for (const auto& [button, shown] : presses) {
        ASSERT_TRUE(tapShowing(popup(), button));
        EXPECT_EQ(conversion(), shown) << button;
    }
    int commits = 0;
    // The observer refers to the local counter, so it is removed right after the press; otherwise
    // later writes would be counted too.
    session().store().setWriteObserver([&commits](eng::SettingsStore::WriteEvent e) {
        if (e == eng::SettingsStore::WriteEvent::Commit) ++commits;
    });
    ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
    session().store().setWriteObserver({});
    // Medals and gold change in the same commit, so a program killed midway cannot have spent the
    // 5 medals without the 500 gold: 30 + 500 = 530.
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(popupShows("ts_dhcg.png"));
    EXPECT_EQ(saved("j_n"), 0);
    EXPECT_EQ(saved("g_n"), 530);

    // A new conversion starts again from one.
    ASSERT_TRUE(tapShowing(popup(), "ts_true.png"));
    ASSERT_TRUE(tapShowing(&shop(), "shop_dh.png"));
    EXPECT_EQ(conversion(), (std::pair<std::string, std::string>{"1", "100"}));
    EXPECT_EQ(textsOf(popup()).front(), "共有0枚奖牌");

    restart();
    EXPECT_EQ(session().profile().j_n(), 0);
    EXPECT_EQ(session().profile().g_n(), 530);
}

TEST_F(ShopTest, TheForegroundAsksForOfferGoldOnlyWhileTheShopShows) {
    openShop();
    session().fakeHost()->offerGold = 300;
    const int gold = session().profile().g_n();
    session().enterBackground();
    session().enterForeground();
    // The host is asked during the return to the foreground itself; the gold is checked a frame
    // later.
    EXPECT_EQ(session().hostCallCount("getGold"), 1);
    session().advanceFrames(1);
    EXPECT_EQ(saved("g_n"), gold + 300);

    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    session().enterBackground();
    session().enterForeground();
    // Still 1 from the first round: the count covers the whole test, so no further request was
    // made.
    EXPECT_EQ(session().hostCallCount("getGold"), 1) << "not on the hub";
}

TEST_F(ShopTest, TheOfferPageOpensEvenOverAPopupAndSilently) {
    openShop();
    ASSERT_TRUE(tapShowing(&shop(), "shop_dh.png"));
    const int effects = session().hostCallCount("playEffect");
    ASSERT_TRUE(tapShowing(&shop(), "huoqu_n.png"));
    ASSERT_EQ(session().hostCallCount("showAD"), 1);
    EXPECT_EQ(session().hostCalls().back().className, host::kMainClass);
    EXPECT_EQ(session().hostCallCount("playEffect"), effects);
    // The products wait for the popup.
    tapProduct(true);
    EXPECT_EQ(session().hostCallCount("buyX"), 0);
}

TEST_F(ShopTest, BackLeadsWhereTheShopWasOpenedFrom) {
    // From the advisors' shortfall notice (on an advisors screen opened from
    // the story), Back returns to a new advisors screen, whose Back leads to the hub.
    changeScene(ScreenId::AdvisorsFromStory);
    session().finishTransition();
    ASSERT_TRUE(tap(ZQ_Skill::kMagicUpTag));
    // The same frame serves both steps of the notice: after the first press the shop button is
    // found in it too. The pointer is not used once the shop has opened, when the advisors screen
    // may be gone.
    eng::Node* notice = session().screen()->getChildByTag(widgets::kPopupFrameTag);
    ASSERT_TRUE(tapShowing(notice, "ts_lvup.png"));
    ASSERT_TRUE(tapShowing(notice, "ts_shop.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Shop>(), nullptr);
    EXPECT_EQ(shop().openedAs(), ScreenId::ShopFromAdvisors);
    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Skill>(), nullptr);
    // The story origin is not passed on: the new screen is opened as Advisors, although the first
    // was AdvisorsFromStory.
    EXPECT_EQ(session().screenAs<ZQ_Skill>()->openedAs(), ScreenId::Advisors) << "its Back leads to the hub";

    // From the hub, Back returns to the hub.
    openShop();
    EXPECT_EQ(shop().openedAs(), ScreenId::Shop);
    const int backs = played("sound/click2.wav");
    ASSERT_TRUE(tapShowing(&shop(), "btn_back.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Main>(), nullptr);
    EXPECT_EQ(played("sound/click2.wav"), backs + 1);
}

TEST_F(ShopTest, BackAndMenuKeysOnlyLogOnTheShopAndTheAdvisorsScreen) {
    for (const ScreenId id : {ScreenId::Shop, ScreenId::Advisors}) {
        changeScene(id);
        session().finishTransition();
        // Kept to prove that the very same screen object is still running after the keys and the
        // touch, not a new one of the same kind.
        eng::Node* shown = session().screen();
        // Earlier lines stay in the log, so the counts are compared with those from before; by the
        // second pass the first has already logged both.
        const int backs = logCount("Android- KeyBackClicked!");
        const int menus = logCount("Android- keyMenuClicked!");
        session().pressBack();
        session().pressMenu();
        // A touch on no button is taken and does nothing.
        session().touch({1.0f, shown->contentSize().height / 2});
        session().finishTransition();
        EXPECT_EQ(session().screen(), shown);
        EXPECT_EQ(logCount("Android- KeyBackClicked!"), backs + 1);
        EXPECT_EQ(logCount("Android- keyMenuClicked!"), menus + 1);
    }
}

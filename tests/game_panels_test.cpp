// The store's question and the name prompt are panels the game draws over
// the running screen: the loop runs on under them, the dim layer takes every
// touch and the panel every key, Back and a tap outside cancel, and the name
// field refuses an empty name and a thirteenth character with a word.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/menu.h"
#include "engine/core/settings_store.h"
#include "engine/core/text_input.h"
#include "host/game_panels.h"
#include "host/host_bridge.h"
#include "host/host_platform.h"
#include "profile/zq_app.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens_fixture.h"

namespace {

/// The desktop's host operations on the headless backend: its panels, no sounds.
class PanelPlatform final : public host::HostPlatform {
  public:
    void playEffect(const std::string&) override {}
    void preloadEffect(const std::string&) override {}
    float accelerometerX() override { return 0; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void quit() override {}
    std::string share(const std::string& text) override { return text; }
    void ask(const host::Question& question, std::function<void(bool)> answered) override {
        host::showQuestionPanel(question, std::move(answered));
    }
    void promptText(const std::string& title, const std::string& initial,
                    std::function<void(std::optional<std::string>)> done) override {
        host::showNamePanel(title, initial, std::move(done));
    }
    std::vector<std::string> notices;
};

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

std::string textOf(eng::Node* panel, int tag) {
    auto* label = dynamic_cast<eng::TextLabel*>(panel->getChildByTag(tag));
    return label != nullptr ? label->string() : "<none>";
}

}  // namespace

class GamePanelsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        harness::SessionOptions options;
        options.fakeHost = false;
        restart(options);
        host::setStoreApprovesAll(false);
        host::registerHostOperations(platform);
    }
    void TearDown() override {
        host::HostBridge::shared().unregisterAll();
        ScreenTest::TearDown();
    }
    eng::Node* panel() { return host::openPanel(); }
    /// Touches the panel's button `tag` through the real touch path.
    void press(int tag) {
        auto* menu = dynamic_cast<eng::Menu*>(panel()->getChildByTag(tag));
        ASSERT_NE(menu, nullptr);
        session().touch(centreOf(menu->item()));
    }
    void type(const std::string& text) { eng::TextInput::shared().receiver()->textInserted(text); }
    int polls() { return session().hostCallCount("getBuyOk"); }

    PanelPlatform platform;
};

TEST_F(GamePanelsTest, ThePurchaseQuestionNamesProductAndPriceAndTheShopRunsOnUnderIt) {
    open(ScreenId::Shop);
    auto* shop = session().screenAs<ZQ_Shop>();
    const int gold = session().profile().g_n();
    ASSERT_TRUE(tapShowing(shop, "shop_cz.png"));  // the upper product: 2000 gold
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(textOf(panel(), host::kPanelMessageTag), "购买2000金币？");
    EXPECT_EQ(textOf(panel(), host::kPanelDetailTag), "价格：2元（试玩商店，不会扣费）");

    // The loop runs: the shop goes on polling its store while the question shows.
    const int before = polls();
    session().advanceSeconds(1.0);
    EXPECT_GT(polls(), before + 20);

    // The shop's own buttons under the panel take nothing; nor does Menu.
    ASSERT_TRUE(tapShowing(shop, "shop_dh.png"));
    ASSERT_TRUE(tapShowing(shop, "shop_cz.png"));
    session().pressMenu();
    session().advanceSeconds(1.0);
    EXPECT_FALSE(shop->isTsOpen) << "兑换 under the panel opened nothing";
    ASSERT_NE(panel(), nullptr);

    // 返回 lies outside the board: its tap cancels the question and goes no further.
    ASSERT_TRUE(tapShowing(shop, "btn_back.png"));
    EXPECT_EQ(panel(), nullptr);
    session().advanceSeconds(1.0);
    EXPECT_EQ(session().screenAs<ZQ_Shop>(), shop) << "返回 under the panel did not leave";
    EXPECT_EQ(session().profile().g_n(), gold);

    ASSERT_TRUE(tapShowing(shop, "shop_cz.png"));
    ASSERT_NE(panel(), nullptr);
    press(host::kPanelOkTag);
    EXPECT_EQ(panel(), nullptr);
    session().advanceSeconds(0.5);
    EXPECT_EQ(session().profile().g_n(), gold + 2000);
    EXPECT_EQ(session().store().getInt("g_n"), gold + 2000);
    EXPECT_EQ(platform.notices, (std::vector<std::string>{"购买成功：2000金币"}));

    // And nothing pressed meanwhile comes back after it.
    session().advanceSeconds(1.0);
    EXPECT_EQ(session().screenAs<ZQ_Shop>(), shop);
    EXPECT_FALSE(shop->isTsOpen);
}

TEST_F(GamePanelsTest, CancelBackAndATapOutsideBuyNothing) {
    enum class Way { Cancel, DesktopBack, PhoneBack, TapOutside };
    struct Case {
        const char* how;
        Way way;
    };
    const Case cases[] = {
        {"取消", Way::Cancel},
        {"the desktop's Back", Way::DesktopBack},
        {"the phone's Back", Way::PhoneBack},
        {"a tap outside the board", Way::TapOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        open(ScreenId::Shop);
        auto* shop = session().screenAs<ZQ_Shop>();
        const int gold = session().profile().g_n();
        ASSERT_TRUE(tapShowing(shop, "shop_cz.png"));
        ASSERT_NE(panel(), nullptr);
        // A touch on the board itself, off its buttons, keeps the question.
        session().touch(centreOf(panel()->getChildByTag(host::kPanelBoardTag)));
        ASSERT_NE(panel(), nullptr);
        switch (c.way) {
            case Way::Cancel:
                press(host::kPanelCancelTag);
                break;
            case Way::DesktopBack:
                session().pressDesktopBack();
                break;
            case Way::PhoneBack:
                session().pressBack();
                break;
            case Way::TapOutside:
                session().touch({4, 4});
                break;
        }
        EXPECT_EQ(panel(), nullptr);
        session().advanceSeconds(1.0);
        EXPECT_EQ(session().profile().g_n(), gold);
        EXPECT_EQ(session().screenAs<ZQ_Shop>(), shop) << "the Back that closed the panel went no further";
    }
}

TEST_F(GamePanelsTest, TheNamePromptTakesTypedAndComposedTextAndRefusesAnEmptyName) {
    open(ScreenId::Advisors);
    auto* advisors = session().screenAs<ZQ_Skill>();
    ASSERT_TRUE(session().pressButton(ZQ_Skill::kChangeNameTag));
    ASSERT_NE(panel(), nullptr);
    ASSERT_TRUE(eng::TextInput::shared().active()) << "the field takes the keyboard and the IME";
    EXPECT_EQ(textOf(panel(), host::kPanelFieldTag), "小柯");

    eng::TextInputReceiver* field = eng::TextInput::shared().receiver();
    field->textErased();
    field->textErased();
    EXPECT_EQ(textOf(panel(), host::kPanelFieldTag), "");
    press(host::kPanelOkTag);
    ASSERT_NE(panel(), nullptr) << "an empty name is refused";
    EXPECT_EQ(textOf(panel(), host::kPanelWordTag), "名字不能为空");

    field->textComposing("guo");
    EXPECT_EQ(textOf(panel(), host::kPanelFieldTag), "guo");
    field->textConfirmed();
    ASSERT_NE(panel(), nullptr) << "Enter ends the composition first";
    type("果园");
    EXPECT_EQ(textOf(panel(), host::kPanelFieldTag), "果园");
    type("小\n子");  // a pasted line break has no place in a name
    EXPECT_EQ(textOf(panel(), host::kPanelFieldTag), "果园小子");

    // Under the panel the screen hears nothing.
    session().touch(centreOf(advisors->getChildByTag(ZQ_Skill::kBackTag)));
    session().advanceSeconds(1.0);
    EXPECT_EQ(session().screenAs<ZQ_Skill>(), advisors);

    press(host::kPanelOkTag);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(eng::TextInput::shared().active());
    session().advanceSeconds(0.5);  // the screen's poll takes the name
    EXPECT_EQ(session().profile().name(), "果园小子");
    EXPECT_EQ(session().store().getString("name"), "果园小子");
}

TEST_F(GamePanelsTest, TheNameStopsAtItsLimitWithAWordAndCancelKeepsTheOldName) {
    open(ScreenId::Advisors);
    ASSERT_TRUE(session().pressButton(ZQ_Skill::kChangeNameTag));
    ASSERT_NE(panel(), nullptr);
    type("一二三四五六七八九十");  // twelve with the old name's two
    EXPECT_EQ(textOf(panel(), host::kPanelWordTag), "最多12个字");
    type("多余");
    EXPECT_EQ(textOf(panel(), host::kPanelFieldTag), "小柯一二三四五六七八九十");
    EXPECT_EQ(textOf(panel(), host::kPanelWordTag), "名字最多12个字");

    eng::TextInput::shared().receiver()->textCancelled();  // Escape
    EXPECT_EQ(panel(), nullptr);
    session().advanceSeconds(0.5);
    EXPECT_EQ(session().profile().name(), "小柯");
    EXPECT_EQ(session().hostCallCount("getName"), 0);
}

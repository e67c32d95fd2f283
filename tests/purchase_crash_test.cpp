// A game killed at each write of a purchase in turn: the next start finds the
// purchase whole (paid and bought) or not made at all, never paid for
// nothing and never bought for free.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/menu.h"
#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"
#include "harness/headless_session.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "shell/screen_id.h"
#include "ui/widgets.h"
#include "write_kill_sweep.h"

namespace {

/// Touches the visible button of `parent` whose normal look is `frame`; false when there is none.
bool touchShowing(harness::HeadlessSession& session, eng::Node* parent, const std::string& frame) {
    // A null parent counts as no button, so callers can pass popupOf() straight in even when no
    // popup is up.
    if (parent == nullptr) return false;
    for (const auto& child : parent->children()) {
        auto* menu = dynamic_cast<eng::Menu*>(child.get());
        // Only direct children are looked at, and the first match wins; a hidden menu is passed
        // over even if its picture matches.
        if (menu == nullptr || !menu->isVisible() || menu->item() == nullptr) continue;
        auto* look = dynamic_cast<eng::Sprite*>(menu->item()->normalImage());
        if (look == nullptr || look->displayFrame() == nullptr || look->displayFrame()->name != frame)
            continue;
        const eng::Size size = menu->item()->contentSize();
        // The touch lands on the middle of the button: half its width and height in its own
        // coordinates, turned into world coordinates.
        session.touch(menu->item()->convertToWorldSpace({size.width / 2, size.height / 2}));
        return true;
    }
    return false;
}

eng::Node* popupOf(harness::HeadlessSession& session) {
    return session.screen()->getChildByTag(widgets::kPopupFrameTag);
}

/// What the purchases change, as saved.
struct Saved {
    int medals, gold, magicLevel, magic;
    bool hired;
    // Compares all five values, so a purchase that took the medals but left the gold matches
    // neither the state before nor the one after.
    bool operator==(const Saved&) const = default;
};

// Reads through a store of its own rather than a session's, so the result is what the file holds
// and not what a profile has in memory.
Saved read(const std::filesystem::path& folder) {
    eng::SettingsStore store;
    EXPECT_TRUE(store.open(folder / "profile.sqlite"));
    Saved saved{store.getInt("j_n"), store.getInt("g_n"), store.getInt("m_v_l"), store.getInt("m_v"),
                store.getBool("r0_o")};
    store.close();
    return saved;
}

struct Purchase {
    const char* name;
    Saved before, after;
    /// Opens the screen and gets the purchase ready: true when its last press is due.
    std::function<bool(harness::HeadlessSession&)> prepare;
    /// The press that buys.
    std::function<bool(harness::HeadlessSession&)> confirm;
};

}  // namespace

TEST(PurchaseCrashTest, APurchaseKilledAtAnyWriteIsWholeOrNotMadeAtAll) {
    // mkdtemp fills in the X characters in place, so the folder's path is taken from the pattern
    // only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "orchard-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;

    const std::vector<Purchase> purchases = {
        {"hiring the first advisor",
         {2, 100, 1, 20, false},
         {0, 0, 1, 20, true},
         [](harness::HeadlessSession& s) {
             changeScene(ScreenId::Advisors);
             s.finishTransition();
             return s.pressButton(ZQ_Skill::kAdvisorTags[0].pictureFree);
         },
         [](harness::HeadlessSession& s) { return touchShowing(s, popupOf(s), "ts_true.png"); }},
        {"raising the magic level",
         {2, 100, 1, 20, false},
         {0, 0, 2, 30, false},
         [](harness::HeadlessSession& s) {
             changeScene(ScreenId::Advisors);
             s.finishTransition();
             return s.pressButton(ZQ_Skill::kMagicUpTag);
         },
         [](harness::HeadlessSession& s) { return touchShowing(s, popupOf(s), "ts_lvup.png"); }},
        {"converting five medals",
         {5, 30, 1, 20, false},
         {0, 530, 1, 20, false},
         [](harness::HeadlessSession& s) {
             changeScene(ScreenId::Shop);
             s.finishTransition();
             // The count starts at one, so four presses of the up button make it five. Five medals
             // at 100 gold each turn 30 gold into 530. After a failed press the && skips the rest
             // and the purchase is reported as not ready.
             bool ok = touchShowing(s, s.screen(), "shop_dh.png");
             for (int up = 0; up < 4; ++up) ok = ok && touchShowing(s, popupOf(s), "ts_num_up.png");
             return ok;
         },
         [](harness::HeadlessSession& s) { return touchShowing(s, popupOf(s), "ts_true.png"); }},
    };

    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(purchase.name);
        crashing_vfs::killAtEachWrite(
            "the purchase",
            [&] {
                // Starts from an empty folder so that nothing bought in an earlier round carries
                // over.
                std::filesystem::remove_all(folder);
                std::filesystem::create_directories(folder);
                harness::SessionOptions first;
                first.saveDir = folder;
                harness::HeadlessSession session(first);
                ASSERT_TRUE(session.booted());
                eng::SettingsStore& store = session.store();
                // Medals and gold go straight into the store; magic level 1, capacity 20 and the
                // unhired advisor are the first-run values. The session ends with this block,
                // which frees the profile for the next one.
                store.setInt("j_n", purchase.before.medals);
                store.setInt("g_n", purchase.before.gold);
            },
            [&](long write) {
                harness::SessionOptions options;
                options.saveDir = folder;
                harness::HeadlessSession session(options);
                if (!purchase.prepare(session)) ::_exit(3);
                // Armed only once everything but the last press is done, so the writes of booting
                // and opening the screen are not the ones hit. The exit codes 3 and 4 tell a
                // failed preparation from a failed last press.
                crashing_vfs::arm(write);
                if (!purchase.confirm(session)) ::_exit(4);
                ::_exit(0);
            },
            [&](bool completed) {
                const Saved saved = read(folder);
                if (completed) {
                    EXPECT_EQ(saved, purchase.after);
                } else {
                    // A killed run may land on either side of the purchase, but not between: for
                    // the medals, 0 with 30 gold or 5 with 530 gold fails here.
                    EXPECT_TRUE(saved == purchase.before || saved == purchase.after)
                        << saved.medals << " medals, " << saved.gold << " gold, magic " << saved.magicLevel
                        << "/" << saved.magic << ", hired " << saved.hired;
                }
            });
    }
    std::filesystem::remove_all(folder);
}

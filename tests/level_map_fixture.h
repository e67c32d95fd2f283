#pragma once
// What the level map and story tests share: the map opened the way a player
// opens it, its level buttons and path dots read back, and a finger that
// drags the map and taps a level wherever it lies.

#include <string>

#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"
#include "profile/zq_app.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "screens/zq_menu.h"
#include "screens_fixture.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

class LevelMapTest : public ScreenTest {
  protected:
    /// Saves a profile with levels 1..`open` open, and `stars` for each won level given.
    void saveProgress(int open, std::initializer_list<std::pair<int, int>> wonWithStars = {}) {
        eng::SettingsStore& store = session().store();
        for (int i = 0; i < 30; ++i) store.setInt("lv_open" + std::to_string(i), i < open ? 1 : 0);
        for (const auto& [level, stars] : wonWithStars) {
            store.setInt("lv_play" + std::to_string(level - 1), 1);
            store.setInt("lv_star" + std::to_string(level - 1), stars);
        }
    }

    /// Title menu (which reloads the store), hub, then the hub's start button.
    void openMap() {
        changeScene(ScreenId::Menu);
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Menu::kStartTag));
        session().finishTransition();
        ASSERT_TRUE(tap(ZQ_Main::kStartTag));
        session().finishTransition();
        ASSERT_NE(session().screenAs<ZQ_Level>(), nullptr);
    }
    ZQ_Level& map() { return *session().screenAs<ZQ_Level>(); }

    eng::Sprite* button(int level) { return map().levelButtons[static_cast<std::size_t>(level - 1)]; }
    /// Where a level button's centre is in the window now.
    eng::Vec2 centreOf(int level) {
        const eng::Size size = button(level)->contentSize();
        return button(level)->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    /// Drags the map until `level` lies mid-window (as far as the map goes), then taps it.
    void tapLevel(int level) {
        const eng::Size win = map().winSize();
        const eng::Vec2 middle{win.width / 2, win.height / 2};
        session().swipe(middle, {middle.x, middle.y + (middle.y - centreOf(level).y)});
        session().touch(centreOf(level));
    }

    /// The popup frame's content (empty while no prompt shows).
    eng::Node* promptFrame() { return map().getChildByTag(widgets::kPopupFrameTag); }
    bool promptShows() {
        eng::Node* dim = map().getChildByTag(widgets::kDimLayerTag);
        return map().isTsOpen && dim != nullptr && dim->isVisible() && promptFrame()->isVisible();
    }
    /// The visible sprites of the prompt showing `frame`.
    int promptShowing(const std::string& frame) { return picturesShowing(promptFrame(), frame); }
    /// The normal looks of the prompt's visible buttons, in build order.
    std::vector<std::string> promptButtons() { return buttonLooks(promptFrame()); }
    std::vector<std::string> promptNumbers() { return numbersOf(promptFrame()); }
};

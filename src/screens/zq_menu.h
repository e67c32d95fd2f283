#pragma once
// The title menu, the first screen of the game and the one the Back buttons
// of the hub, the achievements and the recommended-games screens return to.
// Every build loads the profile from the save store (or writes the first-run
// values when there is none) and starts the title music. The Back key opens
// an exit panel over a dim layer: four recommended games, a close button and
// an exit button; while it shows the title buttons do nothing.

#include <array>
#include <memory>
#include <string>

#include "engine/core/animation.h"
#include "shell/screen_id.h"
#include "ui/zq_screen.h"

namespace eng {
class Sprite;
}

class ZQ_Menu : public ZQ_Screen {
  public:
    /// Tags of the title buttons.
    static constexpr int kStartTag = 10;
    static constexpr int kAchievementsTag = 11;
    static constexpr int kRecommendTag = 12;
    /// Tag and z-order of the dim layer under the exit panel.
    static constexpr int kDimTag = 1000;
    /// Tags of the exit panel's buttons: games 0..3, close, exit.
    static constexpr int kCloseTag = 10;
    static constexpr int kExitTag = 11;
    /// Picture numbers of each animation's four frames (row = animation index).
    static constexpr std::array<std::array<int, 4>, 4> kFrameOrder{{
        {0, 1, 1, 1},  // title: shine 0.3 s, rest 0.9 s
        {0, 0, 0, 1},  // apple: blinks at the end of the cycle
        {0, 1, 0, 0},  // bird
        {0, 1, 0, 0},  // orange
    }};

    /// The picture files the title menu's first frame draws (its background
    /// and its two sheets): a window decodes them while it opens.
    static constexpr std::array<const char*, 3> kFirstPictures{"game_back.png", "img_ui0.png",
                                                               "img_menu.png"};

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Menu> createNode();

    bool initRes() override;

    /// `count` frames named "<name><n>.png", n from row `index` of kFrameOrder,
    /// each shown `delay` seconds.
    static eng::AnimationPtr loadAct_x(const std::string& name, int count, float delay, int index);

    void game_start(eng::ButtonItem* sender);
    void game_ChengJiu(eng::ButtonItem* sender);
    void game_TuiJian(eng::ButtonItem* sender);
    /// The exit panel's six buttons, told apart by the item's tag.
    void gameTuiJian(eng::ButtonItem* item);

    /// Opens the exit panel.
    void keyBackClicked() override;
    /// The desktop's and the browser's Back: opens the exit panel as the
    /// phone's key does, and closes it again when it is open.
    void keyBackNavigated() override;

    /// The exit panel (a child of the screen).
    eng::Sprite* exitPanel = nullptr;
    /// True while the exit panel shows; the title buttons do nothing then.
    bool exitPanelOpen = false;

  private:
    /// Loads the saved profile, or writes the first-run values when there is no save yet.
    static void loadProfile();
    void addTitleArt();
    void addExitPanel();
    void showExitPanel(bool shown);
    /// The title buttons' common path: silent and inert while the panel shows.
    void leaveTo(ScreenId next);
};

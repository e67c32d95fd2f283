#pragma once
// The title menu, the first screen of the game and the one the Back buttons
// of the hub, the achievements and the recommended-games screens return to.
// Every build loads the profile from the save store (or writes the first-run
// values when there is none) and starts the title music.
//
// First cut: background, title and the start button, which opens the play
// screen of level 1. The title menu's own work item adds the animations, the
// light, the achievements and recommended-games buttons and the exit panel.

#include <memory>

#include "profile/zq_screen.h"

class ZQ_Menu : public ZQ_Screen {
  public:
    /// Tag of the start button.
    static constexpr int kStartTag = 10;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Menu> createNode();

    bool initRes() override;

    /// The start button.
    void game_start(eng::ButtonItem* sender);

    /// True while the exit panel shows; the title buttons do nothing then.
    bool exitPanelOpen = false;

  private:
    /// Loads the saved profile, or writes the first-run values when there is no save yet.
    static void loadProfile();
};

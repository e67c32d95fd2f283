#pragma once
// The settings screen, opened from the hub: the background music and sound
// effect switches. Each switch is a pair of buttons in one place, "on" and
// "off", of which one shows; pressing it flips the profile's value, saves it
// at once and shows the other. This is the only place where the player
// changes music and sound. Under them the language row: its button names the
// language the game speaks, and pressing it switches to the other one at once
// (the screen is drawn again in it) and keeps the choice in the profile.
// Back returns to the hub.

#include <memory>

#include "ui/zq_screen.h"

class ZQ_Set : public ZQ_Screen {
  public:
    /// Tags of the switch buttons: the "on" button turns its value off.
    static constexpr int kMusicOnTag = 11;
    static constexpr int kMusicOffTag = 12;
    static constexpr int kSoundOnTag = 13;
    static constexpr int kSoundOffTag = 14;
    static constexpr int kLanguageTag = 15;
    static constexpr int kBackTag = 22;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Set> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;

    void set_bg_music_off(eng::ButtonItem* sender);
    void set_bg_music_on(eng::ButtonItem* sender);
    void set_bg_sound_off(eng::ButtonItem* sender);
    void set_bg_sound_on(eng::ButtonItem* sender);
    void set_language(eng::ButtonItem* sender);
    void set_back(eng::ButtonItem* sender);

  private:
    /// Shows the "on" button of a pair when `on`, else the "off" one.
    void showSwitch(int onTag, int offTag, bool on);
};

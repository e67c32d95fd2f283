#pragma once
// The hub between the title menu and everything else: the player's progress
// (levels won, achievements unlocked, gold, medals), the ways to the level
// map, the advisors, the shop, the settings, the help, sharing and back to
// the title menu, and the daily gift: up to three times in a profile's life,
// at most once per calendar day (month and day; the year is not kept), a gift
// box that gives 100 gold.

#include <memory>
#include <string>

#include "engine/core/animation.h"
#include "shell/screen_id.h"
#include "ui/zq_screen.h"

class ZQ_Main : public ZQ_Screen {
  public:
    /// Tags of the hub's nodes.
    static constexpr int kNumberTag = 1;  ///< the levels, achievements and medal numbers
    static constexpr int kSettingsTag = 10;
    static constexpr int kBackTag = 11;
    static constexpr int kStartTag = 12;
    static constexpr int kAdvisorsTag = 13;
    static constexpr int kHelpTag = 14;
    static constexpr int kShopTag = 15;   ///< shared by the shop and share buttons
    static constexpr int kShareTag = 15;  ///< nothing looks either up
    static constexpr int kGiftTag = 20;
    static constexpr int kSecondStartTag = 120;
    static constexpr int kStartNoteTag = 121;
    static constexpr int kGoldTag = 12345;
    /// Tag of the gift popup's confirm button, inside the popup frame.
    static constexpr int kConfirmTag = 10;
    /// Gold in each daily gift, and how many gifts a profile gets.
    static constexpr int kGiftGold = 100;
    static constexpr int kGiftCount = 3;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Main> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;

    /// `count` frames "<name>0.png" … in order, each shown `delay` seconds;
    /// `index` is not used on the hub.
    static eng::AnimationPtr loadAct_x(const std::string& name, int count, float delay, int index);

    void game_start(eng::ButtonItem* sender);
    void game_start_ex(eng::ButtonItem* sender);
    void game_back(eng::ButtonItem* sender);
    void game_info(eng::ButtonItem* sender);
    void game_lp(eng::ButtonItem* sender);
    void game_setting(eng::ButtonItem* sender);
    void game_help(eng::ButtonItem* sender);
    void game_shop(eng::ButtonItem* sender);
    void game_share(eng::ButtonItem* sender);

    /// Opens popup `kind`; kind 0, the gift, is the only one with content.
    void dealTs(int kind);
    void ts_close(eng::ButtonItem* sender);

    /// Whether a gift is due for a profile holding `taken` gifts, the last on
    /// `stampMonth`/`stampDay`, on local month `month` and day `day`.
    [[nodiscard]] static bool giftOffered(int taken, int stampMonth, int stampDay, int month, int day);

    /// True while the gift popup shows.
    bool isTsOpen = false;

  private:
    void addProgress();
    void addAdvisor();
    void addDailyGift();
    void addCornerButtons();
    /// Hands out the gift: gold, count and date stamp saved together.
    void takeGift();
    /// Plays `sound` (none when null) and changes to `next`.
    static void leaveTo(ScreenId next, const char* sound);
};

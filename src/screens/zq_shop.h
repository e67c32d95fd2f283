#pragma once
// The shop: gold and medals bought through the host's store, medals turned
// into gold at 100 a medal, and the host's offer page, after which the host
// may credit gold on its own. A purchase is started by a host call and
// credited when a 0.03 s poll finds the host reporting it paid; the game
// fixes what each product credits. Back returns to the hub or to the
// advisors screen, whichever opened the shop.

#include <array>
#include <memory>

#include "ui/zq_screen.h"

namespace eng {
class TextLabel;
}

class ZQ_Shop : public ZQ_Screen {
  public:
    /// Every button of the screen carries this tag.
    static constexpr int kButtonTag = 11;
    /// Inside the popup frame: every button, the medal count and the gold it gives.
    static constexpr int kPopupButtonTag = 10;
    static constexpr int kCountTag = 10;
    static constexpr int kGoldTag = 20;
    /// Popup kinds of dealTs.
    enum Popup { kConversion = 0, kShortOfMedals = 1, kConverted = 2 };
    /// Gold one medal converts to.
    static constexpr int kGoldPerMedal = 100;

    /// What each store product credits, by product index.
    struct Credit {
        int gold, medals;
    };
    static constexpr std::array<Credit, 6> kCredits = {
        {{1000, 0}, {2000, 0}, {11000, 0}, {0, 10}, {0, 20}, {0, 110}}};

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Shop> createNode();
    /// True while a shop screen is showing (the foreground hook asks the host for offer gold then).
    [[nodiscard]] static bool isShow();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    /// Every 0.03 s: credits a purchase the host reports paid.
    void updateGame();

    void shop_fuc0(eng::ButtonItem* sender);
    void shop_fuc1(eng::ButtonItem* sender);
    void shop_fuc2(eng::ButtonItem* sender);
    void shop_fuc3(eng::ButtonItem* sender);
    void shop_fuc4(eng::ButtonItem* sender);
    void shop_fuc5(eng::ButtonItem* sender);
    void shop_conver(eng::ButtonItem* sender);
    void shop_back(eng::ButtonItem* sender);
    void shop_AD(eng::ButtonItem* sender);
    void ts_num_down(eng::ButtonItem* sender);
    void ts_num_up(eng::ButtonItem* sender);
    void ts_conver(eng::ButtonItem* sender);
    void ts_close(eng::ButtonItem* sender);

    /// Opens popup `kind` (see Popup).
    void dealTs(int kind);

    /// True while a popup shows.
    bool isTsOpen = false;
    /// Medals chosen for conversion.
    int converNum = 1;
    /// The host's last answer: a purchase is paid.
    bool buyOk = false;
    /// The product a reported purchase credits: the last one started and not
    /// yet credited, also when it was started on an earlier visit.
    int buyIndex = 0;

  private:
    void startPurchase(int product);
    void refreshConversion();

    eng::TextLabel* countLabel_ = nullptr;
    eng::TextLabel* goldLabel_ = nullptr;
};

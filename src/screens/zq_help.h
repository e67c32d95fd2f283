#pragma once
// The help screen, opened from the hub: four help pages on parchment cards
// side by side, paged by the two arrow buttons or by swiping. Back returns
// to the hub.

#include <memory>

#include "engine/core/scroll_view.h"
#include "screens/page_swipe.h"
#include "ui/zq_screen.h"

class ZQ_Help : public ZQ_Screen, public eng::ScrollViewDelegate {
  public:
    static constexpr int kBackTag = 11;
    static constexpr int kNextTag = PageSwipe::kNextTag;
    static constexpr int kPreviousTag = PageSwipe::kPreviousTag;

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Help> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;

    void next_page(eng::ButtonItem* sender);
    void pre_page(eng::ButtonItem* sender);
    void help_back(eng::ButtonItem* sender);

    /// The finger lifted: the pages settle on one page.
    void onTouchEnded(const eng::Touch& touch) override;

    /// The paging view (a child of the screen).
    eng::ScrollView* helpScroll = nullptr;
    /// The page shown, 0..3.
    int helpPage = 0;

  private:
    PageSwipe paging_{*this, helpScroll, helpPage};
};

#pragma once
// The achievements screen, opened from the title menu: the 24 achievements on
// four pages of six, each with its name, its condition and a medal lit once
// it is unlocked, under a header counting the unlocked ones out of 24. The
// pages turn by the arrow buttons or by swiping; Back returns to the title menu.

#include <memory>

#include "engine/core/scroll_view.h"
#include "screens/page_swipe.h"
#include "ui/zq_screen.h"

class ZQ_Achievement : public ZQ_Screen, public eng::ScrollViewDelegate {
  public:
    static constexpr int kBackTag = 11;
    static constexpr int kNextTag = PageSwipe::kNextTag;
    static constexpr int kPreviousTag = PageSwipe::kPreviousTag;
    /// Tag of both header numbers, the unlocked count and the total.
    static constexpr int kCountTag = 1;
    /// Entries on each page.
    static constexpr int kPerPage = 6;
    /// Text colours of unlocked and locked entries.
    static constexpr eng::Color3 kUnlockedText{255, 255, 255};
    static constexpr eng::Color3 kLockedText{115, 115, 115};

    static std::shared_ptr<eng::Scene> scene();
    static std::shared_ptr<ZQ_Achievement> createNode();

    bool initRes() override;
    /// The desktop's and the browser's Back: what the screen's own Back button
    /// does, or with a popup open, its close button.
    void keyBackNavigated() override;

    void next_page(eng::ButtonItem* sender);
    void pre_page(eng::ButtonItem* sender);
    void cj_back(eng::ButtonItem* sender);

    /// The finger lifted: the pages settle on one page.
    void onTouchEnded(const eng::Touch& touch) override;

    /// The paging view (a child of the screen).
    eng::ScrollView* cjScroll = nullptr;
    /// The page shown, 0..3.
    int cjPage = 0;

  private:
    void addHeader();
    /// The four page cards and the 24 entries on `container`.
    void addEntries(eng::Node* container) const;

    PageSwipe paging_{*this, cjScroll, cjPage};
};

#pragma once
// Four full-width pages side by side in a horizontal scroll view, paged by two
// arrow buttons and by swiping. The pages follow the finger while it drags;
// when it lifts, the view snaps to the page it was on, or to the next or
// previous one once the drag went at least half a page that way, never
// further than one page. Page k shows at content offset (-k·W, 0), W being
// the window width the screen was built for. The help and the achievements
// screens page this way.

#include <memory>

#include "engine/core/geometry.h"
#include "engine/core/menu.h"

namespace eng {
class Layer;
class Node;
class ScrollView;
class ScrollViewDelegate;
}  // namespace eng

class PageSwipe {
  public:
    static constexpr int kPageCount = 4;
    /// Tags of the arrow buttons.
    static constexpr int kNextTag = 12;
    static constexpr int kPreviousTag = 13;

    /// Pages the screen `screen` whose scroll view and page number are the
    /// screen's own members `scroll` and `page`.
    PageSwipe(eng::Node& screen, eng::ScrollView*& scroll, int& page)
        : screen_(screen), scroll_(scroll), page_(page) {}

    /// The arrow buttons: previous (hidden) at the left edge, next at the right.
    void addArrows(eng::ButtonItem::Handler previous, eng::ButtonItem::Handler next);
    /// The plain layer the pages go on: four windows wide, one high.
    [[nodiscard]] std::shared_ptr<eng::Layer> makeContainer() const;
    /// A parchment card behind each page on `container`, centred on the page,
    /// half its picture's size across per 320 points of window, `scaleY` high.
    void addCards(eng::Node* container, float scaleY) const;
    /// The scroll view over `container`, added to the screen at page 0.
    void addScrollView(std::shared_ptr<eng::Layer> container, eng::ScrollViewDelegate* delegate);

    /// One page on, when there is one.
    void next();
    /// One page back, when there is one.
    void previous();
    /// The finger lifted: no momentum, and the page the drag ends on.
    void release();

  private:
    [[nodiscard]] float pageWidth() const;
    void scrollToPage();
    /// Previous shows exactly when there is a page before, next when there is one after.
    void showArrows();

    eng::Node& screen_;
    eng::ScrollView*& scroll_;
    int& page_;
};

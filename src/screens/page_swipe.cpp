/*
 * Moves a row of side-by-side pages by arrow or by drag. page_ holds the current page, and the
 * container rests at minus page_ times the page width. next() and previous() change page_, scroll
 * to it and update the arrows; release() picks one of them, or a return to the same page, from
 * where the drag ended. Scrolling does nothing until addScrollView() has set scroll_.
 */
#include "screens/page_swipe.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/scroll_view.h"
#include "engine/core/sprite.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

namespace {

constexpr int kArrowZ = 10;

}  // namespace

void PageSwipe::addArrows(eng::ButtonItem::Handler previous, eng::ButtonItem::Handler next) {
    // Starts hidden because the first page has none before it.
    widgets::addButton(&screen_,
                       {.normal = "help_btn0.png",
                        .pressed = "help_btn0_sel.png",
                        .position = designPoint(19, 275),
                        .z = kArrowZ,
                        .tag = kPreviousTag,
                        .visible = false},
                       std::move(previous));
    widgets::addButton(&screen_,
                       {.normal = "help_btn1.png",
                        .pressed = "help_btn1_sel.png",
                        .position = designPoint(301, 275),
                        .z = kArrowZ,
                        .tag = kNextTag},
                       std::move(next));
}

float PageSwipe::pageWidth() const {
    return screen_.contentSize().width;
}

std::shared_ptr<eng::Layer> PageSwipe::makeContainer() const {
    auto container = eng::Layer::create();
    container->setAnchorPoint({0.0f, 0.0f});
    container->setPosition(0.0f, 0.0f);
    // Wide enough for all pages side by side, so the last can be scrolled into view.
    container->setContentSize({kPageCount * pageWidth(), screen_.contentSize().height});
    return container;
}

void PageSwipe::addCards(eng::Node* container, float scaleY) const {
    for (int k = 0; k < kPageCount; ++k) {
        auto card = eng::Sprite::withFile("ts_bg.png");
        card->setAnchorPoint({0.5f, 0.5f});
        card->setPosition(designPoint(kDesignFrame.width * static_cast<float>(k) + 160, 240));
        // A page twice the design width gives a scale of 1.
        card->setScaleX(pageWidth() / kDesignFrame.width / 2.0f);
        card->setScaleY(scaleY);
        container->addChild(std::move(card), 0);
    }
}

void PageSwipe::addScrollView(std::shared_ptr<eng::Layer> container, eng::ScrollViewDelegate* delegate) {
    const eng::Size window = screen_.contentSize();
    auto view = eng::ScrollView::create(window, std::move(container));
    view->setAnchorPoint({0.0f, 0.0f});
    view->setPosition(0.0f, 0.0f);
    view->setContentSize({kPageCount * window.width, window.height});
    view->setContentOffset({0.0f, 0.0f}, false);
    view->setTouchEnabled(true);
    view->setDelegate(delegate);
    scroll_ = screen_.addChild(std::move(view), 0);
    // Matches the zero offset set above; the two must agree, since release() measures the drag
    // from page_.
    page_ = 0;
}

void PageSwipe::next() {
    if (page_ < kPageCount - 1) {
        ++page_;
        scrollToPage();
    }
    showArrows();
}

void PageSwipe::previous() {
    if (page_ > 0) {
        --page_;
        scrollToPage();
    }
    showArrows();
}

void PageSwipe::release() {
    if (scroll_ == nullptr) return;
    // Ends the glide first, so that it does not compete with the animated scroll that follows.
    scroll_->stopMomentum();
    const int offset = static_cast<int>(scroll_->contentOffset().x);  // toward zero
    const float width = pageWidth();
    const float here = -static_cast<float>(page_) * width;
    // Half a page is enough to turn. With a width of 320 on page 1, resting at -320, an offset of
    // -480 or less goes on and -160 or more goes back; anything between returns to page 1. At
    // either end the outward drag returns too.
    if (static_cast<float>(offset) <= here - width / 2 && page_ < kPageCount - 1) {
        next();
    } else if (static_cast<float>(offset) >= here + width / 2 && page_ > 0) {
        previous();
    } else {
        scrollToPage();
    }
}

void PageSwipe::scrollToPage() {
    if (scroll_ != nullptr) scroll_->setContentOffset({-static_cast<float>(page_) * pageWidth(), 0.0f}, true);
}

void PageSwipe::showArrows() {
    // An arrow that has not been added is simply passed over.
    if (eng::Node* previous = screen_.getChildByTag(kPreviousTag)) previous->setVisible(page_ > 0);
    if (eng::Node* next = screen_.getChildByTag(kNextTag)) next->setVisible(page_ < kPageCount - 1);
}

/*
 * Carries a button from touch to handler. Menu accepts a touch that begins on its item, switches
 * the item's look as the touch moves on and off it, and activates the item if the touch ends over
 * it. tracking_ holds from an accepted touch to its end or cancel, so one touch is followed at a
 * time. The node tree owns the item and its looks; the raw pointers here only refer to them.
 */
#include "engine/core/menu.h"

#include <utility>

namespace eng {
namespace {

/// Whether `node` and every ancestor are visible.
bool shownOnScreen(const Node* node) {
    for (; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Puts the look's lower-left corner on the button's, so the normal picture lines up with the area
// that hit tests use.
void placeLook(Node* look) {
    look->setAnchorPoint({0, 0});
    look->setPosition(0, 0);
}

}  // namespace

std::shared_ptr<ButtonItem> ButtonItem::create(std::shared_ptr<Node> normal, std::shared_ptr<Node> pressed,
                                               Handler handler) {
    auto item = std::make_shared<ButtonItem>();
    item->setAnchorPoint({0.5f, 0.5f});
    item->handler_ = std::move(handler);
    if (normal) {
        placeLook(normal.get());
        // The size must be read before the move below empties `normal`.
        item->setContentSize(normal->contentSize());
        item->normal_ = item->addChild(std::move(normal));
    }
    if (pressed) {
        placeLook(pressed.get());
        pressed->setVisible(false);
        item->pressed_ = item->addChild(std::move(pressed));
    }
    return item;
}

void ButtonItem::setSelected(bool s) {
    selected_ = s;
    // Without a pressed look the normal one stays up.
    if (!pressed_) return;
    pressed_->setVisible(s);
    if (normal_) normal_->setVisible(!s);
}

void ButtonItem::activate() {
    if (!enabled_ || !handler_) return;
    // The handler may remove this button (or its whole screen); both stay alive until it returns.
    const std::shared_ptr<Node> keep = shared_from_this();
    const Handler handler = handler_;
    handler(this);
}

std::shared_ptr<Menu> Menu::create(std::shared_ptr<ButtonItem> item) {
    auto menu = std::make_shared<Menu>();
    if (item) {
        item->setPosition(0, 0);
        menu->item_ = menu->addChild(std::move(item));
    }
    // The menu is not running yet, so this only records the request.
    menu->registerTouches(kMenuTouchPriority, true);
    return menu;
}

bool Menu::hits(Vec2 world) const {
    // Testing in the item's own space takes scale and rotation into account: a 100-point button
    // scaled by 2 answers across 200 points.
    const Vec2 local = item_->convertToNodeSpace(world);
    const Size size = item_->contentSize();
    return Rect{0, 0, size.width, size.height}.contains(local);
}

bool Menu::onTouchBegan(const Touch& t) {
    if (tracking_ || !item_ || !isRunning() || !item_->isEnabled() || !shownOnScreen(item_)) return false;
    if (!hits(t.location)) return false;
    tracking_ = true;
    item_->setSelected(true);
    return true;
}

void Menu::onTouchMoved(const Touch& t) {
    if (!tracking_) return;
    item_->setSelected(hits(t.location));
}

void Menu::onTouchEnded(const Touch& t) {
    if (!tracking_) return;
    // Cleared before the handler runs, so a cancel arriving during it finds nothing to undo.
    tracking_ = false;
    const std::shared_ptr<Node> keep = shared_from_this();
    item_->setSelected(false);
    // The item may have been hidden during the press, so visibility is tested again; activate()
    // rechecks that it is enabled.
    if (hits(t.location) && shownOnScreen(item_)) item_->activate();
}

void Menu::onTouchCancelled(const Touch&) {
    if (!tracking_) return;
    tracking_ = false;
    item_->setSelected(false);
}

}  // namespace eng

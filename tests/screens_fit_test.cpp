// Every screen fits every phone shape from 320x480 to 1440x3200: each button
// the player can see lies in the window, and a popup's pictures, labels and
// buttons lie on its frame.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/label.h"
#include "phone_shapes.h"
#include "profile/level_setup.h"
#include "screens/zq_level.h"
#include "screens/zq_main.h"
#include "screens/zq_shop.h"
#include "screens/zq_skill.h"
#include "screens_fixture.h"

namespace {

// Converts two opposite corners into window space and rebuilds the box with min and abs, so a
// mirrored node, whose corners swap sides, still gets a positive width and height. Two corners are
// enough as long as the node is turned by whole quarter turns.
eng::Rect windowBox(const eng::Node& node) {
    const eng::Size size = node.contentSize();
    const eng::Vec2 low = node.convertToWorldSpace({0, 0});
    const eng::Vec2 high = node.convertToWorldSpace({size.width, size.height});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

::testing::AssertionResult liesIn(const eng::Rect& inner, const eng::Rect& outer, float slack = 0.5f) {
    // The slack forgives rounding at the edges: against a window that starts at 0, a left edge at
    // -0.4 still passes and one at -0.6 fails.
    if (inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
        inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << inner.minX() << ".." << inner.maxX() << ", " << inner.minY() << ".." << inner.maxY()
           << ") is not inside (" << outer.minX() << ".." << outer.maxX() << ", " << outer.minY() << ".."
           << outer.maxY() << ")";
}

// A node counts as shown when neither it nor a parent up to the root is hidden. The walk ends at
// null, so a null node reads as shown and callers check for null first.
bool shown(const eng::Node* node) {
    for (; node != nullptr; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

/// Every button the player can see under `node`.
void gatherButtons(eng::Node& node, std::vector<eng::ButtonItem*>& out) {
    for (const auto& child : node.children()) {
        // A menu that holds a button is a leaf of this walk. Hidden branches are still entered,
        // which is harmless because shown() climbs back through the parents of each button before
        // it is taken.
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get()); menu != nullptr && menu->item() != nullptr) {
            if (shown(menu->item())) out.push_back(menu->item());
            continue;
        }
        gatherButtons(*child, out);
    }
}

/// What lies on a popup's frame: its pictures, labels and buttons.
void collectContent(eng::Node& node, std::vector<eng::Node*>& out) {
    for (const auto& child : node.children()) {
        // Unlike gatherButtons, this walk drops a hidden child together with its whole subtree, so
        // no climb through the parents is needed afterwards.
        if (!child->isVisible()) continue;
        const bool content = dynamic_cast<eng::Sprite*>(child.get()) != nullptr ||
                             dynamic_cast<eng::TextLabel*>(child.get()) != nullptr ||
                             dynamic_cast<eng::NumberLabel*>(child.get()) != nullptr;
        // For a button the item is taken, not the menu around it, because the item has the size
        // that is drawn. A label or picture of zero width, such as an empty text, covers nothing
        // and is left out.
        if (auto* menu = dynamic_cast<eng::Menu*>(child.get()); menu != nullptr && menu->item() != nullptr) {
            out.push_back(menu->item());
        } else if (content && child->contentSize().width > 0) {
            out.push_back(child.get());
        }
        if (dynamic_cast<eng::Menu*>(child.get()) == nullptr) collectContent(*child, out);
    }
}

// One row per screen, or per popup on a screen. The name goes into the failure trace, and an empty
// popup function means that just the buttons are checked.
struct ScreenState {
    const char* name;
    ScreenId id;
    /// Opens the popup to check, or nothing.
    std::function<void(eng::Node*)> popup;
};

// The lambdas cast with static_cast, which checks nothing at run time, so each row's id must open
// the very class its popup casts to.
const ScreenState kStates[] = {
    {"menu", ScreenId::Menu, nullptr},
    {"hub", ScreenId::Hub, nullptr},
    {"hub gift", ScreenId::Hub, [](eng::Node* s) { static_cast<ZQ_Main*>(s)->dealTs(0); }},
    {"map", ScreenId::LevelMap, nullptr},
    {"map prompt", ScreenId::LevelMap, [](eng::Node* s) { static_cast<ZQ_Level*>(s)->level_press(0); }},
    {"map locked", ScreenId::LevelMap, [](eng::Node* s) { static_cast<ZQ_Level*>(s)->level_press(5); }},
    {"story", ScreenId::Story, nullptr},
    {"settings", ScreenId::Settings, nullptr},
    {"help", ScreenId::Help, nullptr},
    {"recommend", ScreenId::Recommend, nullptr},
    {"achievements", ScreenId::Achievements, nullptr},
    {"advisors", ScreenId::Advisors, nullptr},
    {"advisors magic", ScreenId::Advisors,
     [](eng::Node* s) { static_cast<ZQ_Skill*>(s)->dealTs(ZQ_Skill::kMagicLevelUp); }},
    {"advisors hire", ScreenId::Advisors, [](eng::Node* s) { static_cast<ZQ_Skill*>(s)->dealTs(10); }},
    {"shop", ScreenId::Shop, nullptr},
    {"shop conversion", ScreenId::Shop,
     [](eng::Node* s) { static_cast<ZQ_Shop*>(s)->dealTs(ZQ_Shop::kConversion); }},
};

}  // namespace

class ScreensFitTest : public ScreenTest {};

TEST_F(ScreensFitTest, EveryButtonAndPopupFitsEveryPhoneShape) {
    for (const PhoneShape& shape : kPhoneShapes) {
        harness::SessionOptions options;
        options.surface = shape.size;
        // The session starts afresh for each shape, and the window size is read after that because
        // it depends on the new surface.
        restart(options);
        const eng::Size win = eng::Director::get().winSize();
        const eng::Rect window{0, 0, win.width, win.height};
        for (const ScreenState& state : kStates) {
            SCOPED_TRACE(std::string(shape.name) + " " + state.name);
            profile::prepareLevel(1);
            open(state.id);
            eng::Node* screen = session().screen();
            ASSERT_NE(screen, nullptr);
            if (state.popup) state.popup(screen);

            std::vector<eng::ButtonItem*> buttons;
            gatherButtons(*screen, buttons);
            // Without this check a screen that built no buttons would pass, since the loop below
            // would have nothing to test.
            EXPECT_FALSE(buttons.empty());
            for (eng::ButtonItem* button : buttons) EXPECT_TRUE(liesIn(windowBox(*button), window));

            if (!state.popup) continue;
            eng::Node* frame = screen->getChildByTag(20001);
            // The frame and its first child are used right below, so a popup that did not open
            // ends the test here instead of running into a null pointer.
            ASSERT_TRUE(frame != nullptr && frame->isVisible());
            ASSERT_FALSE(frame->children().empty());
            const eng::Rect board = windowBox(*frame->children().front());  // the frame's picture
            EXPECT_TRUE(liesIn(board, window));
            std::vector<eng::Node*> content;
            collectContent(*frame, content);
            // The content is gathered parents first, so entry 0 is the frame's own picture, the
            // board the others are measured against. Counting starts at 1 to skip it.
            for (std::size_t k = 1; k < content.size(); ++k)
                EXPECT_TRUE(liesIn(windowBox(*content[k]), board)) << k;
        }
    }
}

// On every phone surface the settings panel, the games' list frame and the
// achievement pages hold what the screens put on them, and no text runs into
// another or under a medal.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/scroll_view.h"
#include "phone_shapes.h"
#include "screens/zq_achievement.h"
#include "screens/zq_set.h"
#include "screens/zq_tuijian.h"
#include "screens_fixture.h"

namespace {

/// The window rectangle a node covers.
eng::Rect boxOf(const eng::Node* node) {
    // Both opposite corners are converted, so the scale and position of the node's parents are
    // counted. On a mirrored node the far corner comes out lower; taking the minimum and the
    // absolute difference keeps the size positive: corners at x 120 and 80 give x 80 and width 40.
    const eng::Size size = node->contentSize();
    const eng::Vec2 low = node->convertToWorldSpace({0, 0});
    const eng::Vec2 high = node->convertToWorldSpace({size.width, size.height});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y)};
}

/// Whether `inner` lies within `outer`, allowing `slack` window points.
bool holds(const eng::Rect& outer, const eng::Rect& inner, float slack = 0.5f) {
    // Each side may stick out by up to the slack, which absorbs rounding: within 0 to 100, an
    // inner span of -0.4 to 100.4 passes and one starting at -0.6 does not.
    return inner.minX() >= outer.minX() - slack && inner.minY() >= outer.minY() - slack &&
           inner.maxX() <= outer.maxX() + slack && inner.maxY() <= outer.maxY() + slack;
}

// Writes a rectangle as its lower and upper corners for failure messages; the tests also use it to
// name the surface under test.
std::string describe(const eng::Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ")-(" +
           std::to_string(r.maxX()) + ", " + std::to_string(r.maxY()) + ")";
}

/// The sprites among `parent`'s children showing frame `name`, in order.
std::vector<eng::Sprite*> spritesShowing(eng::Node* parent, const std::string& name) {
    // Only direct children are searched, and the frame name must match exactly. Results keep child
    // order, which the achievement test relies on to pair entries by index.
    std::vector<eng::Sprite*> found;
    for (const auto& child : parent->children()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
        if (sprite != nullptr && sprite->displayFrame() != nullptr && sprite->displayFrame()->name == name)
            found.push_back(sprite);
    }
    return found;
}

/// The phone shapes' sizes.
std::vector<eng::Size> surfaces() {
    std::vector<eng::Size> sizes;
    for (const PhoneShape& shape : kPhoneShapes) sizes.push_back(shape.size);
    return sizes;
}

}  // namespace

// Fixture that opens one screen on a chosen surface size and measures its buttons. The tests
// repeat their checks for every phone shape, fetching all nodes again after each openOn().
class InformationLayoutTest : public ScreenTest {
  protected:
    // The surface is a session option, so the session is restarted with it before the screen is
    // opened and laid out.
    void openOn(eng::Size surface, ScreenId id) {
        harness::SessionOptions options;
        options.surface = surface;
        restart(options);
        open(id);
    }
    // Measures the menu's item, the part that is drawn and pressed, not the menu node around it. A
    // missing menu or item gives a default rectangle.
    eng::Rect buttonBox(eng::Node* parent, int tag) {
        auto* menu = dynamic_cast<eng::Menu*>(parent->getChildByTag(tag));
        return menu != nullptr && menu->item() != nullptr ? boxOf(menu->item()) : eng::Rect{};
    }
};

TEST_F(InformationLayoutTest, TheSettingsPanelHoldsBothSwitches) {
    for (eng::Size surface : surfaces()) {
        SCOPED_TRACE(describe({0, 0, surface.width, surface.height}));
        openOn(surface, ScreenId::Settings);
        eng::Node* screen = session().screen();
        const auto panel = spritesShowing(screen, "set_bg.png");
        // Exactly one panel is required before panel[0] is used; a second one would leave it
        // unclear which should hold the switches.
        ASSERT_EQ(panel.size(), 1u);
        for (int tag : {ZQ_Set::kMusicOnTag, ZQ_Set::kMusicOffTag, ZQ_Set::kSoundOnTag, ZQ_Set::kSoundOffTag})
            EXPECT_TRUE(holds(boxOf(panel[0]), buttonBox(screen, tag))) << tag;
    }
}

TEST_F(InformationLayoutTest, TheListFrameHoldsEachGameAndItsButtonSideBySide) {
    for (eng::Size surface : surfaces()) {
        SCOPED_TRACE(describe({0, 0, surface.width, surface.height}));
        openOn(surface, ScreenId::Recommend);
        eng::Node* screen = session().screen();
        const auto frame = spritesShowing(screen, "tj_bg.png");
        ASSERT_EQ(frame.size(), 1u);
        const eng::Rect list = boxOf(frame[0]);
        // Picture names and download tags both run on from the game's index: game 2 has
        // tj_name2_and.png and the tag kFirstDownloadTag + 2.
        for (int k = 0; k < ZQ_TuiJian::kGameCount; ++k) {
            SCOPED_TRACE(k);
            const auto picture = spritesShowing(screen, "tj_name" + std::to_string(k) + "_and.png");
            ASSERT_EQ(picture.size(), 1u);
            const eng::Rect game = boxOf(picture[0]);
            const eng::Rect button = buttonBox(screen, ZQ_TuiJian::kFirstDownloadTag + k);
            EXPECT_TRUE(holds(list, game)) << describe(game) << " in " << describe(list);
            EXPECT_TRUE(holds(list, button)) << describe(button) << " in " << describe(list);
            // No slack here: the two may touch but not overlap.
            EXPECT_LE(game.maxX(), button.minX()) << "the picture ends before its button";
        }
    }
}

TEST_F(InformationLayoutTest, EachAchievementsTextsStayOnItsPlateApartAndClearOfTheMedal) {
    for (eng::Size surface : surfaces()) {
        SCOPED_TRACE(describe({0, 0, surface.width, surface.height}));
        openOn(surface, ScreenId::Achievements);
        // The cards, plates, medals and texts are all direct children of the scroll view's
        // container, so they are gathered there and not from the screen.
        eng::Node* container = session().screenAs<ZQ_Achievement>()->cjScroll->container();
        const auto cards = spritesShowing(container, "ts_bg.png");
        const auto plates = spritesShowing(container, "cjk.png");
        const auto medals = spritesShowing(container, "cj0.png");
        std::vector<eng::TextLabel*> texts;
        for (const auto& child : container->children())
            if (auto* label = dynamic_cast<eng::TextLabel*>(child.get())) texts.push_back(label);
        // These counts are what make the indexing below valid: 4 cards of 6 entries make 24 plates
        // and medals, and two texts each make 48. A medal showing another picture would be left
        // out of the list and shift the rest.
        ASSERT_EQ(cards.size(), 4u);
        ASSERT_EQ(plates.size(), 24u);
        ASSERT_EQ(medals.size(), 24u);
        ASSERT_EQ(texts.size(), 48u);  // a name and a condition per entry, in entry order
        for (std::size_t k = 0; k < plates.size(); ++k) {
            SCOPED_TRACE(k);
            const eng::Rect plate = boxOf(plates[k]);
            const eng::Rect medal = boxOf(medals[k]);
            // Entry 7, for example, has its name in texts[14], its condition in texts[15] and its
            // plate on cards[1], since 7 / 6 is 1.
            const eng::Rect name = boxOf(texts[2 * k]);
            const eng::Rect condition = boxOf(texts[2 * k + 1]);
            EXPECT_TRUE(holds(boxOf(cards[k / 6]), plate)) << "on its page's card";
            EXPECT_TRUE(holds(plate, medal));
            for (const eng::Rect& text : {name, condition}) {
                EXPECT_TRUE(holds(plate, text)) << describe(text) << " on " << describe(plate);
                EXPECT_GE(text.minX(), medal.maxX()) << "clear of the medal";
            }
            // Window y grows upwards, so the name's lower edge must be at or above the condition's
            // upper edge.
            EXPECT_GE(name.minY(), condition.maxY()) << "the name above its condition, apart";
        }
    }
}

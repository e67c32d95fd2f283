// The play screen's heads-up display: its nodes by tag and z-order, the
// skill buttons by the advisors hired, the magic bar and the target stamp.

#include <algorithm>

#include "board_fixture.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "shell/scaling.h"

namespace {

// Puts the play screen into a known state and reads its nodes back, by tag or through the pointers
// in hud(). Hired advisors are written to the profile before startLevel, while magic is set
// afterwards with setUp and shows without a loop step. The target stamp is the exception: it needs
// a real clear, played until the board rests.
class HudTest : public BoardTest {
  protected:
    // False for a missing node as well as a hidden one, so an EXPECT_FALSE on it does not prove
    // that the node exists.
    bool shown(int tag) {
        const eng::Node* node = game().getChildByTag(tag);
        return node != nullptr && node->isVisible();
    }
};

}  // namespace

TEST_F(HudTest, TheScreenHoldsItsTaggedNodesAtTheirZOrders) {
    startLevel(2);
    struct Tagged {
        int tag, z;
        bool visible;
    };
    for (const Tagged& t : {Tagged{6000, 6, true}, Tagged{6001, 6, true}, Tagged{8000, 8000, false},
                            Tagged{8001, 8001, false}, Tagged{8002, 8002, false}, Tagged{10, 11, true},
                            Tagged{20000, 10000, false}, Tagged{20001, 10000, false}}) {
        // Looks among the game's children by tag; the assert stops the test before a missing node
        // is dereferenced.
        const eng::Node* node = game().getChildByTag(t.tag);
        ASSERT_NE(node, nullptr) << "tag " << t.tag;
        EXPECT_EQ(node->zOrder(), t.z) << "tag " << t.tag;
        EXPECT_EQ(node->isVisible(), t.visible) << "tag " << t.tag;
    }
    EXPECT_EQ(game().hud().timeOutSprite->zOrder(), 10000);
    EXPECT_FLOAT_EQ(game().hud().timeOutSprite->scale(), 0.01f);
    EXPECT_EQ(game().hud().targetBadge->zOrder(), 5000);
    EXPECT_EQ(game().hud().skillTip->zOrder(), 99999);
    for (eng::Sprite* banner : game().hud().oooBanner) {
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->zOrder(), 50000);
        EXPECT_FALSE(banner->isVisible());
    }
    // The lookup returns a plain node, so the cast also checks that tag 6000 is a number label;
    // any other type gives null.
    auto* capacity = dynamic_cast<eng::NumberLabel*>(game().getChildByTag(6000));
    ASSERT_NE(capacity, nullptr);
    EXPECT_EQ(capacity->string(), "20");
    EXPECT_EQ(game().hud().timeLabel->string(), "30");
    EXPECT_EQ(game().hud().scoreLabel->string(), "0");
}

TEST_F(HudTest, WithNoAdvisorHiredOnlyTheEmptySeatsShow) {
    startLevel(2);
    EXPECT_TRUE(shown(5000));
    EXPECT_TRUE(shown(5001));
    for (int tag : {5002, 5003, 5004, 5005, 5006, 5007}) EXPECT_FALSE(shown(tag)) << tag;
    // 20 is the whole capacity here, so even a full bar must not bring up a ready button for an
    // empty seat.
    game().setUp({.magic = 20});
    EXPECT_FALSE(shown(5004));
    EXPECT_FALSE(shown(5005));
}

TEST_F(HudTest, AHiredAdvisorsButtonTurnsReadyAtItsCost) {
    profile().set(profile().r0_o(), true);
    profile().set(profile().m_v(), 60);
    startLevel(2);
    EXPECT_TRUE(shown(5002));
    EXPECT_TRUE(shown(5006));
    EXPECT_FALSE(shown(5000));
    EXPECT_TRUE(shown(5001)) << "the other seat is still empty";
    // One below the cost and then exactly the cost: 29 keeps 5002 and hides 5004, 30 swaps them,
    // so the comparison includes the cost itself.
    game().setUp({.magic = 29});
    EXPECT_TRUE(shown(5002));
    EXPECT_FALSE(shown(5004));
    game().setUp({.magic = 30});  // the level-1 lightning's cost
    EXPECT_FALSE(shown(5002));
    EXPECT_TRUE(shown(5004));
}

TEST_F(HudTest, TheMagicBarSlidesFromEmptyToFull) {
    startLevel(2);
    // The distance scales with the window: at a width of 640 it is 640 / 320 * 224 = 448, so 10 of
    // 20 magic puts the fill at 224. Only x moves; y keeps its design height.
    const float full = game().winSize().width / 320.0f * 224.0f;
    EXPECT_FLOAT_EQ(game().hud().magicFill->position().x, 0.0f);
    game().setUp({.magic = 10});
    EXPECT_FLOAT_EQ(game().hud().magicFill->position().x, full / 2);
    game().setUp({.magic = 20});
    EXPECT_FLOAT_EQ(game().hud().magicFill->position().x, full);
    EXPECT_FLOAT_EQ(game().hud().magicFill->position().y, designPoint(16, 65).y);
}

TEST_F(HudTest, TheMagicFillNeverShowsLeftOfTheFramesRoundedEnd) {
    startLevel(2);
    const eng::Sprite* frame = nullptr;
    for (const auto& child : game().children()) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get());
        // The frame is picked out by its z-order and exact position, so moving either in the game
        // makes the search fail at the assert below.
        if (sprite && sprite->zOrder() == 5 && sprite->position() == designPoint(-8, 65)) frame = sprite;
    }
    ASSERT_NE(frame, nullptr);
    const eng::Rect outline = frame->boundingBox();
    // The clip is optional, and the loop dereferences it unchecked.
    ASSERT_TRUE(game().hud().magicFill->clipInParent().has_value());
    for (int magic : {1, 10, 20}) {
        SCOPED_TRACE(magic);
        game().setUp({.magic = magic});
        const eng::Rect fill = game().hud().magicFill->boundingBox();
        const eng::Rect& clip = *game().hud().magicFill->clipInParent();
        // What shows is the overlap of fill and clip, so it starts at the larger of the two left
        // edges and, below, ends at the smaller of the two right ones.
        const float shownFrom = std::max(fill.minX(), clip.minX());
        // The rounded end is the frame's leftmost twentieth and more.
        EXPECT_GE(shownFrom, outline.minX() + outline.size.width / 20.0f);
        EXPECT_LE(std::min(fill.maxX(), clip.maxX()), outline.maxX());
        EXPECT_GE(clip.minY(), outline.minY());
        EXPECT_LE(clip.maxY(), outline.maxY());
    }
}

TEST_F(HudTest, TheTargetStampPopsOnceWhenTheTargetIsFirstReached) {
    startLevel(2);
    // Lowered after the level has started so that the single clear of five pieces is enough to
    // reach it.
    profile().winScore1 = 30;
    arrange({{cell(1, 0), "3"}, {cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}, {cell(5, 0), "3"}});
    tap(3, 0);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_TRUE(game().hud().isTargetReached);
    EXPECT_TRUE(game().hud().targetBadge->isVisible());
    // Gives the pop time to finish, since the stamp comes to rest at scale 1.
    session().advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(game().hud().targetBadge->scale(), 1.0f);
    // A second time nothing pops again.
    game().hud().targetBadge->setScale(3.0f);
    // The scale of 3 set above is a marker: another pop would drive it back towards 1, so finding
    // 3 after this second clear shows that none ran.
    arrange({{cell(2, 0), "3"}, {cell(3, 0), "3"}, {cell(4, 0), "3"}});
    tap(3, 0);
    ASSERT_TRUE(stepUntilRest());
    EXPECT_FLOAT_EQ(game().hud().targetBadge->scale(), 3.0f);
}

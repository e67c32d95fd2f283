// Scene-graph order, lookups and transforms, and the content sizes of the
// drawable nodes that layouts and hit tests depend on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"

namespace {

using eng::Size;
using eng::Vec2;

// Builds small node trees and checks their order, geometry and draw counts. Geometry is read
// straight from the nodes, while visibility and clipping are judged by drawsOf, which puts a node
// into a scene and has the headless backend render it once, without the director's loop. The 640
// by 960 frame and the 320 by 480 design fix the window at 320 by 480 points, the size a new layer
// takes on.
class EngineNode : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        director().setFrameSize({640, 960});
        director().setDesignResolution({320, 480});
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    // The node passed in must have no parent: addChild would refuse it, and the count would be
    // that of an empty scene.
    static int drawsOf(const std::shared_ptr<eng::Node>& node) {
        auto scene = eng::Scene::create();
        scene->addChild(node);
        auto& backend = dynamic_cast<eng::HeadlessBackend&>(*director().backend());
        backend.render(scene.get());
        return backend.lastDrawCount();
    }
};

std::shared_ptr<eng::Node> sized(float w, float h) {
    auto n = eng::Node::create();
    n->setContentSize({w, h});
    return n;
}

// Sorted by z the children are a (-1), d (0), then b and c (1) in the order they were added. A tag
// search takes the first match in that order, so tag 10 finds b until reorderChild puts it behind
// c; removeChildByTag(10) then takes c alone and leaves b.
TEST_F(EngineNode, ChildrenAreOrderedByZThenArrivalAndTagsSearchDirectChildrenOnly) {
    auto root = eng::Node::create();
    eng::Node* b = root->addChild(eng::Node::create(), 1, 10);
    eng::Node* a = root->addChild(eng::Node::create(), -1, 20);
    eng::Node* c = root->addChild(eng::Node::create(), 1, 10);  // same z and tag as b, later
    eng::Node* d = root->addChild(eng::Node::create(), 0, 30);
    a->addChild(eng::Node::create(), 0, 40);
    std::vector<eng::Node*> order;
    for (const auto& child : root->children()) order.push_back(child.get());
    EXPECT_EQ(order, (std::vector<eng::Node*>{a, d, b, c}));
    EXPECT_EQ(root->getChildByTag(10), b);
    EXPECT_EQ(root->getChildByTag(40), nullptr);
    root->reorderChild(b, 1);  // moves behind its equals
    EXPECT_EQ(root->getChildByTag(10), c);
    root->removeChildByTag(10);
    EXPECT_EQ(root->getChildByTag(10), b);
    EXPECT_EQ(root->children().size(), 3u);
}

TEST_F(EngineNode, AddingANodeThatHasAParentIsRefused) {
    auto one = eng::Node::create();
    auto two = eng::Node::create();
    auto child = eng::Node::create();
    one->addChild(child);
    two->addChild(child);
    EXPECT_EQ(child->parent(), one.get());
    EXPECT_TRUE(two->children().empty());
}

// The anchor of the content sits on the position. Half of 40 by 20 is (20, 10), so at (10, 10) the
// box starts at (-10, 0), which is (90, 50) in the world with the parent at (100, 50). At twice
// the size it starts at 10 - 40 = -30 and 10 - 20 = -10.
TEST_F(EngineNode, AnchorPositionScaleAndRotationPlaceTheContent) {
    auto parent = sized(0, 0);
    parent->setPosition(100, 50);
    auto* child = parent->addChild(sized(40, 20));
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    EXPECT_EQ(child->boundingBox(), eng::Rect(-10, 0, 40, 20));
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(90, 50));
    child->setScale(2.0f);
    EXPECT_EQ(child->boundingBox(), eng::Rect(-30, -10, 80, 40));
    child->setScale(1.0f);
    child->setRotation(90.0f);  // clockwise: the content's right edge now points down
    // The point (40, 10) lies 20 to the right of the anchor, which is at (110, 60) in the world. A
    // quarter turn clockwise puts it 20 below instead, at (110, 40).
    const Vec2 right = child->convertToWorldSpace({40, 10});
    EXPECT_NEAR(right.x, 110.0f, 1e-4f);
    EXPECT_NEAR(right.y, 40.0f, 1e-4f);
    const Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40.0f, 1e-4f);
    EXPECT_NEAR(back.y, 10.0f, 1e-4f);
}

TEST_F(EngineNode, LayersIgnoreTheAnchorForPositionAndFillTheWindow) {
    auto layer = eng::Layer::create();
    EXPECT_EQ(layer->contentSize(), Size(320, 480));
    layer->setPosition(5, 6);
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(5, 6));
    // The centre (160, 240) stays in place, so halving the size pulls the corner in by 160 * 0.5 =
    // 80 and 240 * 0.5 = 120.
    layer->setScale(0.5f);  // around its centre
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(5 + 80, 6 + 120));
    EXPECT_EQ(eng::ColorLayer::create({0, 0, 0, 120})->opacity(), 120);
}

TEST_F(EngineNode, HiddenNodesAndTheirChildrenAreNotDrawn) {
    director().frames().addFrame(
        "x.png", std::make_shared<eng::SpriteFrame>(eng::SpriteFrame{
                     director().backend()->placeholderTexture("x", {8, 8}), {0, 0, 8, 8}, "x"}));
    auto holder = eng::Node::create();
    auto* sprite = holder->addChild(eng::Sprite::withFrame("x.png"));
    sprite->addChild(eng::Sprite::withFrame("x.png"), -1);
    holder->addChild(eng::Sprite::withFrame("x.png"));
    EXPECT_EQ(drawsOf(holder), 3);
    // Hiding this sprite takes its child along, so two of the three draws go.
    sprite->setVisible(false);
    holder->removeFromParent();
    EXPECT_EQ(drawsOf(holder), 1);
}

TEST_F(EngineNode, AClipInTheParentsSpaceHidesWhatLiesOutsideItChildrenIncluded) {
    director().frames().addFrame(
        "x.png", std::make_shared<eng::SpriteFrame>(eng::SpriteFrame{
                     director().backend()->placeholderTexture("x", {8, 8}), {0, 0, 8, 8}, "x"}));
    struct Case {
        Vec2 holderAt;  // the clip moves with the parent's space
        Vec2 spriteAt;
        int draws;  // the sprite and its child
    };
    // The clip is compared in the parent's coordinates. In the last case the sprite stands at 200
    // - 150 = 50 in the window, yet its own x of -150 is outside 0 to 100. At y 103 a centred
    // sprite 8 points high reaches down to 99, just below the top edge at 100.
    const Case cases[] = {
        {{0, 0}, {50, 50}, 2},      // inside
        {{0, 0}, {50, 150}, 0},     // above the clip: neither it nor its child shows
        {{0, 0}, {50, 103}, 2},     // crossing the edge: the part inside shows
        {{0, 100}, {50, 50}, 2},    // the parent moved, the clip with it
        {{200, 0}, {-150, 50}, 0},  // in the window where the clip was, outside it now
    };
    for (const Case& c : cases) {
        auto holder = eng::Node::create();
        holder->setPosition(c.holderAt);
        auto* sprite = holder->addChild(eng::Sprite::withFrame("x.png"));
        sprite->addChild(eng::Sprite::withFrame("x.png"));
        sprite->setPosition(c.spriteAt);
        sprite->setClipInParent(eng::Rect{0, 0, 100, 100});
        EXPECT_EQ(drawsOf(holder), c.draws)
            << c.holderAt.x << "," << c.holderAt.y << " / " << c.spriteAt.x << "," << c.spriteAt.y;
    }
}

TEST_F(EngineNode, TextLabelsMeasureByTheHeadlessRule) {
    struct Case {
        const char* text;
        float size;
        Size box;
        Size expected;
    };
    // An ASCII character is half the font size wide and a line is 1.25 times the size high, so
    // "abcd" at 20 measures 4 * 10 = 40 by 25. With two lines the wider one counts, 6 * 5 = 30,
    // and the heights add up to 2 * 12.5 = 25. Empty text keeps the height of one line, and a
    // given box replaces the measured size.
    const std::vector<Case> cases = {
        {"abcd", 20, {}, {40, 25}},
        {"金币x2", 20, {}, {60, 25}},  // two CJK characters at full size, two ASCII at half
        {"ab\nabcdef", 10, {}, {30, 25}},
        {"", 16, {}, {0, 20}},
        {"任意文字", 12, {200, 60}, {200, 60}},
    };
    for (const Case& c : cases) {
        auto label = eng::TextLabel::create(c.text, "Courier-Bold", c.size, c.box);
        EXPECT_EQ(label->contentSize(), c.expected) << c.text;
        EXPECT_EQ(label->anchorPoint(), Vec2(0.5f, 0.5f));
    }
    auto label = eng::TextLabel::create("a", "Courier-Bold", 20);
    label->setString("abc");
    EXPECT_EQ(label->contentSize(), Size(30, 25));
    EXPECT_EQ(label->string(), "abc");
    EXPECT_EQ(drawsOf(label), 1);
}

TEST_F(EngineNode, NumberLabelIsOneGlyphPerCharacter) {
    auto label = eng::NumberLabel::create("0", "num_gk.png", 18, 24);
    EXPECT_EQ(label->contentSize(), Size(18, 24));
    label->setString("12345");
    EXPECT_EQ(label->contentSize(), Size(90, 24));
    // An anchor at the right keeps the right edge where it was as digits are added.
    label->setAnchorPoint({1.0f, 0.5f});
    label->setPosition(200, 100);
    // Five digits of 18 points make 90, so the box runs from 110 to 200.
    EXPECT_FLOAT_EQ(label->boundingBox().maxX(), 200.0f);
    EXPECT_EQ(drawsOf(label), 5);
}

}  // namespace

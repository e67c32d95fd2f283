// Changes to the tree from inside call-backs and steps: the node whose
// call-back is running stays alive until it returns, whatever it removes or
// stops. Run under AddressSanitizer, these tests prove it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"

namespace {

namespace act = eng::act;

// Removes nodes, stops actions and replaces scenes from inside running call-backs, then looks at
// what is still alive and what still runs. Tests build nodes under scene_, which the director
// runs, and start actions or scheduled steps on them; the call-backs fire while frames advances
// time by 1/60 s a step. Weak pointers tell whether a node was really freed, so a test must give
// up its own shared pointer before it checks one.
class EngineLifetime : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        scene_ = eng::Scene::create();
        director().runWithScene(scene_);
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(1.0f / 60.0f);
    }
    std::shared_ptr<eng::Scene> scene_;
};

TEST_F(EngineLifetime, NodeRemovingItselfFromItsOwnCallbackLivesUntilItReturns) {
    auto owned = eng::Node::create();
    std::weak_ptr<eng::Node> watch = owned;
    // Moving the pointer leaves the tree as the only lasting owner; a copy kept here would hold
    // the node alive and watch could not expire.
    eng::Node* node = scene_->addChild(std::move(owned), 0, 7);
    bool touchedAfterRemoval = false;
    // The delay is over after about 3 frames (0.05 * 60), so the removal falls well inside the 10
    // frames run below.
    node->runAction(act::seq(act::delay(0.05f), act::callFuncN([&](eng::Node* self) {
                                 self->removeFromParent();
                                 // Still valid: the action manager holds the node during the call-back.
                                 self->setPosition(1, 2);
                                 touchedAfterRemoval = self->position() == eng::Vec2(1, 2);
                             }),
                             act::moveBy(1.0f, {100, 0})));
    frames(10);
    EXPECT_TRUE(touchedAfterRemoval);
    EXPECT_EQ(scene_->getChildByTag(7), nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineLifetime, NodeRemovingItsParentFromItsCallbackIsSafe) {
    auto parentOwned = eng::Node::create();
    std::weak_ptr<eng::Node> parentWatch = parentOwned;
    eng::Node* parent = scene_->addChild(std::move(parentOwned));
    auto childOwned = eng::Node::create();
    std::weak_ptr<eng::Node> childWatch = childOwned;
    eng::Node* child = parent->addChild(std::move(childOwned));
    // The test keeps its own pointer to the sibling, which therefore outlives the parent. Its
    // count can then stop only because the removal cleaned up its actions, not because the node
    // was freed.
    auto sibling = eng::Node::create();
    parent->addChild(sibling);
    int siblingSteps = 0;
    sibling->runAction(
        act::repeatForever(act::seq(act::delay(0.01f), act::callFunc([&] { ++siblingSteps; }))));

    bool parentGoneInside = false;
    child->runAction(act::seq(act::delay(0.05f), act::callFuncN([&](eng::Node* self) {
                                  // The tree holds the last pointer to the parent, so the parent
                                  // is freed during this very call, while the child survives until
                                  // the call-back returns. The child's parent pointer has to be
                                  // cleared at that moment, or it would dangle.
                                  self->parent()->removeFromParent();
                                  parentGoneInside = parentWatch.expired() && self->parent() == nullptr;
                                  self->setVisible(false);
                              })));
    frames(10);
    EXPECT_TRUE(parentGoneInside);
    EXPECT_TRUE(childWatch.expired());
    const int stepsAtRemoval = siblingSteps;
    frames(10);
    EXPECT_EQ(siblingSteps, stepsAtRemoval);  // the sibling's actions went with the parent
    EXPECT_TRUE(scene_->children().empty());
}

TEST_F(EngineLifetime, StoppingAllActionsFromACallbackEndsTheSequenceThere) {
    auto node = eng::Node::create();
    scene_->addChild(node);
    int after = 0;
    node->runAction(act::moveBy(1.0f, {0, 100}));
    // The call-back stops the very sequence it belongs to, so the steps behind it must be given
    // up, even though the node is still in the tree.
    node->runAction(act::seq(act::callFuncN([](eng::Node* self) { self->stopAllActions(); }),
                             act::callFunc([&] { ++after; }), act::moveBy(0.1f, {50, 0})));
    frames(30);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
    // The first action may have had its first frame, no more.
    EXPECT_LE(node->position().y, 100.0f / 60.0f + 1e-3f);
    EXPECT_EQ(node->position().x, 0.0f);
}

TEST_F(EngineLifetime, CallbackMayStartActionsAndStopOthersOnItsNode) {
    auto node = eng::Node::create();
    scene_->addChild(node);
    eng::Action* other = node->runAction(act::tagged(act::moveBy(1.0f, {0, 100}), 5));
    ASSERT_EQ(node->getActionByTag(5), other);
    // The tagged move rises 100 points a second and is stopped after about 0.1 s, near y 10, so
    // the limit of 20 below is a loose one. The move started here has to survive that stop and run
    // its full 20 points.
    node->runAction(act::seq(act::delay(0.1f), act::callFuncN([](eng::Node* self) {
                                 self->stopActionByTag(5);
                                 self->runAction(act::moveBy(0.1f, {20, 0}));
                             })));
    frames(60);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_FLOAT_EQ(node->position().x, 20.0f);
    EXPECT_LT(node->position().y, 20.0f);
}

TEST_F(EngineLifetime, ScheduledStepMayReplaceTheSceneAndUnscheduleItself) {
    auto layer = eng::Layer::create();
    std::weak_ptr<eng::Layer> watch = layer;
    scene_->addChild(layer);
    int steps = 0;
    eng::Layer* raw = layer.get();
    layer->schedule(
        "step",
        [&steps, raw] {
            ++steps;
            if (steps == 2) {
                director().replaceScene(eng::Scene::create(), 0.1f);
                // The next statement still reads raw from this closure, so the closure has to stay
                // alive although its own entry has just been removed.
                raw->unschedule("step");
                raw->schedule(
                    "other", [] {}, 0.0f);
            }
        },
        0.03f);
    layer.reset();
    scene_.reset();  // only the director holds the old scene now
    frames(60);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(director().runningScene()->children().empty());
}

// Removal with false puts steps and actions on hold: 10 frames move the node 60 * 10 / 60 = 10
// points, the 10 frames outside the tree add nothing, and the next 10 bring it to 20. Removal with
// true drops both, so adding the node again restarts nothing.
TEST_F(EngineLifetime, RemovalWithoutCleanupPausesAndReAddingResumes) {
    auto node = eng::Node::create();
    scene_->addChild(node);
    int steps = 0;
    node->schedule(
        "count", [&] { ++steps; }, 0.0f);
    node->runAction(act::moveBy(1.0f, {60, 0}));
    frames(10);
    node->removeFromParent(false);
    frames(10);
    EXPECT_EQ(steps, 10);
    EXPECT_NEAR(node->position().x, 10.0f, 1e-3f);
    scene_->addChild(node);
    frames(10);
    EXPECT_EQ(steps, 20);
    EXPECT_NEAR(node->position().x, 20.0f, 1e-3f);
    node->removeFromParent(true);
    scene_->addChild(node);
    frames(10);
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

}  // namespace

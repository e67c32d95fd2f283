// Targeted touches: priority order, swallowing, button menus before layers
// that claim everything, and handlers that change the registry mid-dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/director.h"
#include "engine/core/menu.h"

namespace {

using eng::Touch;
using eng::Vec2;

// The same point fills all three positions, so the touch carries no movement of its own.
Touch touchAt(Vec2 p) {
    return {0, p, p, p};
}

/// Records what it receives into a shared journal.
class Recorder : public eng::TouchHandler {
  public:
    // Several recorders write to one journal, held by reference, so it shows the order of calls
    // across handlers and must outlive them all.
    Recorder(std::string name, std::vector<std::string>& journal, bool claims)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}
    bool onTouchBegan(const Touch&) override {
        journal_.push_back(name_ + " began");
        // The hook runs before the claim is returned, so a test can change the registry while the
        // dispatcher is still in the middle of its offer.
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(const Touch&) override { journal_.push_back(name_ + " moved"); }
    void onTouchEnded(const Touch&) override { journal_.push_back(name_ + " ended"); }
    std::function<void()> onBegan;

  private:
    std::string name_;
    std::vector<std::string>& journal_;
    bool claims_;
};

// The director is a singleton, so it is reset both before and after a test to keep handlers and
// scenes from reaching the next one.
class EngineTouch : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setBackend(std::make_unique<eng::HeadlessBackend>());
        director().setFrameSize({320, 480});
        scene_ = eng::Scene::create();
        director().runWithScene(scene_);
    }
    void TearDown() override { director().reset(); }
    static eng::Director& director() { return eng::Director::get(); }
    static eng::TouchDispatcher& touches() { return director().touches(); }
    // A whole touch at one spot. A handler that claims it is expected to journal three entries,
    // one that declines just the first.
    static void tap(Vec2 p) {
        touches().touchBegan(touchAt(p));
        touches().touchMoved(touchAt(p));
        touches().touchEnded(touchAt(p));
    }
    std::shared_ptr<eng::Scene> scene_;
    std::vector<std::string> journal_;
};

// The offer runs first (-1), then top (0, newer than covered). Top claims and swallows, so covered
// and late hear nothing. First declined, so it gets no moved or ended either.
TEST_F(EngineTouch, LowerPriorityFirstNewestAmongTiesAndSwallowingStopsTheOffer) {
    Recorder late("late", journal_, true), first("first", journal_, false),
        covered("covered", journal_, true), top("top", journal_, true);
    touches().add(&late, 5, true);
    touches().add(&first, -1, false);  // claims nothing, sees the offer first
    touches().add(&covered, 0, true);
    touches().add(&top, 0, true);  // same priority, registered later: it sits on top
    tap({1, 1});
    const std::vector<std::string> expected = {"first began", "top began", "top moved", "top ended"};
    EXPECT_EQ(journal_, expected);
}

// View claims without swallowing, so the offer goes on to screen. Both then receive each later
// phase, still in priority order.
TEST_F(EngineTouch, NonSwallowingClaimerSharesTheTouch) {
    Recorder view("view", journal_, true), screen("screen", journal_, true);
    touches().add(&view, 0, false);
    touches().add(&screen, 1, true);
    tap({1, 1});
    const std::vector<std::string> expected = {"view began",   "screen began", "view moved",
                                               "screen moved", "view ended",   "screen ended"};
    EXPECT_EQ(journal_, expected);
}

TEST_F(EngineTouch, HandlersMayUnregisterThemselvesAndOthersDuringDispatch) {
    Recorder a("a", journal_, true), b("b", journal_, true), c("c", journal_, true);
    touches().add(&a, 0, false);
    touches().add(&b, 1, false);
    touches().add(&c, 2, false);
    // `a` still returns true after it has removed itself, and that late claim must not bring it
    // back. `b` is removed before its turn in the same offer, while `c` must not be skipped
    // because entries ahead of it vanished.
    a.onBegan = [&] {
        touches().remove(&b);  // b must not be offered this touch any more
        touches().remove(&a);  // and a, having left, gets no moves or end
    };
    tap({1, 1});
    const std::vector<std::string> expected = {"a began", "c began", "c moved", "c ended"};
    EXPECT_EQ(journal_, expected);
    EXPECT_FALSE(touches().contains(&a));
    EXPECT_TRUE(touches().contains(&c));
}

// Nothing calls remove() here: destroying the handler has to be enough to drop its entry, or the
// tap would go through a dangling pointer.
TEST_F(EngineTouch, AHandlerDestroyedWhileRegisteredIsNeverCalled) {
    auto doomed = std::make_unique<Recorder>("doomed", journal_, true);
    touches().add(doomed.get(), 0, true);
    doomed.reset();
    tap({1, 1});
    EXPECT_TRUE(journal_.empty());
}

/// A screen-like layer that claims every touch.
class GreedyLayer : public eng::Layer {
  public:
    bool onTouchBegan(const Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class EngineButton : public EngineTouch {
  protected:
    // The base set-up comes first because it creates scene_. The tree owns the screen and the
    // menu; screen_ and menu_ are plain pointers, good only while those nodes stay in it.
    void SetUp() override {
        EngineTouch::SetUp();
        screen_ = scene_->addChild(std::make_shared<GreedyLayer>());
        screen_->registerTouches(0, true);
        auto normal = eng::Node::create();
        normal->setContentSize({40, 20});
        auto pressed = eng::Node::create();
        pressed->setContentSize({40, 20});
        auto item = eng::ButtonItem::create(normal, pressed, [this](eng::ButtonItem*) { ++presses_; });
        menu_ = screen_->addChild(eng::Menu::create(item), 1, 77);
        menu_->setPosition(100, 100);  // the button covers x 80..120, y 90..110
    }
    GreedyLayer* screen_ = nullptr;
    eng::Menu* menu_ = nullptr;
    int presses_ = 0;
};

// The screen swallows touches at priority 0, yet the button gets the first offer and its claim
// keeps the touch from the screen. At (10, 10) the menu declines and the offer moves on.
TEST_F(EngineButton, ButtonWinsOverALayerThatClaimsEveryTouch) {
    tap({100, 100});
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(screen_->began, 0);
    tap({10, 10});  // off the button: the screen gets it
    EXPECT_EQ(presses_, 1);
    EXPECT_EQ(screen_->began, 1);
}

// The press is decided by where the finger lifts, not by where it has been. The second touch
// leaves for (300, 300), comes back to (119, 109) and lifts on the very corner (120, 110), which
// counts as one press.
TEST_F(EngineButton, PressedLookShowsOnlyWhileTheFingerIsOnTheButton) {
    eng::ButtonItem* item = menu_->item();
    touches().touchBegan(touchAt({85, 95}));
    EXPECT_TRUE(item->pressedImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    touches().touchMoved(touchAt({200, 200}));
    EXPECT_FALSE(item->pressedImage()->isVisible());
    EXPECT_TRUE(item->normalImage()->isVisible());
    touches().touchEnded(touchAt({200, 200}));  // released off the button: no press
    EXPECT_EQ(presses_, 0);
    touches().touchBegan(touchAt({85, 95}));
    touches().touchMoved(touchAt({300, 300}));
    touches().touchMoved(touchAt({119, 109}));
    touches().touchEnded(touchAt({120, 110}));  // edges count as on it
    EXPECT_EQ(presses_, 1);
    EXPECT_FALSE(item->pressedImage()->isVisible());
}

TEST_F(EngineButton, ButtonWithoutPressedLookKeepsItsNormalLook) {
    auto normal = eng::Node::create();
    normal->setContentSize({10, 10});
    auto item = eng::ButtonItem::create(normal, nullptr, nullptr);
    // With no pressed image to swap in, selecting the item must not hide the normal one, or the
    // button would disappear while held.
    item->setSelected(true);
    EXPECT_TRUE(item->normalImage()->isVisible());
    EXPECT_EQ(item->pressedImage(), nullptr);
    item->activate();  // no handler: nothing happens
}

// With the menu hidden, the tap falls through to the screen, which counts it. With the screen
// hidden, the menu's own flag is still on, so the button has to look at its ancestors too. Showing
// both again restores the press, so hiding loses no registration.
TEST_F(EngineButton, HiddenMenuOrHiddenAncestorTakesNoTouches) {
    menu_->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(presses_, 0);
    EXPECT_EQ(screen_->began, 1);
    menu_->setVisible(true);
    screen_->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(presses_, 0);
    screen_->setVisible(true);
    tap({100, 100});
    EXPECT_EQ(presses_, 1);
}

TEST_F(EngineButton, HandlerMayRemoveItsOwnMenuAndScreen) {
    // The handler takes down the whole tree, its own menu included, while the touch that called it
    // is still being dispatched. The dispatcher must therefore cope with its target leaving
    // mid-call.
    auto item = eng::ButtonItem::create(eng::Node::create(), nullptr, [this](eng::ButtonItem* self) {
        scene_->removeAllChildren();
        self->setVisible(false);  // still alive here
        ++presses_;
    });
    item->setContentSize({50, 50});
    auto* menu = screen_->addChild(eng::Menu::create(item), 2);
    // The 50 by 50 item around (200, 200) stays clear of the fixture's button, so this tap can
    // press only the new one.
    menu->setPosition(200, 200);
    tap({200, 200});
    EXPECT_EQ(presses_, 1);
    EXPECT_TRUE(scene_->children().empty());
    // From the removal on, menu_ must be treated as dangling: it serves as an address to look up
    // and is not dereferenced.
    EXPECT_FALSE(touches().contains(menu_));
}

TEST_F(EngineButton, TouchesAreOffDuringASceneChange) {
    // At 60 frames a second, 0.5 s is 30 frames. Taps are ignored before the first of them and
    // after the 29th; the 30th ends the change and turns touches back on.
    director().replaceScene(eng::Scene::create(), 0.5f);
    tap({100, 100});
    EXPECT_EQ(presses_, 0);
    for (int i = 0; i < 29; ++i) director().mainLoop(1.0f / 60.0f);
    tap({100, 100});
    EXPECT_EQ(presses_, 0);
    director().mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(touches().isEnabled());
}

/// A popup-like layer that closes itself when touched.
class SelfClosingLayer : public eng::Layer {
  public:
    bool onTouchBegan(const Touch&) override {
        removeFromParent();
        closed = true;  // a member written after the removal: must still be alive
        return true;
    }
    void keyBackClicked() override {
        removeFromParent();
        closed = true;
    }
    bool closed = false;
};

// Ownership moves into the tree, so the layer's own removal gives up the scene's reference. The
// caller has to keep the layer alive until its handler returns, and then let go: the weak pointers
// show that nothing holds on to it.
TEST_F(EngineTouch, LayerMayRemoveItselfFromItsOwnTouchOrKeyHandler) {
    auto touched = std::make_shared<SelfClosingLayer>();
    std::weak_ptr<SelfClosingLayer> touchedWatch = touched;
    touched->registerTouches(0, true);
    scene_->addChild(std::move(touched));
    tap({1, 1});
    EXPECT_TRUE(touchedWatch.expired());

    auto keyed = std::make_shared<SelfClosingLayer>();
    std::weak_ptr<SelfClosingLayer> keyedWatch = keyed;
    keyed->setKeysEnabled(true);
    scene_->addChild(std::move(keyed));
    director().keys().back();
    EXPECT_TRUE(keyedWatch.expired());
    EXPECT_TRUE(scene_->children().empty());
}

/// Counts Back and Menu keys.
class KeyLayer : public eng::Layer {
  public:
    void keyBackClicked() override { ++backs; }
    void keyMenuClicked() override { ++menus; }
    int backs = 0;
    int menus = 0;
};

// Being enabled is not enough: offstage has its keys on but misses the first round because it is
// in no running scene. In the second round it has joined and counts 1, while one, now disabled,
// stays at 1. `two` may be destroyed by its removal, so it is not read again.
TEST_F(EngineTouch, KeysReachEveryEnabledRunningLayer) {
    auto* one = scene_->addChild(std::make_shared<KeyLayer>());
    auto* two = scene_->addChild(std::make_shared<KeyLayer>());
    auto offstage = std::make_shared<KeyLayer>();
    one->setKeysEnabled(true);
    two->setKeysEnabled(true);
    offstage->setKeysEnabled(true);  // not running: waits for onEnter
    director().keys().back();
    director().keys().menu();
    EXPECT_EQ(one->backs, 1);
    EXPECT_EQ(two->menus, 1);
    EXPECT_EQ(offstage->backs, 0);
    two->removeFromParent();
    one->setKeysEnabled(false);
    scene_->addChild(offstage);
    director().keys().back();
    EXPECT_EQ(one->backs, 1);
    EXPECT_EQ(offstage->backs, 1);
}

// A layer remembers its registration while off the stage; the dispatcher lists it once it enters a
// running scene and drops it when it leaves. The test's own shared pointer keeps the layer alive
// between the removal and the second adding.
TEST_F(EngineTouch, LayerTakesTouchesOnlyWhileRunning) {
    auto layer = std::make_shared<GreedyLayer>();
    layer->registerTouches(0, true);
    EXPECT_FALSE(touches().contains(layer.get()));
    scene_->addChild(layer);
    EXPECT_TRUE(touches().contains(layer.get()));
    layer->removeFromParent();
    EXPECT_FALSE(touches().contains(layer.get()));
    scene_->addChild(layer);
    layer->unregisterTouches();
    EXPECT_FALSE(touches().contains(layer.get()));
}

}  // namespace

#pragma once
// The fixture of the level-end, skills and tutorial tests: a level opened
// through the real session and played on by stepping the play loop, with
// readers for the panels' nodes, the sounds played and the saved keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

#include "board/zq_sp.h"
#include "engine/core/label.h"
#include "engine/core/menu.h"
#include "engine/core/settings_store.h"
#include "engine/core/sprite.h"
#include "harness/profile_setup.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "support/game_test.h"

class EndingTest : public GameTest {
  protected:
    ZQ_Game& game() {
        ZQ_Game* g = session().game();
        EXPECT_NE(g, nullptr) << "no play screen is running";
        return *g;
    }
    ZQ_App& profile() { return session().profile(); }

    /// Marks every lesson done, so levels start without their tutorial.
    void skipTutorials() { harness::markLessonsDone(profile()); }

    /// Opens `level` and waits until the board waits for a tap.
    void startLevel(int level) {
        session().startLevel(level);
        ASSERT_NE(session().game(), nullptr) << "level " << level << " did not open";
        ASSERT_TRUE(stepUntil([this] { return game().isAtRest(); })) << "the board never came to rest";
    }

    /// Steps the play loop until `done` holds; false after `maxSteps`.
    bool stepUntil(const std::function<bool()>& done, int maxSteps = 5000) {
        for (int i = 0; i < maxSteps; ++i) {
            if (session().game() != nullptr && done()) return true;
            session().advanceSteps(1);
        }
        return session().game() != nullptr && done();
    }

    /// Lets the clock run out with `score` reached and the whole result
    /// sequence play, stars included. Nothing is tapped meanwhile.
    void finishWithScore(int score) {
        profile().levelScore = score;
        ASSERT_TRUE(stepUntil([this] { return game().gameState() >= 8; })) << "the result sequence stalled";
        session().advanceSeconds(1.0);
    }

    eng::Node* resultPanel() { return game().getChildByTag(ZQ_Game::kResultPanelTag); }
    eng::Node* panelChild(int tag) { return resultPanel()->getChildByTag(tag); }
    bool panelShows(int tag) {
        eng::Node* node = panelChild(tag);
        return node != nullptr && node->isVisible();
    }
    std::string panelNumber(int tag) {
        auto* number = dynamic_cast<eng::NumberLabel*>(panelChild(tag));
        return number != nullptr ? number->string() : "<none>";
    }

    /// Touches the button of `parent` showing `frame`, through the touch path;
    /// false when `parent` has no such button.
    bool touchButton(eng::Node* parent, const std::string& frame) {
        if (parent == nullptr) return false;
        for (const auto& child : parent->children()) {
            auto* menu = dynamic_cast<eng::Menu*>(child.get());
            if (menu == nullptr || menu->item() == nullptr) continue;
            auto* look = dynamic_cast<eng::Sprite*>(menu->item()->normalImage());
            if (look == nullptr || look->displayFrame() == nullptr || look->displayFrame()->name != frame)
                continue;
            session().touch(menu->convertToWorldSpace({0, 0}));
            return true;
        }
        return false;
    }

    /// The sheet frame a sprite of the play screen shows; empty when there is none.
    std::string frameOf(int tag) {
        auto* sprite = dynamic_cast<eng::Sprite*>(game().getChildByTag(tag));
        if (sprite == nullptr || sprite->displayFrame() == nullptr) return "";
        return sprite->displayFrame()->name;
    }

    /// Times sound `path` was handed to the host.
    int played(const std::string& path) {
        const auto& calls = session().hostCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const host::Call& c) {
            if (c.name != "playEffect" || c.args.empty()) return false;
            const auto* text = std::get_if<std::string>(&c.args.front());
            return text != nullptr && *text == path;
        }));
    }

    int savedInt(const std::string& key) { return session().store().getInt(key, -1); }
    bool savedBool(const std::string& key) { return session().store().getBool(key, false); }
};

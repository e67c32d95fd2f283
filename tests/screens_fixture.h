#pragma once
// What the title menu and hub tests share: presses by tag through the real
// touch path, and what the host and the music heard.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/label.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "shell/screen_id.h"
#include "support/game_test.h"

/// The frame a sprite shows; empty for none.
inline std::string frameOf(const eng::Sprite* sprite) {
    return sprite != nullptr && sprite->displayFrame() != nullptr ? sprite->displayFrame()->name : "";
}

class ScreenTest : public GameTest {
  protected:
    /// Touches the centre of the visible button with `tag` among the running
    /// screen's children (or `parent`'s). False when there is none to touch.
    bool tap(int tag, eng::Node* parent = nullptr) {
        eng::Node* holder = parent != nullptr ? parent : session().screen();
        if (holder == nullptr) return false;
        auto* menu = dynamic_cast<eng::Menu*>(holder->getChildByTag(tag));
        if (menu == nullptr || menu->item() == nullptr) return false;
        for (const eng::Node* node = menu; node != nullptr; node = node->parent())
            if (!node->isVisible()) return false;
        const eng::Size size = menu->item()->contentSize();
        session().touch(menu->item()->convertToWorldSpace({size.width / 2, size.height / 2}));
        return true;
    }

    /// Changes to screen `id` and finishes the cross-fade.
    void open(ScreenId id) {
        changeScene(id);
        session().finishTransition();
    }

    /// The window centres of every button the player can see on the running
    /// screen, popups and panels included, in the order the tree holds them.
    std::vector<eng::Vec2> visibleButtons() {
        std::vector<eng::Vec2> centres;
        collectButtons(session().screen(), centres);
        return centres;
    }

    /// Touches the visible button of `parent` whose normal look is `frame`
    /// (buttons that share a tag are told apart so). False when there is none.
    bool tapShowing(eng::Node* parent, const std::string& frame) {
        for (const auto& child : parent->children()) {
            auto* menu = dynamic_cast<eng::Menu*>(child.get());
            if (menu == nullptr || !menu->isVisible() || menu->item() == nullptr) continue;
            if (frameOf(dynamic_cast<eng::Sprite*>(menu->item()->normalImage())) != frame) continue;
            const eng::Size size = menu->item()->contentSize();
            session().touch(menu->item()->convertToWorldSpace({size.width / 2, size.height / 2}));
            return true;
        }
        return false;
    }

    /// How many of `parent`'s visible sprites show `frame`.
    static int picturesShowing(eng::Node* parent, const std::string& frame) {
        int count = 0;
        for (const auto& child : parent->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
                sprite && sprite->isVisible() && frameOf(sprite) == frame)
                ++count;
        return count;
    }
    /// The normal looks of `parent`'s visible buttons, in build order.
    static std::vector<std::string> buttonLooks(eng::Node* parent) {
        std::vector<std::string> frames;
        for (const auto& child : parent->children())
            if (auto* menu = dynamic_cast<eng::Menu*>(child.get()); menu && menu->isVisible())
                frames.push_back(frameOf(dynamic_cast<eng::Sprite*>(menu->item()->normalImage())));
        return frames;
    }
    /// The texts of `parent`'s number labels, in build order.
    static std::vector<std::string> numbersOf(eng::Node* parent) {
        std::vector<std::string> texts;
        for (const auto& child : parent->children())
            if (auto* label = dynamic_cast<eng::NumberLabel*>(child.get())) texts.push_back(label->string());
        return texts;
    }
    /// The texts of `parent`'s visible text labels, in build order.
    static std::vector<std::string> textsOf(eng::Node* parent) {
        std::vector<std::string> texts;
        for (const auto& child : parent->children())
            if (auto* label = dynamic_cast<eng::TextLabel*>(child.get()); label && label->isVisible())
                texts.push_back(label->string());
        return texts;
    }

    /// Times sound effect `path` was handed to the host.
    int played(const std::string& path) {
        int count = 0;
        for (const host::Call& call : session().hostCalls()) {
            const auto* arg = call.args.empty() ? nullptr : std::get_if<std::string>(&call.args[0]);
            if (call.name == "playEffect" && arg != nullptr && *arg == path) ++count;
        }
        return count;
    }

    /// The integer arguments of every call of host operation `name`.
    std::vector<int> intArgsOf(const std::string& name) {
        std::vector<int> args;
        for (const host::Call& call : session().hostCalls()) {
            if (call.name != name) continue;
            const auto* arg = call.args.empty() ? nullptr : std::get_if<int>(&call.args[0]);
            args.push_back(arg != nullptr ? *arg : -1);
        }
        return args;
    }

    /// The first sprite among `parent`'s children showing a frame whose name starts with `stem`.
    static eng::Sprite* spriteShowing(eng::Node* parent, const std::string& stem) {
        for (const auto& child : parent->children()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
            if (sprite != nullptr && sprite->displayFrame() != nullptr &&
                sprite->displayFrame()->name.starts_with(stem))
                return sprite;
        }
        return nullptr;
    }
    /// The picture number a sprite of "<stem><n>.png" shows; -1 for anything else.
    static int pictureOf(const eng::Sprite* sprite, const std::string& stem) {
        if (sprite == nullptr || sprite->displayFrame() == nullptr) return -1;
        const std::string& name = sprite->displayFrame()->name;
        if (!name.starts_with(stem) || name.size() != stem.size() + 5) return -1;
        return name[stem.size()] - '0';
    }

  private:
    static void collectButtons(const eng::Node* node, std::vector<eng::Vec2>& centres) {
        if (node == nullptr || !node->isVisible()) return;
        if (const auto* menu = dynamic_cast<const eng::Menu*>(node); menu && menu->item() != nullptr) {
            const eng::Size size = menu->item()->contentSize();
            centres.push_back(menu->item()->convertToWorldSpace({size.width / 2, size.height / 2}));
        }
        for (const auto& child : node->children()) collectButtons(child.get(), centres);
    }

  protected:
    /// Whether track `track` ("sound/….wav") was started (a build without its
    /// sound files logs the missing track instead).
    bool musicStarted(const std::string& track) {
        const auto& calls = session().musicCalls();
        const bool played = std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.starts_with("play ") && c.ends_with(track);
        });
        return played || session().logged("music missing: " + track);
    }
};

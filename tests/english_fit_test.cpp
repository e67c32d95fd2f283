// English is longer than Chinese: every text the game draws with its font, in
// English, on every screen and at the smallest and the common phone size,
// measured with the window's own face and line breaker. Nothing is cut (a
// boxed text fits its box, a word fits its line) and nothing lies outside the
// panel it is drawn on.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "engine/backends/sdl/sdl_text.h"
#include "engine/core/director.h"
#include "engine/core/label.h"
#include "engine/core/menu.h"
#include "engine/core/sprite.h"
#include "lang/language.h"
#include "screens/zq_skill.h"
#include "support/game_test.h"
#include "ui/widgets.h"

namespace {

struct Box {
    float minX, minY, maxX, maxY;
    [[nodiscard]] bool holds(eng::Vec2 p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
    [[nodiscard]] bool holds(const Box& b, float slack) const {
        return b.minX >= minX - slack && b.maxX <= maxX + slack && b.minY >= minY - slack &&
               b.maxY <= maxY + slack;
    }
    [[nodiscard]] float area() const { return (maxX - minX) * (maxY - minY); }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.minX << "," << b.minY << ")-(" << b.maxX << "," << b.maxY << ")";
}

/// The world box of a node's rectangle (origin, size) in its own space.
Box worldBox(const eng::Node& node, eng::Vec2 origin, eng::Size size) {
    const eng::Vec2 a = node.convertToWorldSpace(origin);
    const eng::Vec2 b = node.convertToWorldSpace({origin.x + size.width, origin.y + size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool shown(const eng::Node& node) {
    for (const eng::Node* n = &node; n != nullptr; n = n->parent())
        if (!n->isVisible() || n->opacity() == 0) return false;
    return true;
}

bool isButton(const eng::Node& node) {
    for (const eng::Node* n = &node; n != nullptr; n = n->parent())
        if (dynamic_cast<const eng::Menu*>(n) != nullptr) return true;
    return false;
}

void collect(const eng::Node& node, std::vector<const eng::TextLabel*>& labels,
             std::vector<const eng::Sprite*>& sprites) {
    if (!node.isVisible()) return;
    if (const auto* label = dynamic_cast<const eng::TextLabel*>(&node)) labels.push_back(label);
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node); sprite && sprite->displayFrame())
        sprites.push_back(sprite);
    for (const auto& child : node.children()) collect(*child, labels, sprites);
}

/// The window's text face, opened as the window opens it.
class WindowFace {
  public:
    WindowFace() {
        ready_ = SDL_Init(0) == 0 && TTF_Init() == 0;
        if (ready_) text_ = std::make_unique<eng::SdlText>(std::string());
    }
    ~WindowFace() {
        text_.reset();
        if (ready_) TTF_Quit();
    }
    WindowFace(const WindowFace&) = delete;
    WindowFace& operator=(const WindowFace&) = delete;
    [[nodiscard]] bool ready() const { return ready_ && text_->measure("Orchard", 20) > 0; }
    eng::SdlText& text() { return *text_; }

  private:
    bool ready_ = false;
    std::unique_ptr<eng::SdlText> text_;
};

}  // namespace

class EnglishFit : public GameTest {};

TEST_F(EnglishFit, EveryEnglishTextFitsItsBoxAndItsPanelAtTheSmallAndTheCommonSize) {
    WindowFace face;
    if (!face.ready()) GTEST_SKIP() << "the window's face cannot be opened here";
    for (const eng::Size surface : {eng::Size{320, 480}, eng::Size{640, 1136}}) {
        harness::SessionOptions english;
        english.language = lang::Language::English;
        english.surface = surface;
        english.saveDir = saveFolder() / std::to_string(static_cast<int>(surface.width));
        restart(english);
        const Box window{0, 0, surface.width, surface.height};
        // Every text shown now, measured as the window draws it.
        // (within a popup's frame only, when one is given: what lies under its dim layer is not read)
        auto checkTexts = [&](const eng::Node* within = nullptr) {
            std::vector<const eng::TextLabel*> labels;
            std::vector<const eng::Sprite*> sprites;
            collect(*eng::Director::get().runningScene(), labels, sprites);
            if (within != nullptr) {
                std::vector<const eng::Sprite*> ignored;
                labels.clear();
                collect(*within, labels, ignored);
            }
            for (const eng::TextLabel* label : labels) {
                if (label->string().empty() || !shown(*label)) continue;
                SCOPED_TRACE(label->string());
                const eng::Size box = label->box();
                const eng::Size need = face.text().extent(label->string(), label->fontSize(), box.width);
                if (box.width > 0) {
                    EXPECT_LE(need.width, box.width + 0.5f) << "a word wider than its box";
                }
                if (box.height > 0) {
                    EXPECT_LE(need.height, box.height + 0.5f) << "cut at the box's foot";
                }
                // Where the window draws the text: its own size, about the anchor, or placed
                // in its box by its alignment.
                const eng::Size placed = label->contentSize();
                const eng::Vec2 anchor = label->anchorPoint();
                eng::Vec2 origin{anchor.x * (placed.width - need.width),
                                 anchor.y * (placed.height - need.height)};
                if (box.width > 0) {
                    const float spare = box.width - need.width;
                    origin.x = label->hAlign() == eng::HAlign::Left     ? 0
                               : label->hAlign() == eng::HAlign::Center ? spare / 2
                                                                        : spare;
                }
                if (box.height > 0) {
                    const float spare = box.height - need.height;
                    origin.y = label->vAlign() == eng::VAlign::Bottom   ? 0
                               : label->vAlign() == eng::VAlign::Center ? spare / 2
                                                                        : spare;
                }
                const Box text = worldBox(*label, origin, need);
                // A text on another page of a paged view is out of the window as a whole.
                const bool onView = text.maxX > window.minX && text.minX < window.maxX &&
                                    text.maxY > window.minY && text.minY < window.maxY;
                if (onView) {
                    EXPECT_TRUE(window.holds(text, 1.0f)) << text << " leaves the window";
                }
                // Its panel: the smallest picture under its centre that is no button.
                std::optional<Box> panel;
                const eng::Vec2 centre{(text.minX + text.maxX) / 2, (text.minY + text.maxY) / 2};
                for (const eng::Sprite* sprite : sprites) {
                    if (!shown(*sprite) || isButton(*sprite)) continue;
                    const Box b = worldBox(*sprite, {0, 0}, sprite->contentSize());
                    if (b.holds(centre) && (!panel || b.area() < panel->area())) panel = b;
                }
                if (panel) {
                    EXPECT_TRUE(panel->holds(text, 1.0f)) << text << " runs off its panel " << *panel;
                }
            }
        };
        for (const std::string& name : app::screenNames()) {
            for (int level : {1, 12}) {
                SCOPED_TRACE(name + " level " + std::to_string(level) + " at " +
                             std::to_string(static_cast<int>(surface.width)));
                eng::Director::get().replaceScene(app::sceneByName(name, level));
                session().advanceSeconds(app::settleSecondsOf(name) + 0.1);
                checkTexts();
            }
        }
        // The advisors screen's popups, each in turn.
        for (const int popup : {ZQ_Skill::kMagicLevelUp, ZQ_Skill::kShortOfMedals, ZQ_Skill::kShortOfGold,
                                ZQ_Skill::kMagicRaised, ZQ_Skill::kHired, ZQ_Skill::kSkillRaised,
                                ZQ_Skill::kSkillLevelUp, ZQ_Skill::kHireAdvisor0, ZQ_Skill::kHireAdvisor1}) {
            SCOPED_TRACE("advisors popup " + std::to_string(popup) + " at " +
                         std::to_string(static_cast<int>(surface.width)));
            eng::Director::get().replaceScene(app::sceneByName("advisors", 1));
            session().advanceSeconds(app::settleSecondsOf("advisors") + 0.1);
            auto* advisors = session().screenAs<ZQ_Skill>();
            ASSERT_NE(advisors, nullptr);
            advisors->dealTs(popup);
            session().advanceSeconds(1.0);
            const eng::Node* frame = advisors->getChildByTag(widgets::kPopupFrameTag);
            ASSERT_NE(frame, nullptr);
            checkTexts(frame);
        }
    }
}

// Paging on the help and the achievements screens: the arrow buttons, and
// swipes that follow the finger and settle by the half-page rule.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scroll_view.h"
#include "screens/zq_achievement.h"
#include "screens/zq_help.h"
#include "screens_fixture.h"
#include "shell/scaling.h"

namespace {

/// One of the paged screens, and how to read its page and its scroll view.
struct Paged {
    const char* name;
    ScreenId id;
    int (*page)(eng::Node* screen);
    eng::ScrollView* (*scroll)(eng::Node* screen);
};

const Paged kPagedScreens[] = {
    {"help", ScreenId::Help, [](eng::Node* s) { return dynamic_cast<ZQ_Help*>(s)->helpPage; },
     [](eng::Node* s) { return dynamic_cast<ZQ_Help*>(s)->helpScroll; }},
    {"achievements", ScreenId::Achievements,
     [](eng::Node* s) { return dynamic_cast<ZQ_Achievement*>(s)->cjPage; },
     [](eng::Node* s) { return dynamic_cast<ZQ_Achievement*>(s)->cjScroll; }},
};

void PrintTo(const Paged& paged, std::ostream* out) {
    *out << paged.name;
}

}  // namespace

class PageSwipeTest : public ScreenTest, public ::testing::WithParamInterface<Paged> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        open(GetParam().id);
        ASSERT_NE(scroll(), nullptr);
    }
    int page() { return GetParam().page(session().screen()); }
    eng::ScrollView* scroll() { return GetParam().scroll(session().screen()); }
    float offset() { return scroll()->contentOffset().x; }
    float width() { return session().screen()->contentSize().width; }
    bool shows(int tag) {
        eng::Node* node = session().nodeByTag(tag);
        return node != nullptr && node->isVisible();
    }
    /// The page and which arrows show, as one text: "2 <>" is page 2 with both.
    std::string state() {
        return std::to_string(page()) + " " + (shows(ZQ_Help::kPreviousTag) ? "<" : "") +
               (shows(ZQ_Help::kNextTag) ? ">" : "");
    }
    /// Lets an animated scroll finish.
    void settle() { session().advanceSeconds(0.5); }
    void goToPage(int target) {
        while (page() < target) ASSERT_TRUE(tap(ZQ_Help::kNextTag));
        settle();
    }
};

TEST_P(PageSwipeTest, ArrowsStepThroughTheFourPagesAndShowOnlyWhereThereIsMore) {
    EXPECT_EQ(state(), "0 >") << "opens on the first page with only the next arrow";
    EXPECT_EQ(offset(), 0.0f);
    const std::vector<std::string> forward = {"1 <>", "2 <>", "3 <"};
    for (std::size_t i = 0; i < forward.size(); ++i) {
        ASSERT_TRUE(tap(ZQ_Help::kNextTag));
        settle();
        EXPECT_EQ(state(), forward[i]);
        EXPECT_FLOAT_EQ(offset(), -static_cast<float>(i + 1) * width());
    }
    const std::vector<std::string> back = {"2 <>", "1 <>", "0 >"};
    for (std::size_t i = 0; i < back.size(); ++i) {
        ASSERT_TRUE(tap(ZQ_Help::kPreviousTag));
        settle();
        EXPECT_EQ(state(), back[i]);
        EXPECT_FLOAT_EQ(offset(), -static_cast<float>(2 - i) * width());
    }
    EXPECT_EQ(played("sound/click.wav"), 6) << "every arrow press clicks";
}

TEST_P(PageSwipeTest, APressDuringTheScrollOfAnEarlierOneMovesOnFromTheNewPage) {
    ASSERT_TRUE(tap(ZQ_Help::kNextTag));
    session().advanceFrames(2);
    ASSERT_GT(offset(), -width()) << "the first scroll is still under way";
    ASSERT_TRUE(tap(ZQ_Help::kNextTag));
    settle();
    EXPECT_EQ(state(), "2 <>");
    EXPECT_FLOAT_EQ(offset(), -2 * width());
}

TEST_P(PageSwipeTest, PagesFollowTheFingerAndASwipeSettlesByHalfAPage) {
    struct Case {
        int from;
        float pages;  // how far the finger goes, in page widths; left is negative
        int to;
    };
    const std::vector<Case> table = {
        {0, -0.4f, 0}, {0, -0.6f, 1}, {0, -2.5f, 1},  // however far, one page at most
        {0, 0.8f, 0},                                 // nothing before the first page
        {1, 0.4f, 1},  {1, 0.6f, 0},  {1, -0.45f, 1}, {1, -0.55f, 2},
        {2, 1.9f, 1},  {2, -0.7f, 3}, {3, -0.9f, 3},  // nothing after the last page
        {3, 0.3f, 3},  {3, 0.6f, 2},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.pages));
        open(GetParam().id);
        goToPage(c.from);
        const int clicks = session().hostCallCount("playEffect");
        const eng::Vec2 start = designPoint(c.pages < 0 ? 250 : 70, 200);
        const float dx = c.pages * width();
        session().touchDown(start);
        for (int move = 1; move <= 4; ++move) {
            session().advanceFrames(1);
            session().touchMove({start.x + dx * static_cast<float>(move) / 4, start.y});
        }
        // While it drags the pages sit under the finger, within the four pages.
        const float under = std::clamp(-static_cast<float>(c.from) * width() + dx, -3 * width(), 0.0f);
        EXPECT_FLOAT_EQ(offset(), under);
        session().touchUp({start.x + dx, start.y});
        settle();
        EXPECT_EQ(page(), c.to);
        EXPECT_FLOAT_EQ(offset(), -static_cast<float>(c.to) * width()) << "no momentum after the snap";
        EXPECT_EQ(shows(ZQ_Help::kPreviousTag), c.to > 0);
        EXPECT_EQ(shows(ZQ_Help::kNextTag), c.to < 3);
        EXPECT_EQ(session().hostCallCount("playEffect"), clicks) << "a swipe is silent";
    }
}

TEST_P(PageSwipeTest, AQuickFlickStillMovesOnePageOnly) {
    // Two fast moves leave the view with a speed of its own; the release stops it.
    const eng::Vec2 start = designPoint(300, 200);
    session().touchDown(start);
    session().touchMove({start.x - 0.3f * width(), start.y});
    session().touchMove({start.x - 0.7f * width(), start.y});
    session().touchUp({start.x - 0.7f * width(), start.y});
    session().advanceSeconds(2.0);
    EXPECT_EQ(page(), 1);
    EXPECT_FLOAT_EQ(offset(), -width());
}

INSTANTIATE_TEST_SUITE_P(Screens, PageSwipeTest, ::testing::ValuesIn(kPagedScreens),
                         [](const auto& info) { return std::string(info.param.name); });

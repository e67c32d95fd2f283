// The play screen as it is drawn on the tall screens and on the smallest: the
// pause and result panels hold every child inside their pictures, the lesson
// frames cover the fruit they mark, bubbles and the magic bar stay in the
// window, and pieces show only over the board.

#include <cmath>
#include <string>
#include <vector>

#include "ending_fixture.h"
#include "engine/core/director.h"
#include "engine/core/menu.h"
#include "engine/core/render_context.h"
#include "phone_shapes.h"
#include "shell/scaling.h"

namespace {

/// The window rectangle `node` covers.
eng::Rect windowBox(const eng::Node& node) {
    const eng::Size size = node.contentSize();
    return eng::hullOf(eng::quadOf(node.nodeToWorld(), {0, 0, size.width, size.height}));
}

/// `inner` lies in `outer`, give or take `slack` window points on every side.
::testing::AssertionResult liesIn(const eng::Rect& inner, const eng::Rect& outer, float slack = 0.5f) {
    if (inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
        inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << inner.minX() << ".." << inner.maxX() << ", " << inner.minY() << ".." << inner.maxY()
           << ") is not inside (" << outer.minX() << ".." << outer.maxX() << ", " << outer.minY() << ".."
           << outer.maxY() << ")";
}

/// Every picture under `node` that is drawn (sprites and number labels), shown or not yet.
void collectPictures(eng::Node& node, std::vector<eng::Node*>& out) {
    for (const auto& child : node.children()) {
        const bool picture = dynamic_cast<eng::Sprite*>(child.get()) != nullptr ||
                             dynamic_cast<eng::NumberLabel*>(child.get()) != nullptr;
        if (picture && child->contentSize().width > 0) out.push_back(child.get());
        collectPictures(*child, out);
    }
}

using Surface = PhoneShape;
const auto& kSurfaces = kPhoneShapes;

class PlayLayoutTest : public EndingTest {
  protected:
    void openOn(const Surface& surface) {
        harness::SessionOptions options;
        options.surface = surface.size;
        restart(options);
    }

    eng::Rect window() const {
        const eng::Size w = eng::Director::get().winSize();
        return {0, 0, w.width, w.height};
    }

    /// Every picture of `panel` lies in the panel's own picture; the result
    /// titles may stand above it by their transparent top band.
    void expectChildrenInside(eng::Node& panel) {
        const eng::Rect frame = windowBox(panel);
        std::vector<eng::Node*> pictures;
        collectPictures(panel, pictures);
        ASSERT_FALSE(pictures.empty());
        for (eng::Node* picture : pictures) {
            eng::Rect box = windowBox(*picture);
            const bool title = picture->parent() == &panel &&
                               (picture->tag() == 10 || picture->tag() == 11) &&
                               dynamic_cast<eng::Sprite*>(picture) != nullptr;
            if (title) {
                // The ribbon is drawn below its top 42 px (of the panel's pixels).
                const float band = 42.0f * panel.scaleY();
                box = eng::Rect{box.minX(), box.minY(), box.size.width, box.size.height - band};
            }
            EXPECT_TRUE(liesIn(box, frame, 1.0f)) << "a child with tag " << picture->tag();
        }
    }
};

TEST_F(PlayLayoutTest, PauseAndResultPanelsHoldEveryChildOnEverySurface) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.name);
        openOn(surface);
        skipTutorials();
        startLevel(2);
        ASSERT_TRUE(touchButton(&game(), "ui_zt.png"));
        eng::Node* pause = game().getChildByTag(ZQ_Game::kPausePanelTag);
        ASSERT_TRUE(pause != nullptr && pause->isVisible());
        expectChildrenInside(*pause);
        EXPECT_TRUE(liesIn(windowBox(*pause), window()));
        ASSERT_TRUE(touchButton(pause, "ui_jxyx.png"));

        finishWithScore(profile().winScore3);
        ASSERT_EQ(game().gameState(), ZQ_Game::kGameOver);
        expectChildrenInside(*resultPanel());
        // Whatever the title's band, what shows of the panel is in the window.
        EXPECT_TRUE(liesIn(windowBox(*resultPanel()), window()));
    }
}

TEST_F(PlayLayoutTest, ALostLevelsResultPanelHoldsEveryChildOnEverySurface) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.name);
        openOn(surface);
        skipTutorials();
        startLevel(2);
        finishWithScore(profile().winScore1 - 1);
        ASSERT_FALSE(game().isWin());
        expectChildrenInside(*resultPanel());
        EXPECT_TRUE(liesIn(windowBox(*resultPanel()), window()));
    }
}

TEST_F(PlayLayoutTest, OnEverySurfaceTheStarsFireworksBurstOverTheStars) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.name);
        openOn(surface);
        skipTutorials();
        startLevel(2);
        profile().levelScore = profile().winScore3;
        ASSERT_TRUE(stepUntil([this] { return game().gameState() >= ZQ_Game::kGameOver; }));
        const auto fireworks = [this] {
            std::vector<eng::Node*> bursts;
            for (const auto& child : game().children()) {
                auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
                if (sprite != nullptr && child->zOrder() == ZQ_Game::kStarEfxZ) bursts.push_back(sprite);
            }
            return bursts;
        };
        ASSERT_TRUE(stepUntil([&] { return !fireworks().empty(); }, 60));
        eng::Node* star = resultPanel()->getChildByTag(200);
        ASSERT_NE(star, nullptr);
        const eng::Rect starBox = windowBox(*star);
        for (eng::Node* burst : fireworks()) {
            const eng::Rect box = windowBox(*burst);
            const float middle = box.minY() + box.size.height / 2;
            EXPECT_LE(std::abs(middle - (starBox.minY() + starBox.size.height / 2)), starBox.size.height / 2)
                << "the fireworks burst " << middle << " px up, the stars stand at " << starBox.minY() << ".."
                << starBox.maxY();
        }
    }
}

TEST_F(PlayLayoutTest, LessonFramesCoverTheirFruitAndBubblesStayInTheWindow) {
    struct Lesson {
        int level;
        std::vector<int> marked;
    };
    const Lesson lessons[] = {{1, {4, 5, 6}}, {7, {17, 24, 31}}, {12, {17, 24, 31}}};
    for (const Surface& surface : kSurfaces) {
        for (const Lesson& lesson : lessons) {
            SCOPED_TRACE(std::string(surface.name) + " level " + std::to_string(lesson.level));
            openOn(surface);
            session().startLevel(lesson.level);
            ASSERT_TRUE(
                stepUntil([this] { return game().getChildByTag(ZQ_Game::kTeachFrameTag) != nullptr; }));
            ASSERT_TRUE(stepUntil([this] { return game().isAtRest(); }));
            const eng::Rect frame = windowBox(*game().getChildByTag(ZQ_Game::kTeachFrameTag));
            // A fruit's outermost two design points are its soft edge.
            const float edge = designPoint(2, 2).x;
            for (const int cell : lesson.marked) {
                const ZQ_Sp* piece = game().pieceAt(cell);
                ASSERT_NE(piece, nullptr);
                const eng::Rect box = windowBox(*piece);
                EXPECT_TRUE(liesIn({box.minX() + edge, box.minY() + edge, box.size.width - 2 * edge,
                                    box.size.height - 2 * edge},
                                   frame))
                    << "cell " << cell;
            }
            // A bubble may start in its transparent margin left of the window, no further.
            const eng::Rect bubble = windowBox(*game().getChildByTag(ZQ_Game::kTeachPictureTag));
            const eng::Rect allowed{designPoint(-3, 0).x, 0, window().size.width - designPoint(-3, 0).x,
                                    window().size.height};
            EXPECT_TRUE(liesIn(bubble, allowed));
        }
    }
}

TEST_F(PlayLayoutTest, TheMagicBarEndsBeforeTheSkillButtonsAndItsNumbersAreReadable) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.name);
        openOn(surface);
        skipTutorials();
        startLevel(2);
        eng::Node* bar = nullptr;
        for (const auto& child : game().children()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
            if (sprite != nullptr && sprite->displayFrame() != nullptr &&
                sprite->displayFrame()->name == "ui_time_bar0.png") {
                bar = sprite;
            }
        }
        ASSERT_NE(bar, nullptr);
        const eng::Rect box = windowBox(*bar);
        // Its left 8 design points are the empty margin off the window.
        EXPECT_GE(box.minX(), designPoint(-8, 0).x - 0.5f);
        auto* skill = dynamic_cast<eng::Menu*>(game().getChildByTag(ZQ_Game::kSkillNotHiredTag));
        ASSERT_NE(skill, nullptr);
        EXPECT_LE(box.maxX(), windowBox(*skill->item()).minX() + 0.5f)
            << "the bar runs under the skill button";
        EXPECT_TRUE(liesIn(eng::Rect{0, box.minY(), box.maxX(), box.size.height}, window()));

        eng::Node* collected = game().getChildByTag(ZQ_Game::kMagicNowTag);
        ASSERT_NE(collected, nullptr);
        EXPECT_GE(windowBox(*collected).size.height, 14.0f) << "the magic numbers are too small to read";
        EXPECT_TRUE(liesIn(windowBox(*collected), box));
    }
}

TEST_F(PlayLayoutTest, PiecesShowOnlyOverTheBoardWhichLeavesTheHudClear) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.name);
        openOn(surface);
        skipTutorials();
        startLevel(2);
        const eng::Rect board = ZQ_Board::boardArea();
        // New pieces come in from above: each one is clipped to the board, whichever cell it heads for.
        session().tapCell(0);
        session().tapCell(24);
        for (int step = 0; step < 40; ++step) {
            for (int cell = 0; cell < ZQ_Board::kCells; ++cell) {
                const ZQ_Sp* piece = game().pieceAt(cell);
                if (piece == nullptr) continue;
                ASSERT_TRUE(piece->clipInParent().has_value()) << "cell " << cell;
                EXPECT_EQ(*piece->clipInParent(), board);
            }
            session().advanceSteps(1);
        }
        // The board's area stays clear of the HUD around it.
        for (eng::Node* hud :
             {static_cast<eng::Node*>(game().hud().scoreLabel),
              static_cast<eng::Node*>(game().hud().timeLabel), game().getChildByTag(ZQ_Game::kMagicNowTag)}) {
            ASSERT_NE(hud, nullptr);
            const eng::Rect box = windowBox(*hud);
            EXPECT_TRUE(box.minY() >= board.maxY() || box.maxY() <= board.minY())
                << "a HUD number overlaps the board at " << box.minY() << ".." << box.maxY();
        }
    }
}

// Formation tiles join edge to edge: on a screen stretched taller than the
// art, a tile as tall as it is wide would leave the cream of the plain cells
// showing between its rows.
TEST_F(PlayLayoutTest, FormationTilesCoverTheirCellsPitchOnEverySurface) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.name);
        openOn(surface);
        skipTutorials();
        startLevel(7);  // a block of formation tiles in the board's middle
        const eng::Vec2 origin = ZQ_Board::cellPoint(0, 0);
        const float pitchX = ZQ_Board::cellPoint(1, 0).x - origin.x;
        const float pitchY = ZQ_Board::cellPoint(0, 1).y - origin.y;
        for (int cell = 0; cell < ZQ_Board::kCells; ++cell) {
            const eng::Node* tile = game().getChildByTag(ZQ_Board::kTileTag + cell);
            ASSERT_NE(tile, nullptr) << "cell " << cell;
            const eng::Rect box = windowBox(*tile);
            EXPECT_NEAR(box.size.width, pitchX, 1.0f) << "cell " << cell;
            EXPECT_NEAR(box.size.height, pitchY, 1.0f) << "cell " << cell;
            // Each tile ends where the next one along its row and its column begins.
            const int col = cell % ZQ_Board::kSide;
            const int row = cell / ZQ_Board::kSide;
            if (col + 1 < ZQ_Board::kSide) {
                const eng::Rect right = windowBox(*game().getChildByTag(ZQ_Board::kTileTag + cell + 1));
                EXPECT_NEAR(right.minX(), box.maxX(), 1.0f) << "cell " << cell;
            }
            if (row + 1 < ZQ_Board::kSide) {
                const eng::Rect above =
                    windowBox(*game().getChildByTag(ZQ_Board::kTileTag + cell + ZQ_Board::kSide));
                EXPECT_NEAR(above.minY(), box.maxY(), 1.0f) << "cell " << cell;
            }
        }
    }
}

}  // namespace

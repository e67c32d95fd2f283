// Effects decorate the board and then remove themselves; they play their
// sounds through the host only while sound is on, and change nothing else.

#include <functional>

#include "board_fixture.h"
#include "support/play_probe.h"

namespace {

// Each test starts level 2, triggers one or more effects at a point and compares the game's
// children and the recorded host calls before and after. Both are running state that the level has
// already filled, so a reading is taken before the effect and only the difference is checked.
// childCount sees direct children of the game alone; a sprite nested deeper would not be counted.
class EffectsTest : public BoardTest {
  protected:
    int childCount() { return static_cast<int>(game().children().size()); }
    // Counts the recorded "playEffect" calls whose first argument is the string `path`. The order
    // of the tests matters: the empty check guards args[0], and the null result for a non-string
    // argument guards the dereference.
    int soundCalls(const std::string& path) {
        int n = 0;
        for (const host::Call& call : session().hostCalls()) {
            if (call.name == "playEffect" && !call.args.empty() && std::get_if<std::string>(&call.args[0]) &&
                *std::get_if<std::string>(&call.args[0]) == path) {
                ++n;
            }
        }
        return n;
    }
};

// One row of the table below. `sprites` is how many direct children the effect adds at once; a
// null `sound` means no sound is checked, not that silence is proved.
struct Effect {
    const char* name;
    std::function<void(ZQ_Game&, float, float)> run;
    int sprites;
    const char* sound;
};

}  // namespace

TEST_F(EffectsTest, EveryEffectRemovesItsSpritesWhenItsAnimationEnds) {
    startLevel(2);
    ZQ_Game& g = game();
    const Effect effects[] = {
        {"burst",
         [](ZQ_Game& s, float x, float y) {
             PlayProbe::hooks(s).addParEfx("", x, y, ZQ_Board::kSparkleZ, ZQ_Board::kSparkleTag);
         },
         1, nullptr},
        {"gold", [](ZQ_Game& s, float x, float y) { PlayProbe::hooks(s).addGoldEfx(x, y); }, 1, nullptr},
        {"bomb", [](ZQ_Game& s, float x, float y) { PlayProbe::hooks(s).addBombEfx(x, y); }, 1, nullptr},
        {"fire", [](ZQ_Game& s, float x, float y) { PlayProbe::hooks(s).addFireEfx(x, y); }, 1,
         "sound/fire.wav"},
        {"cross", [](ZQ_Game& s, float x, float y) { PlayProbe::hooks(s).addCrossEfx(x, y); }, 5,
         "sound/cross.wav"},
        {"lock", [](ZQ_Game& s, float x, float y) { PlayProbe::hooks(s).addLockEfx(x, y); }, 2,
         "sound/lock.wav"},
        {"tile", [](ZQ_Game& s, float x, float y) { PlayProbe::hooks(s).addZhenEfx(x, y, 1); }, 1,
         "sound/zhen.wav"},
        {"fireworks", [](ZQ_Game& s, float x, float y) { s.addYhEfx(x, y); }, 1, nullptr},
    };
    // Kept as a copy, so every row uses the same point even if the piece in cell 24 changes later.
    const eng::Vec2 at = g.pieceAt(24)->position();
    for (const Effect& e : effects) {
        const int before = childCount();
        const int sounds = e.sound ? soundCalls(e.sound) : 0;
        e.run(g, at.x, at.y);
        // Read before any time passes, while all the sprites still exist: the cross row expects
        // before + 5 here and before again at the end.
        EXPECT_EQ(childCount(), before + e.sprites) << e.name;
        if (e.sound) {
            EXPECT_EQ(soundCalls(e.sound), sounds + 1) << e.name;
        }
        g.showPausePanel();  // the board stands still; only the effect runs
        // This wait must outlast the longest effect in the table, or the closing count still finds
        // its sprites.
        session().advanceSeconds(1.2);
        g.game_resume(nullptr);
        EXPECT_EQ(childCount(), before) << e.name << " left sprites behind";
    }
}

TEST_F(EffectsTest, ACrossInTheTopRowShowsFourBeamsFromTheScreensMiddle) {
    startLevel(2);
    ZQ_Game& g = game();
    const eng::Vec2 top = g.pieceAt(cell(5, 6))->position();
    const auto before = g.children().size();
    PlayProbe::hooks(g).addCrossEfx(top.x, top.y);
    int rowBeams = 0, columnBeams = 0;
    for (std::size_t i = 0; i < g.children().size(); ++i) {
        const eng::Node* n = g.children()[i].get();
        // The fifth child the cross adds has another z-order and is skipped here, which is why
        // four beams go with a growth of five.
        if (n->zOrder() != 803) continue;
        if (n->rotation() == 0.0f || n->rotation() == 180.0f) {
            EXPECT_FLOAT_EQ(n->position().x, g.winSize().width / 2);
            EXPECT_FLOAT_EQ(n->position().y, top.y);
            ++rowBeams;
        } else {
            EXPECT_FLOAT_EQ(n->position().x, top.x);
            EXPECT_FLOAT_EQ(n->position().y, g.winSize().height / 2);
            EXPECT_FLOAT_EQ(n->scaleX(), 1.2f);
            ++columnBeams;
        }
    }
    EXPECT_EQ(rowBeams, 2);
    EXPECT_EQ(columnBeams, 2);
    EXPECT_EQ(g.children().size(), before + 5);
}

TEST_F(EffectsTest, WithSoundOffEffectsMakeNoHostCallAndStillRun) {
    startLevel(2);
    // Switched off after the level has started, so the effect has to heed the setting as it stands
    // when it plays.
    profile().set(profile().sound(), false);
    const int calls = session().hostCallCount("playEffect");
    const int before = childCount();
    PlayProbe::hooks(game()).addFireEfx(100, 100);
    EXPECT_EQ(session().hostCallCount("playEffect"), calls);
    EXPECT_EQ(childCount(), before + 1);
}

TEST_F(EffectsTest, FireworksRiseLessOnTheTallWindow) {
    startLevel(2);  // the session's 640 x 1136 surface has the tall shape exactly
    const auto before = game().children().size();
    game().addYhEfx(100, 200);
    ASSERT_EQ(game().children().size(), before + 1);
    const eng::Node* firework = nullptr;
    for (const auto& child : game().children()) {
        if (child->zOrder() == 80000) firework = child.get();
    }
    ASSERT_NE(firework, nullptr) << "the firework sits at z-order 80000";
    // No step has run since the call, so this is the starting place: 200 passed in plus a lift of
    // 150.
    EXPECT_FLOAT_EQ(firework->position().y, 350.0f);
}

// The advisors' skills in play: the lightning's strikes and hand-over to the
// clearing, the rewind's seconds, the gate every press passes and the tip for
// an advisor not hired yet.

#include <set>

#include "ending_fixture.h"
#include "engine/core/label.h"
#include "lang/language.h"
#include "shell/scaling.h"

namespace {

// Runs the two advisor skills through a real play session: a test sets the profile, starts a
// level, puts magic on the board and presses a skill button by its tag. What follows is read back
// from the game's state, its tagged child nodes, the sounds played and the log. Advisor settings
// go in before the level starts and magic after it. Lightning runs over many steps, so its tests
// step the session until a flag falls or the board is at rest, while a rewind shows its new time
// at once.
constexpr int kLightningNotHired = 5000;
constexpr int kRewindNotHired = 5001;
constexpr int kLightningShort = 5002;
constexpr int kLightningReady = 5004;
constexpr int kRewindReady = 5005;
// Tag base with one tag per cell: the bolt for cell 7 is 11007.
constexpr int kBoltTag = 11000;
constexpr int kSkillShortNotice = 5100;

class SkillsTest : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        skipTutorials();
        // Leaves room for the largest amount a test gives, 130; the grey-button test lowers it to
        // 20 to get the other message.
        profile().set(profile().m_v(), 150);
    }

    // Advisor 0 brings the lightning, any other value the rewind. Every test calls this before
    // startLevel.
    void hire(int advisor, int skillLevel) {
        if (advisor == 0) {
            profile().set(profile().r0_o(), true);
            profile().set(profile().r0_s_l(), skillLevel);
        } else {
            profile().set(profile().r1_o(), true);
            profile().set(profile().r1_s_l(), skillLevel);
        }
    }

    /// Magic as the board would have collected it, with the buttons refreshed.
    void giveMagic(int amount) { game().setUp({.magic = amount}); }

    bool shows(int tag) {
        eng::Node* node = game().getChildByTag(tag);
        return node != nullptr && node->isVisible();
    }

    // Counts the cells whose bolt node still exists. The nodes outlast the flight: five are found
    // after the bolts have landed, none once the board is at rest.
    int boltsInFlight() {
        int n = 0;
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell)
            n += game().getChildByTag(kBoltTag + cell) != nullptr;
        return n;
    }

    // Both marks must be set for a piece to count. Read it before the clearing takes the pieces
    // away, or there is nothing left to find.
    int struckPieces() {
        int n = 0;
        for (int cell = 0; cell < ZQ_Game::kCells; ++cell) {
            const ZQ_Sp* piece = game().pieceAt(cell);
            n += piece != nullptr && piece->linkMark == 2 && piece->isCleared;
        }
        return n;
    }

    /// Fires the lightning and lets every bolt arrive; the struck pieces are then still on the board.
    void fireLightningAndWaitForBolts() {
        // A failed ASSERT here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(session().pressButton(kLightningReady));
        ASSERT_TRUE(game().lightning().inSkill0);
        // inSkill falls when the bolts have landed, while inSkill0 stays set until the pieces are
        // handed over one step later.
        ASSERT_TRUE(stepUntil([this] { return !game().lightning().inSkill; }, 100));
    }
};

TEST_F(SkillsTest, LightningAtSkillLevelOneStrikesFivePiecesForThirtyMagic) {
    hire(0, 1);
    startLevel(1);
    giveMagic(30);
    ASSERT_TRUE(shows(kLightningReady));
    const int scoreBefore = profile().levelScore;

    fireLightningAndWaitForBolts();
    EXPECT_EQ(game().collectedMagic(), 0);
    EXPECT_EQ(played("sound/power0.mp3"), 1);
    const ZQ_Game::LightningReading lightning = game().lightning();
    EXPECT_EQ(lightning.skill0Count, 5);
    // A set drops repeats, so a size of 15 proves fifteen different cells were drawn, though only
    // the first skill0Count of them matter here: five.
    const std::set<int> drawn(lightning.skill0Cells.begin(), lightning.skill0Cells.end());
    EXPECT_EQ(drawn.size(), 15u);
    EXPECT_EQ(struckPieces(), 5);
    EXPECT_EQ(boltsInFlight(), 5);

    // The struck pieces go to the clearing like a group of three: 4 points and 1 magic each.
    ASSERT_TRUE(stepUntil([this] { return game().isAtRest(); }));
    EXPECT_EQ(boltsInFlight(), 0);
    EXPECT_EQ(profile().levelScore, scoreBefore + 20);
    EXPECT_EQ(game().collectedMagic(), 5);
    // The cleared cells must have been filled again by the time the board rests.
    for (int cell = 0; cell < ZQ_Game::kCells; ++cell) EXPECT_NE(game().pieceAt(cell), nullptr) << cell;
}

TEST_F(SkillsTest, LightningAtSkillLevelSixStrikesTenDistinctPiecesForOneHundredTen) {
    hire(0, 6);
    startLevel(2);
    // One below the price of 110, to pin the exact threshold at which the ready button appears.
    giveMagic(109);
    EXPECT_FALSE(shows(kLightningReady));
    giveMagic(110);
    ASSERT_TRUE(shows(kLightningReady));

    fireLightningAndWaitForBolts();
    EXPECT_EQ(game().collectedMagic(), 0);
    EXPECT_EQ(game().lightning().skill0Count, 10);
    EXPECT_EQ(struckPieces(), 10);
    // Index 9 is the tenth and last cell struck at this level; the log must name it exactly once.
    EXPECT_EQ(logCount("end_index = " + std::to_string(game().lightning().skill0Cells[9])), 1);
}

TEST_F(SkillsTest, StruckPiecesAreHandedToTheClearingOneStepAfterTheLastBolt) {
    hire(0, 1);
    startLevel(2);
    giveMagic(30);
    fireLightningAndWaitForBolts();
    EXPECT_TRUE(game().lightning().inSkill0);
    EXPECT_FALSE(game().isChecking());
    session().advanceSteps(1);
    EXPECT_FALSE(game().lightning().inSkill0);
    EXPECT_TRUE(game().isChecking());
    // Five pieces were struck, yet the group counts as three, which is why each scores as in a
    // group of three.
    EXPECT_EQ(game().groupSize(), 3);
}

TEST_F(SkillsTest, ASecondLightningWaitsUntilTheFirstHasCleared) {
    hire(0, 1);
    startLevel(2);
    giveMagic(30);
    fireLightningAndWaitForBolts();
    // Every step of the first lightning's clearing refuses a second press.
    for (int step = 0; step < 200 && !game().isAtRest(); ++step) {
        // Refilled before every press, so lack of magic can't be what refuses it. A lightning that
        // started would take the 30 and leave 0.
        giveMagic(30);
        if (shows(kLightningReady)) (void)session().pressButton(kLightningReady);
        ASSERT_EQ(game().collectedMagic(), 30) << "a second lightning started at step " << step;
        session().advanceSteps(1);
    }
    // Catches the loop running out of its 200 steps before the clearing ended.
    ASSERT_TRUE(game().isAtRest());
    giveMagic(30);
    fireLightningAndWaitForBolts();
    EXPECT_TRUE(stepUntil([this] { return game().isAtRest(); }));
}

TEST_F(SkillsTest, ShortOfMagicTheSkillButtonDoesNothing) {
    hire(0, 1);
    startLevel(2);
    giveMagic(29);
    EXPECT_FALSE(shows(kLightningReady));
    // The press itself is accepted and returns true; only the skill doesn't start.
    ASSERT_TRUE(session().pressButton(kLightningShort));
    EXPECT_EQ(game().collectedMagic(), 29);
    EXPECT_FALSE(game().lightning().inSkill0);
    EXPECT_EQ(played("sound/power0.mp3"), 0);
}

TEST_F(SkillsTest, AGreySkillButtonSaysWhatItCostsAndWhereToRaiseTheMagic) {
    const lang::Language before = lang::current();
    // The expected texts are Chinese, so the language is fixed here and put back at the end.
    lang::setCurrent(lang::Language::Chinese);
    // With room for 150 the notice names only the 29 in hand; with room for 20 the price of 30 can
    // never be reached, so it points to the upgrade instead.
    struct Case {
        int capacity;
        int magic;
        const char* says;
    };
    // Lightning at skill level 1 costs 30.
    for (const Case c : {Case{150, 29, "闪电需要30点魔法值，现在只有29点"},
                         Case{20, 20, "闪电需要30点魔法值，魔法上限只有20点：请在顾问界面升级魔法值"}}) {
        profile().set(profile().m_v(), c.capacity);
        hire(0, 1);
        startLevel(2);
        giveMagic(c.magic);
        ASSERT_TRUE(session().pressButton(kLightningShort));
        eng::Node* notice = game().getChildByTag(kSkillShortNotice);
        ASSERT_NE(notice, nullptr) << c.says;
        EXPECT_TRUE(notice->isVisible());
        // front() on an empty list is undefined, so a notice without children becomes a null that
        // the next check reports.
        const auto* text = notice->children().empty()
                               ? nullptr
                               : dynamic_cast<const eng::TextLabel*>(notice->children().front().get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->string(), c.says);
        // Gone again a little later, the magic untouched.
        session().advanceSeconds(2.5);
        // Reads the same node again, so the notice has to be hidden rather than removed.
        EXPECT_FALSE(notice->isVisible());
        EXPECT_EQ(game().collectedMagic(), c.magic);
    }
    lang::setCurrent(before);
}

TEST_F(SkillsTest, RewindOnFiveSecondsShowsTwentyThreeAndStopsTheWarning) {
    hire(1, 6);
    startLevel(2);
    ASSERT_TRUE(stepUntil([this] { return game().timeLeft() == 5; }));
    session().advanceSteps(1);
    ASSERT_TRUE(game().hud().isTimeFlashing);
    giveMagic(130);

    ASSERT_TRUE(session().pressButton(kRewindReady));
    // At skill level 6 the rewind adds 18 seconds, 5 to 23, and uses up all 130 magic.
    EXPECT_EQ(game().timeLeft(), 23);
    EXPECT_EQ(game().hud().timeLabel->string(), "23");
    EXPECT_EQ(game().timeTick(), 0);
    EXPECT_EQ(game().collectedMagic(), 0);

    // The warning is switched off by the next step, not by the press.
    session().advanceSteps(1);
    EXPECT_FALSE(game().hud().isTimeFlashing);
    EXPECT_FALSE(game().hud().timeFlash->isVisible());
    // The whole second starts again: 28 steps until the next one passes.
    session().advanceSteps(26);
    EXPECT_EQ(game().timeLeft(), 23);
    // 1 + 26 steps leave the clock at 23; two more make 29, past the 28 of a full second.
    session().advanceSteps(2);
    EXPECT_EQ(game().timeLeft(), 22);
}

TEST_F(SkillsTest, NotHiredButtonsMoveOneTipThatAnyTouchHides) {
    startLevel(2);
    ASSERT_TRUE(session().pressButton(kLightningNotHired));
    ASSERT_TRUE(game().hud().isSkillTipShown);
    EXPECT_TRUE(game().hud().skillTip->isVisible());
    EXPECT_EQ(game().hud().skillTip->position(), designPoint(250, 75));

    ASSERT_TRUE(session().pressButton(kRewindNotHired));
    // The same tip node moves from x 250 to 290, so the two buttons never show a tip each.
    EXPECT_EQ(game().hud().skillTip->position(), designPoint(290, 75));

    session().touch(designPoint(160, 470));
    EXPECT_FALSE(game().hud().isSkillTipShown);
    EXPECT_FALSE(game().hud().skillTip->isVisible());
}

TEST_F(SkillsTest, SkillsWaitWhileALessonIsPending) {
    // Reopens one lesson after skipTutorials; it must be pending before the level starts.
    profile().set(profile().t4_c(), false);
    hire(0, 1);
    startLevel(4);
    giveMagic(30);
    // The press is accepted, but no lightning starts and the 30 magic stays.
    ASSERT_TRUE(session().pressButton(kLightningReady));
    EXPECT_FALSE(game().lightning().inSkill0);
    EXPECT_EQ(game().collectedMagic(), 30);
}

// Unlike the level 4 lesson, which holds the skill back, this one ends on the press and lets it
// through. The finished lesson must reach both the profile and the saved data.
TEST_F(SkillsTest, FirstSkillPressOnLevelNineEndsItsLessonAndCountsAsUsual) {
    profile().set(profile().t9_c(), false);
    startLevel(9);
    ASSERT_NE(game().getChildByTag(ZQ_Game::kTeachPictureTag), nullptr);

    ASSERT_TRUE(session().pressButton(kRewindNotHired));
    EXPECT_TRUE(profile().t9_c());
    EXPECT_TRUE(savedBool("t9_c"));
    EXPECT_EQ(game().getChildByTag(ZQ_Game::kTeachPictureTag), nullptr);
    // The same press then shows the not-hired tip.
    EXPECT_TRUE(game().hud().isSkillTipShown);
}

}  // namespace

// The end of a level: the result panel of a won and of a lost level, the
// rewards and records it saves, and where its buttons lead.

#include <ostream>
#include <string>
#include <vector>

#include "ending_fixture.h"
#include "engine/core/director.h"
#include "screens/zq_level.h"
#include "screens/zq_skill.h"
#include "screens/zq_story.h"

namespace {

// Result panel children.
constexpr int kWonTitle = 10;
constexpr int kLostTitle = 11;
constexpr int kScoreNumber = 300;
constexpr int kGoldCaption = 400;
// Backs the gold and medal rewards, so it shows on a won level and is hidden on a lost one.
constexpr int kRewardBand = 420;
constexpr int kGoldNumber = 410;
constexpr int kMedalCaption = 500;
constexpr int kMedalNumber = 510;
constexpr int kNextButton = 600;
constexpr int kRetryButton = 700;
constexpr int kLevelsButton = 710;
constexpr int kAdvisorButton = 800;
constexpr int kAdvisorHint = 801;

// Tests built on this put the earlier records and balances into the profile, open a level, then
// let finishWithScore run the result sequence. They read the outcome from the panel's children,
// the live profile and the saved keys, since a value can be right in one and wrong in another.
class ResultTest : public EndingTest {
  protected:
    void SetUp() override {
        EndingTest::SetUp();
        skipTutorials();
    }

    /// A level already won before: its star record, best score and the flag.
    void recordEarlierWin(int level, int stars, int best) {
        // Levels count from 1 and the records from 0, so level 2 is written at index 1 and saved
        // under keys such as lv_star1. A level of 0 would wrap to a huge index.
        ZQ_App& p = profile();
        const auto i = static_cast<std::size_t>(level - 1);
        p.set(p.lv_play()[i], 1);
        p.set(p.lv_star()[i], stars);
        p.set(p.p_b_n()[i], best);
    }
};

TEST_F(ResultTest, FirstWinPaysGoldAndMedalsOpensTheNextLevelAndKeepsTheRecord) {
    // Level 2 asks 550 / 650 / 800: 700 earns two stars.
    startLevel(2);
    // 700 lies between the second and third thresholds, pays 700 / 100 = 7 gold, and as a first
    // win pays one medal for each of its two stars.
    finishWithScore(700);

    EXPECT_TRUE(game().isWin());
    EXPECT_TRUE(panelShows(kWonTitle));
    EXPECT_FALSE(panelShows(kLostTitle));
    EXPECT_EQ(panelNumber(kScoreNumber), "700");
    EXPECT_EQ(panelNumber(kGoldNumber), "7");
    EXPECT_EQ(panelNumber(kMedalNumber), "2");
    EXPECT_TRUE(panelShows(kNextButton));
    EXPECT_TRUE(panelShows(kAdvisorButton));
    // Two full stars landed, the third stays empty.
    EXPECT_TRUE(panelShows(200));
    EXPECT_TRUE(panelShows(201));
    EXPECT_FALSE(panelShows(202));
    // Full scale means the star has finished landing; finishWithScore runs one more second after
    // the sequence for this.
    EXPECT_EQ(panelChild(200)->scale(), 1.0f);
    EXPECT_EQ(played("sound/win.wav"), 1);
    // This sound is kept for three stars, as the replay scoring 820 shows.
    EXPECT_EQ(played("sound/win_per.wav"), 0);

    EXPECT_EQ(profile().g_n(), 7);
    EXPECT_EQ(savedInt("g_n"), 7);
    EXPECT_EQ(profile().j_n(), 2);
    EXPECT_EQ(savedInt("j_n"), 2);
    // Index 2 is level 3, the one just opened; the keys ending in 1 below belong to level 2
    // itself.
    EXPECT_EQ(savedInt("lv_open2"), 1);
    EXPECT_EQ(savedInt("lv_play1"), 1);
    EXPECT_EQ(savedInt("lv_star1"), 2);
    EXPECT_EQ(savedInt("p_b_n1"), 700);
    // The panel slid down to the top of the window.
    EXPECT_FLOAT_EQ(resultPanel()->position().y, eng::Director::get().winSize().height);
}

TEST_F(ResultTest, LostLevelPaysNothingAndKeepsItsRecords) {
    // Records and gold start well above zero, so a loss that overwrote or cleared them would show.
    recordEarlierWin(2, 3, 900);
    profile().set(profile().g_n(), 40);
    startLevel(2);
    // One point short of the 550 needed to pass.
    finishWithScore(549);

    EXPECT_FALSE(game().isWin());
    EXPECT_TRUE(panelShows(kLostTitle));
    EXPECT_FALSE(panelShows(kWonTitle));
    // The next button is hidden although level 2 was won before: this play's outcome decides, not
    // the record.
    for (int tag : {kGoldCaption, kGoldNumber, kMedalCaption, kMedalNumber, kNextButton, 200, 201, 202}) {
        EXPECT_FALSE(panelShows(tag)) << "tag " << tag;
    }
    EXPECT_EQ(panelNumber(kScoreNumber), "549");
    EXPECT_EQ(played("sound/lose.wav"), 1);
    EXPECT_EQ(profile().g_n(), 40);
    EXPECT_EQ(profile().lv_star()[1], 3);
    EXPECT_EQ(savedInt("lv_star1"), 3);
    EXPECT_EQ(savedInt("p_b_n1"), 900);
    // The achievement check ran all the same.
    EXPECT_EQ(logCount("have_cj_num = 0"), 1);
}

// The row of buttons reads as a row whether 下一关 is in it or not, and the
// rewards' band shows only where there are rewards to show on it.
struct ButtonRowCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    int score;  // level 2 passes at 550
    bool rewardBand;
    std::vector<int> buttons;  // left to right, all visible
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ButtonRowCase; otherwise failures would print the struct's raw bytes.
void PrintTo(const ButtonRowCase& c, std::ostream* out) {
    *out << c.name << ": a score of " << c.score;
}

// Adds only the parameter interface, because ResultTest already brings in the test base class;
// TestWithParam would bring in a second one.
class ResultButtonRowTest : public ResultTest, public ::testing::WithParamInterface<ButtonRowCase> {};

TEST_P(ResultButtonRowTest, ButtonsStandEvenlyAroundTheRowsCentre) {
    const ButtonRowCase& c = GetParam();
    startLevel(2);
    finishWithScore(c.score);

    EXPECT_EQ(panelShows(kRewardBand), c.rewardBand);
    std::vector<float> xs;
    // The list's order matters: the pitch below is the right neighbour minus the left, so swapped
    // buttons would give a negative distance. The advisors' button must come first, as the halo is
    // compared with the front entry.
    for (const int tag : c.buttons) {
        ASSERT_TRUE(panelShows(tag)) << "tag " << tag;
        xs.push_back(panelChild(tag)->position().x);
        EXPECT_FLOAT_EQ(panelChild(tag)->position().y, panelChild(kAdvisorButton)->position().y) << tag;
    }
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i] - xs[i - 1], 120.0f) << "pitch " << i;
    // The advisors' halo blinks behind its button wherever the button stands.
    EXPECT_EQ(panelChild(kAdvisorHint)->position().x, xs.front());
    // The midpoint of the outer buttons is the row's centre for three or four of them: at a pitch
    // of 120 the rows span 240 and 360.
    const float middle = (xs.front() + xs.back()) / 2;
    const float panelMiddle = resultPanel()->contentSize().width / 2;
    // The pitch is held exactly, but the centre may be up to 10 units off.
    EXPECT_NEAR(middle, panelMiddle, 10.0f) << "the row stands off the panel's centre";
}

INSTANTIATE_TEST_SUITE_P(
    WonAndLost, ResultButtonRowTest,
    ::testing::Values(
        ButtonRowCase{"won", 700, true, {kAdvisorButton, kRetryButton, kLevelsButton, kNextButton}},
        ButtonRowCase{"lost", 549, false, {kAdvisorButton, kRetryButton, kLevelsButton}}),
    [](const ::testing::TestParamInfo<ButtonRowCase>& info) { return std::string(info.param.name); });

TEST_F(ResultTest, ReplayPaysGoldButNoMedalsAndNeverLowersTheStarRecord) {
    recordEarlierWin(2, 3, 900);
    // A balance other than zero tells medals left alone from medals reset.
    profile().set(profile().j_n(), 5);
    startLevel(2);
    // 560 passes 550 but not 650, so it earns one star and 5 gold.
    finishWithScore(560);

    EXPECT_TRUE(game().isWin());
    EXPECT_EQ(panelNumber(kGoldNumber), "5");
    EXPECT_EQ(panelNumber(kMedalNumber), "0");
    EXPECT_EQ(profile().j_n(), 5);
    EXPECT_EQ(savedInt("j_n"), 5);
    // One star this time: one full star shows, the record of three stands.
    EXPECT_TRUE(panelShows(200));
    EXPECT_FALSE(panelShows(201));
    EXPECT_EQ(profile().lv_star()[1], 3);
    EXPECT_EQ(savedInt("lv_star1"), 3);
    EXPECT_EQ(savedInt("p_b_n1"), 900);
}

TEST_F(ResultTest, BetterReplayRaisesStarsAndBestScore) {
    recordEarlierWin(2, 1, 560);
    startLevel(2);
    // 820 clears the 800 threshold for three stars and beats the earlier best of 560, so both
    // records must rise.
    finishWithScore(820);

    EXPECT_EQ(savedInt("lv_star1"), 3);
    EXPECT_EQ(savedInt("p_b_n1"), 820);
    EXPECT_EQ(played("sound/win_per.wav"), 1);
    EXPECT_TRUE(panelShows(202));
}

class GoldRewardTest : public ResultTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The division drops the remainder: 99 pays nothing, 100 pays 1 and 1999 pays 19, not 20.
TEST_P(GoldRewardTest, GoldIsTheScoreInWholeHundreds) {
    const auto [score, gold] = GetParam();
    startLevel(2);
    // A threshold the score reaches, so the level is won with it.
    profile().winScore1 = 1;
    // The lowered threshold is needed because 99 and 100 would lose level 2 at its usual 550, and
    // a lost level pays no gold.
    finishWithScore(score);
    ASSERT_TRUE(game().isWin());
    EXPECT_EQ(profile().g_n(), gold);
    EXPECT_EQ(panelNumber(kGoldNumber), std::to_string(gold));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, GoldRewardTest,
                         ::testing::Values(std::pair{99, 0}, std::pair{100, 1}, std::pair{1999, 19}),
                         [](const auto& info) { return "Score" + std::to_string(info.param.first); });

TEST_F(ResultTest, NextLevelTakesItsThresholdsAndTimeFromTheTables) {
    startLevel(2);
    finishWithScore(600);
    ASSERT_TRUE(session().pressButton(kNextButton, resultPanel()));
    // The new screen can be asked for only after the transition has finished.
    session().finishTransition();

    EXPECT_EQ(profile().curLevel, 3);
    EXPECT_EQ(profile().winScore1, 600);
    EXPECT_EQ(profile().winScore2, 700);
    EXPECT_EQ(profile().winScore3, 800);
    EXPECT_EQ(profile().levelTime, 40);
    // The next level's story comes first; its start button plays the level.
    ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    ASSERT_TRUE(session().pressButton(ZQ_Story::kStartTag));
    session().finishTransition();
    ASSERT_NE(session().game(), nullptr);
    EXPECT_EQ(game().timeLeft(), 40);
}

TEST_F(ResultTest, WinningTheLastLevelOpensNothingAndLeadsToTheEnding) {
    startLevel(30);
    finishWithScore(15000);

    ASSERT_TRUE(game().isWin());
    // Index 30 would be a level 31. Asking whether the key exists proves that nothing was written,
    // which reading a value with a default would not.
    EXPECT_FALSE(session().store().has("lv_open30"));
    EXPECT_EQ(savedInt("lv_play29"), 1);
    ASSERT_TRUE(session().pressButton(kNextButton, resultPanel()));
    // The level number must stay at 30 rather than step past the last level.
    EXPECT_EQ(profile().curLevel, 30);
    session().finishTransition();
    ASSERT_NE(session().screenAs<ZQ_Story>(), nullptr);
    EXPECT_TRUE(session().screenAs<ZQ_Story>()->tellsTheEnding());
}

TEST_F(ResultTest, ReplayAndLevelMapButtonsLeaveTheResult) {
    startLevel(2);
    // 100 loses the level, so these two buttons are tried on a lost result.
    finishWithScore(100);
    const ZQ_Game* before = session().game();
    ASSERT_TRUE(touchButton(resultPanel(), "result_restart.png"));
    session().finishTransition();
    ASSERT_NE(session().game(), nullptr);
    EXPECT_NE(session().game(), before);
    EXPECT_EQ(profile().curLevel, 2);
    EXPECT_EQ(game().timeLeft(), 30);

    // The replay button opened this play, not startLevel, so the wait for a resting board has to
    // be made here.
    ASSERT_TRUE(stepUntil([this] { return game().isAtRest(); }));
    finishWithScore(100);
    ASSERT_TRUE(touchButton(resultPanel(), "result_lb.png"));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
    EXPECT_EQ(profile().curLevel, 2);
}

TEST_F(ResultTest, TheAdvisorsButtonLeadsToTheAdvisorsWhoseBackLeadsToTheMap) {
    startLevel(2);
    finishWithScore(100);
    ASSERT_TRUE(touchButton(resultPanel(), "result_skill.png"));
    session().finishTransition();
    auto* advisors = session().screenAs<ZQ_Skill>();
    ASSERT_NE(advisors, nullptr);
    // The screen remembers that it was opened from a result; its back button is then expected to
    // lead to the level map.
    EXPECT_EQ(advisors->openedAs(), ScreenId::AdvisorsFromResult);
    eng::Node* back = advisors->getChildByTag(ZQ_Skill::kBackTag);
    ASSERT_NE(back, nullptr);
    session().touch(back->convertToWorldSpace({0, 0}));
    session().finishTransition();
    EXPECT_NE(session().screenAs<ZQ_Level>(), nullptr);
}

TEST_F(ResultTest, AdvisorHintBlinksOnlyWhenAnAdvisorIsAffordable) {
    profile().set(profile().g_n(), 100);
    profile().set(profile().j_n(), 2);
    startLevel(2);
    // A lost level pays nothing, so the advisors are judged against exactly the 100 gold and 2
    // medals set above.
    finishWithScore(100);
    EXPECT_TRUE(panelShows(kAdvisorHint));
    // Being visible is not enough: a running action is what makes the hint blink.
    EXPECT_GT(panelChild(kAdvisorHint)->numberOfRunningActions(), 0);
}

TEST_F(ResultTest, AdvisorHintStaysHiddenWhenNoAdvisorIsAffordable) {
    // One gold short of the first advisor, and the second one already hired.
    profile().set(profile().g_n(), 99);
    // Medals are plentiful, so gold alone is what falls short.
    profile().set(profile().j_n(), 10);
    profile().set(profile().r1_o(), true);
    startLevel(2);
    // The level must be lost here: a win at 550 would pay 5 gold and lift 99 to 104, past the
    // first advisor's price.
    finishWithScore(100);
    EXPECT_FALSE(panelShows(kAdvisorHint));
}

}  // namespace

// Records and replays: a play recorded from the real input path — touches,
// the accelerometer the shake poll reads, the length of every frame — plays
// back to the same result line, every time; a record that is malformed or
// does not belong to the game is refused with the field named.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "harness/autoplay.h"
#include "harness/replay_play.h"
#include "harness/replay_recorder.h"
#include "harness/scenario_runner.h"
#include "json/json_parse.h"
#include "json/json_write.h"
#include "play/zq_game.h"

namespace {

using json::Value;

// Gives each test a scratch folder for its record files, and helpers that boil a play or a replay
// down to one result line, so two plays can be compared as plain strings. The folder is made
// before the test body and removed after it, so no record outlives its test.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's files.
        // Tests within one process share the name but run one after another.
        folder_ = std::filesystem::temp_directory_path() / ("orchard-replay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code is used so that a failed removal is dropped instead of
        // throwing out of the teardown.
        std::filesystem::remove_all(folder_, ignored);
    }
    [[nodiscard]] std::filesystem::path file(const std::string& name) const { return folder_ / name; }

    /// One built-in player run recorded into `record`; its result line.
    static std::string recordedAutoplay(int level, long seed, const std::filesystem::path& record) {
        harness::AutoplayOptions options;
        options.level = level;
        options.seed = seed;
        options.recordFile = record;
        // The player prints its result line to standard output, so the capture has to surround the
        // run. It is closed before the first check, or a failure message would be swallowed with
        // the line.
        testing::internal::CaptureStdout();
        const int status = harness::runAutoplay(options);
        std::string line = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        // The line break goes because replayed() returns the bare line, and the two strings are
        // compared whole.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    // Loads a record and plays it, returning the result line. A refusal at either stage is noted
    // as a failure and gives an empty string. EXPECT is used since ASSERT can't return from a
    // function that yields a value, which is why the explicit return must stand before the record
    // is dereferenced.
    static std::string replayed(const std::filesystem::path& record) {
        const harness::RecordReading reading = harness::loadRecord(record);
        EXPECT_TRUE(reading.record.has_value()) << reading.error;
        if (!reading.record) return {};
        const harness::ReplayOutcome outcome = harness::replay(*reading.record);
        EXPECT_TRUE(outcome.result.has_value()) << outcome.error;
        return outcome.result ? harness::resultLine(*outcome.result) : std::string();
    }

    /// A replay of `root` through the program's entry: its exit code, with what it printed.
    static int replayText(const std::string& text, const std::filesystem::path& where, std::string& out,
                          std::string& err) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the replay opens the same file.
        std::ofstream(where) << text;
        std::ostringstream o, e;
        // Results and errors go to separate streams, which lets a test check that a refused record
        // prints nothing as a result.
        const int code = harness::runReplayFile(where, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

  private:
    std::filesystem::path folder_;
};

/// The first cell whose tap clears a group, or -1.
int someGroup(const ZQ_Game& game) {
    // A tutorial hint of 0 or above wins over the scan; a negative one means there is none. The
    // scan then takes the lowest cell with a group of three or more, so the choice depends on the
    // board alone.
    if (const int lesson = game.tutorialCellHint(); lesson >= 0) return lesson;
    for (int c = 0; c < ZQ_Game::kCells; ++c) {
        if (game.groupAt(c).linkNum >= 3) return c;
    }
    return -1;
}

// Runs the program named by ORCHARD_BIN through the shell and returns what it wrote to standard
// output, with its error output dropped. The variable must be set before the call, because a null
// pointer can't be made into a string. If the pipe can't be opened, the text is empty and status
// keeps the caller's value.
std::string programOutput(const std::string& arguments, int& status) {
    std::string out;
    FILE* pipe =
        ::popen((std::string(std::getenv("ORCHARD_BIN")) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // Closing the pipe waits for the program to end and yields a wait status, from which the plain
    // exit code has to be extracted.
    status = WEXITSTATUS(::pclose(pipe));
    return out;
}

}  // namespace

TEST_F(ReplayTest, TwentyRecordedAutoplayRunsReplayToTheirOwnResultLines) {
    for (int run = 0; run < 20; ++run) {
        // 7 and 30 share no factor, so the twenty runs land on twenty different levels: run 0
        // plays level 1, run 1 level 8, run 5 level 6 (35 mod 30, plus 1).
        const int level = 1 + (run * 7) % 30;  // lessons, locks, gold and presets among them
        const long seed = 100 + run;
        const std::filesystem::path record = file("run" + std::to_string(run) + ".json");
        const std::string line = recordedAutoplay(level, seed, record);
        ASSERT_FALSE(line.empty()) << "level " << level;
        EXPECT_EQ(replayed(record), line) << "level " << level << " seed " << seed;
        // Runs 0, 5, 10 and 15 are replayed a second time, which would show a replay that changes
        // its file or leaves state behind for the next one.
        if (run % 5 == 0) {
            EXPECT_EQ(replayed(record), line) << "the same file, played again";
        }
    }
}

TEST_F(ReplayTest, UnevenFramesTouchesAndAShakeAsTheWindowGivesThemReplayTheSame) {
    // A play driven like the window: frames of uneven length, taps through the
    // touch dispatch, and a shake felt by the game's own accelerometer poll.
    harness::PlaySetup setup;
    setup.level = 3;
    setup.seed = 42;
    std::string expected;
    harness::ReplayRecord record;
    {
        harness::PlayRunner runner(setup);
        ASSERT_TRUE(runner.ok()) << runner.error();
        harness::PlayRecorder recorder(
            harness::recordStart(3, 42, runner.clockStart(), setup.surface, false));
        // The recorder is attached and the frame observer set before the level opens, so that
        // frames and touches made while opening are in the record too. The observer holds the
        // recorder by reference, so no frame may run once the recorder is gone.
        recorder.attach();
        runner.setFrameObserver([&](float seconds) { recorder.frameDone(seconds); });
        ASSERT_TRUE(runner.openLevel()) << runner.error();

        // No two neighbours in this cycle are equal, not even where the last length meets the
        // first, so frames can't be folded into runs of one length.
        const float frames[] = {0.0171f, 0.0155f, 0.0232f, 0.0166f, 0.0409f, 0.0119f};
        // Stays at -1 until the shake is planned. Afterwards it holds the step of the shake and is
        // not reset, so there is just one.
        long shakeStep = -1;
        // The limit of 20000 frames ends a play that never finishes; the check for a result after
        // the loop then fails.
        for (long f = 0; !runner.resultReady() && f < 20000; ++f) {
            const ZQ_Game* game = runner.game();
            ASSERT_NE(game, nullptr);
            // Hands off the board until the phone has been felt (a tap would make the poll skip it).
            const bool shakePending = shakeStep >= 0 && game->loopSteps() < shakeStep;
            if (game->isAtRest() && !shakePending) {
                if (shakeStep < 0 && game->collectedMagic() >= 20) {
                    // The shake is set for the step after the current one, so it is registered
                    // before the poll that should feel it. Until the step count gets there,
                    // shakePending holds back the taps.
                    shakeStep = game->loopSteps() + 1;
                    runner.shakeAt(shakeStep, 25.0f);
                } else if (const int c = someGroup(*game); c >= 0) {
                    runner.tapCell(c);
                }
            }
            runner.frame(frames[f % 6]);
        }
        ASSERT_TRUE(runner.resultReady());
        ASSERT_GE(shakeStep, 0) << "the play never gathered 20 magic";
        EXPECT_FALSE(recorder.recording()) << "recording ends with the result";
        expected = harness::resultLine(runner.result());
        // The record is assigned to an object outside the block because the recorder and the
        // runner end with it. The replay thus starts after the first play has been torn down.
        record = recorder.record();
    }
    // A frame entry is a count and a length, so equal frames in a row can share one entry. More
    // than 100 entries means the changing lengths were kept apart.
    EXPECT_GT(record.frames.size(), 100u) << "uneven frames are kept one by one";
    int shakes = 0, touches = 0;
    for (const harness::RecordedInput& in : record.inputs) {
        shakes += in.kind == harness::RecordedInput::Kind::Shake ? 1 : 0;
        touches += in.kind == harness::RecordedInput::Kind::Touch ? 1 : 0;
    }
    EXPECT_EQ(shakes, 1) << "three readings in one poll are one shake";
    EXPECT_GT(touches, 10);

    std::string error;
    ASSERT_TRUE(harness::saveRecord(record, file("window.json"), error)) << error;
    EXPECT_EQ(replayed(file("window.json")), expected);
}

TEST_F(ReplayTest, MalformedRecordsAreRefusedNamingTheFieldAndNothingIsPrinted) {
    harness::ReplayRecord r;
    r.level = 2;
    r.clock = 1798761601;
    // Two entries give 30 + 100 = 130 frames. As floats the lengths are written 0.0166666675 and
    // 0.0299999993, the very digits the replacements below search for.
    r.frames = {{30, 1.0f / 60.0f}, {100, 0.03f}};
    r.inputs.push_back(
        {harness::RecordedInput::Kind::Touch, 40, 10, harness::TouchPhase::Began, {100, 200}, 0.0f});
    r.inputs.push_back(
        {harness::RecordedInput::Kind::Touch, 40, 10, harness::TouchPhase::Ended, {100, 200}, 0.0f});
    const std::string good = json::write(harness::recordToJson(r));
    // The unchanged record must be accepted first; only then can a refusal below be put down to
    // the one edit made in that case.
    ASSERT_TRUE(harness::recordFromJson(*json::parse(good).value).record.has_value());

    // Changes the first match only, so a pattern must be long enough to pick its entry: the two
    // touches share frame and step and differ in the word began or ended. A pattern that isn't
    // found fails the test, so a change in how records are written can't turn a case into a replay
    // of the good text.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        // The start of the expected message. The limits can be checked by hand: 600000 + 600000
        // frames exceed 630000, 3000 frames of 0.25 s make 750 s against 630 s, frame 131 lies
        // past the 130 recorded, and frame 39 comes before the first touch's 40.
        std::string says;
    } cases[] = {
        {replaced(R"("version":1)", R"("version":2)"), "version: this game plays records of version 1"},
        {replaced(R"("version":1)", R"("version":1,"extra":0)"), "extra: unknown field"},
        {replaced(R"("level":2)", R"("level":0)"), "level: must be from 1 to 30"},
        {replaced(R"([30,)", R"([0,)"), "frames[0][0]:"},
        {replaced(R"(,0.0299999993])", R"(,0])"), "frames[1][1]: a frame must last longer than 0 s"},
        // Ten million tiny frames are valid frames but no play of one level.
        {replaced(R"([30,0.0166666675])", R"([10000000,0.000001])"), "frames[0][0]: must be from 1 to"},
        {replaced(R"([30,0.0166666675])", R"([600000,0.000001],[600000,0.000001])"),
         "frames[1]: the frames add up to more than 630000, the most a record of level 2 holds"},
        {replaced(R"([30,0.0166666675])", R"([3000,0.25])"),
         "frames[0]: the frames add up to more than 630 s, the longest a play of level 2 takes"},
        {replaced(R"("frame":40,"step":10,"touch":"began")", R"("frame":131,"step":10,"touch":"began")"),
         "inputs[0].frame: must be from 0 to 130"},
        {replaced(R"("frame":40,"step":10,"touch":"ended")", R"("frame":39,"step":10,"touch":"ended")"),
         "inputs[1].frame: inputs must be in the order"},
        {replaced(R"("touch":"began")", R"("touch":"tap")"), "inputs[0].touch: must be one of"},
        {replaced(R"("touch":"began")", R"("touch":"began","shake":20)"),
         "inputs[0]: must be either a touch"},
        {replaced(R"("magicLevel":1)", R"("magicLevel":7)"), "profile.magicLevel: must be from 1 to 6"},
        {replaced(R"("surface":[640,1136])", R"("surface":[640])"), "surface: must hold 2 entries"},
        {good.substr(0, good.size() / 2), "line 1, column"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(replayText(c.text, file("bad.json"), out, err), harness::kReplayMalformed) << c.text;
        EXPECT_EQ(out, "");
        // The leading colon and space tie the match to the start of the message, so the field path
        // has to come first in it.
        EXPECT_NE(err.find(": " + c.says), std::string::npos) << err;
    }
}

TEST_F(ReplayTest, ARecordThatIsNotThisGamesPlayIsRefusedAtTheTouchWhereItParts) {
    recordedAutoplay(5, 3, file("play.json"));
    harness::RecordReading reading = harness::loadRecord(file("play.json"));
    ASSERT_TRUE(reading.record.has_value()) << reading.error;
    ASSERT_GE(reading.record->inputs.size(), 4u);
    // The record is changed in memory and handed straight to the replay, so the reader's checks
    // play no part. The third input now claims a step one later than the one it was recorded at.
    reading.record->inputs[2].step += 1;
    const harness::ReplayOutcome outcome = harness::replay(*reading.record);
    EXPECT_EQ(outcome.code, harness::kReplayMalformed);
    EXPECT_FALSE(outcome.result.has_value());
    // Searching backwards from position 0 can match only there, so this asks that the error begin
    // with the field.
    EXPECT_EQ(outcome.error.rfind("inputs[2].step:", 0), 0u) << outcome.error;
}

TEST_F(ReplayTest, ARecordCutShortPlaysOnUntouchedToTheResult) {
    recordedAutoplay(2, 8, file("full.json"));
    harness::RecordReading reading = harness::loadRecord(file("full.json"));
    ASSERT_TRUE(reading.record.has_value()) << reading.error;
    // As if the window closed early: a hundred steps into the play, no input after.
    harness::ReplayRecord cut = *reading.record;
    // This sets the count of the last entry alone; earlier entries, if there are any, keep theirs.
    cut.frames.back().first = 100;
    // Counted after the cut, so the inputs are measured against the shortened play. An input on
    // the last frame number stays, as a record of 130 frames accepts frames 0 to 130.
    const long frames = cut.frameCount();
    std::erase_if(cut.inputs, [&](const harness::RecordedInput& in) { return in.frame > frames; });
    const harness::ReplayOutcome first = harness::replay(cut);
    ASSERT_TRUE(first.result.has_value()) << first.error;
    EXPECT_GT(first.result->steps, 100) << "the level ran to its time-out";
    // The cut play has no recorded result to match, so a second replay of the same record serves
    // as the yardstick.
    const harness::ReplayOutcome again = harness::replay(cut);
    ASSERT_TRUE(again.result.has_value());
    EXPECT_EQ(harness::resultLine(*again.result), harness::resultLine(*first.result));
}

TEST_F(ReplayTest, TheProgramRecordsAndReplaysTheBuiltInPlayer) {
    // This has to come before the first programOutput call, which builds its command from the
    // variable.
    if (std::getenv("ORCHARD_BIN") == nullptr) GTEST_SKIP() << "ORCHARD_BIN names no program";
    const std::string record = file("cli.json").string();
    int status = -1;
    const std::string played =
        programOutput("--headless --autoplay --level 4 --seed 9 --record " + record, status);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(played.empty());
    // Both outputs keep their line break, so the two runs must print exactly the same text.
    EXPECT_EQ(programOutput("--headless --replay " + record, status), played);
    EXPECT_EQ(status, 0);
    // A record file that doesn't exist gives no result text and exit code 2.
    EXPECT_EQ(programOutput("--headless --replay " + file("none.json").string(), status), "");
    EXPECT_EQ(status, 2);
}

TEST_F(ReplayTest, RecordAndReplayOptionsTakeOnlyWhatTheyCanUse) {
    const auto window = app::parseCommandLine({"--record", "r.json", "--level", "3", "--seed", "5"});
    ASSERT_TRUE(window.commandLine.has_value()) << window.error;
    EXPECT_EQ(window.commandLine->mode, app::RunMode::Window);
    EXPECT_EQ(window.commandLine->recordFile, "r.json");
    const auto replay = app::parseCommandLine({"--headless", "--replay", "r.json"});
    ASSERT_TRUE(replay.commandLine.has_value()) << replay.error;
    EXPECT_EQ(replay.commandLine->mode, app::RunMode::Replay);
    // Each list breaks one combination: recording with no level, recording two runs, replaying
    // with a level or while recording, replaying without --headless, and recording a screenshot.
    // The third and fourth are the accepted replay line above plus one option pair.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--record", "r.json"},
             {"--headless", "--autoplay", "--level", "3", "--runs", "2", "--record", "r.json"},
             {"--headless", "--replay", "r.json", "--level", "3"},
             {"--headless", "--replay", "r.json", "--record", "s.json"},
             {"--replay", "r.json"},
             {"--screenshot", "a.png", "--screen", "menu", "--record", "r.json", "--level", "2"}}) {
        EXPECT_FALSE(app::parseCommandLine(args).commandLine.has_value()) << args.back();
    }
}

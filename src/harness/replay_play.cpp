/*
 * Rebuilds a recorded play and runs it to its result. The record's start goes into the runner's
 * set-up, shakes are handed over at once by step, and touches are given between frames by a cursor
 * that moves once through the inputs. Each touch is first checked against the game's step count,
 * which shows early that the play has drifted from the record. When the recorded frames run out,
 * plain steps carry the level on, up to a cap. The file version adds loading, printing and exit
 * codes around this.
 */
#include "harness/replay_play.h"

#include <ostream>

#include "harness/headless_session.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace harness {

namespace {

// A replay plays in a fresh temporary profile (the setup names no save
// folder): the record holds what the play reads, and no saved game changes.
PlaySetup setupFor(const ReplayRecord& r) {
    PlaySetup setup;
    setup.level = r.level;
    setup.seed = r.seed;
    setup.clockStart = r.clock;
    setup.surface = r.surface;
    setup.highDensity = r.highDensity;
    setup.profile.lessonsDone = r.lessonsDone;
    setup.profile.hired = r.hired;
    setup.profile.skillLevel = r.skillLevel;
    setup.profile.magicLevel = r.magicLevel;
    return setup;
}

// Holds references only, so the record and the runner must outlive it.
class Player {
  public:
    Player(const ReplayRecord& record, PlayRunner& runner) : record_(record), runner_(runner) {}

    /// Gives every input that came before frame `frame`; false (with the
    /// outcome set) when the game is not where the record says it was.
    bool inputsBefore(long frame, ReplayOutcome& outcome) {
        // Takes every input due by this frame and leaves the cursor on the first later one. With
        // inputs at frames 3, 3 and 5, the call for frame 3 gives two touches and the call for
        // frame 5 gives the third.
        for (; next_ < record_.inputs.size() && record_.inputs[next_].frame <= frame; ++next_) {
            const RecordedInput& in = record_.inputs[next_];
            if (in.kind != RecordedInput::Kind::Touch) continue;  // shakes are read by step, given up front
            const ZQ_Game* game = runningGame();
            // Without a running game the step counts as 0, so a touch recorded then must carry
            // step 0 to pass.
            const long step = game != nullptr ? game->loopSteps() : 0;
            if (step != in.step) {
                outcome.code = kReplayMalformed;
                outcome.error = "inputs[" + std::to_string(next_) +
                                "].step: the record has this touch at play-loop step " +
                                std::to_string(in.step) + ", but the game is at step " +
                                std::to_string(step) + " (the record does not belong to this game)";
                return false;
            }
            runner_.touch(in.phase, in.point);
        }
        return true;
    }

  private:
    const ReplayRecord& record_;
    PlayRunner& runner_;
    std::size_t next_ = 0;
};

}  // namespace

ReplayOutcome replay(const ReplayRecord& record) {
    ReplayOutcome outcome;
    PlayRunner runner(setupFor(record));
    if (!runner.startLevel()) return {kReplayFailed, runner.error(), std::nullopt};
    for (const RecordedInput& in : record.inputs) {
        if (in.kind == RecordedInput::Kind::Shake) runner.shakeAt(in.step, in.reading);
    }

    Player player(record, runner);
    long frame = 0;
    for (const auto& [count, seconds] : record.frames) {
        // The frame number runs on across runs: runs of 2 and 3 frames cover frames 0 to 1 and 2
        // to 4. Once the result is ready, the remaining runs fall through without a frame.
        for (long k = 0; k < count && !runner.resultReady(); ++k, ++frame) {
            if (!player.inputsBefore(frame, outcome)) return outcome;
            runner.frame(seconds);
        }
    }
    // Inputs that came after the last frame carry the total as their frame number, 5 in a record
    // of five frames, and no pass of the loop above reaches them.
    if (!runner.resultReady() && !player.inputsBefore(frame, outcome)) return outcome;

    // A record that stops before the result (the window was closed) plays on untouched.
    const ZQ_Game* game = runner.game();
    // Counted from the step already reached, so a long record does not use up the allowance. A
    // level time of 60 leaves (60 + 600) * 4 = 2640 times kStepsPerSecond further steps.
    const long cap = game != nullptr ? game->loopSteps() + (runner.session().profile().levelTime + 600L) *
                                                               ZQ_Game::kStepsPerSecond * 4
                                     : 0;
    while (!runner.resultReady() && runner.game() != nullptr && runner.game()->loopSteps() < cap)
        runner.step();
    if (!runner.resultReady()) {
        outcome.code = kReplayFailed;
        outcome.error = runner.game() == nullptr ? "the recorded play left the level before its result"
                                                 : "the level did not reach its result";
        return outcome;
    }
    outcome.result = runner.result();
    return outcome;
}

int runReplayFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const RecordReading reading = loadRecord(file);
    if (!reading.record) {
        err << "orchard: " << file.string() << ": " << reading.error << '\n';
        return kReplayMalformed;
    }
    const ReplayOutcome outcome = replay(*reading.record);
    // A missing result, not the code, marks failure here; the code then tells a mismatched record
    // from a play that could not finish.
    if (!outcome.result) {
        err << "orchard: " << file.string() << ": " << outcome.error << '\n';
        return outcome.code;
    }
    out << resultLine(*outcome.result) << std::endl;
    return kReplayOk;
}

}  // namespace harness

#include "harness/scenario_play.h"

#include <algorithm>
#include <ostream>

#include "board/zq_sp.h"
#include "data/skill_tables.h"
#include "harness/headless_session.h"
#include "harness/scenario_runner.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace harness {

namespace {

/// Steps a board may take to come to rest before the run is given up as stuck.
constexpr long kRestCap = 5000;
/// What the accelerometer reads in a shake: beyond the game's threshold of 18.
constexpr float kShakeReading = 20.0f;

// A scenario plays in a fresh temporary profile (the setup names no save
// folder): it sets what the play reads itself, and never changes a saved game.
PlaySetup setupFor(const Scenario& s) {
    PlaySetup setup;
    setup.level = s.level;
    setup.seed = s.seed;
    // Lessons of other levels never show in this play, so all five flags follow the one asked for.
    if (s.tutorial) setup.profile.lessonsDone.emplace().fill(!*s.tutorial);
    setup.profile.hired = s.hired;
    setup.profile.skillLevel = s.skillLevel;
    if (s.magic) {
        // The smallest magic level whose capacity holds the scenario's magic.
        const auto& capacities = data::temp_magic_value;
        const auto fits =
            std::find_if(capacities.begin(), capacities.end(), [&](int c) { return c >= *s.magic; });
        setup.profile.magicLevel = static_cast<int>(fits - capacities.begin()) + 1;
    }
    return setup;
}

/// The arrangement the scenario asks for over the board as dealt; an error
/// names the field when it asks a dealt gold piece to be special or locked.
std::string arrangementFor(const Scenario& s, const BoardReading& dealt, ZQ_Game::Arrangement& a) {
    for (int cell = 0; cell < BoardReading::kCells; ++cell) {
        const std::string key = std::to_string(cell);
        if (dealt.kinds[cell] < 0) return "the board has no piece on cell " + key + " after its entry";
        a.kinds[cell] = s.board ? (*s.board)[cell] : dealt.kinds[cell];
        a.specials[cell] =
            s.specials ? (s.specials->count(cell) ? s.specials->at(cell) : 0) : dealt.specials[cell];
        a.locks[cell] = s.locks ? (s.locks->count(cell) ? s.locks->at(cell) : 0) : dealt.locks[cell];
        if (a.kinds[cell] != ZQ_Sp::kGold) continue;
        if (a.specials[cell] != 0)
            return "specials." + key + ": the piece dealt on cell " + key +
                   " is a gold piece, which cannot be special";
        if (a.locks[cell] != 0)
            return "locks." + key + ": the piece dealt on cell " + key +
                   " is a gold piece, which cannot carry a lock";
    }
    if (s.tiles) a.tiles = *s.tiles;
    return {};
}

class ScenarioPlayer {
  public:
    explicit ScenarioPlayer(PlayRunner& runner) : runner_(runner) {}

    ActionOutcome play(const ScenarioAction& action, ScenarioStatus& status) {
        ActionOutcome o;
        o.action = action.source;
        long waited = 0;
        const bool atRest = runner_.stepUntilRest(kRestCap, waited);
        if (!atRest && !runner_.playEnded()) status = {kScenarioFailed, "the board did not come to rest"};
        ZQ_Game* g = runner_.game();
        if (g == nullptr) {
            status = {kScenarioFailed, "the play screen is gone"};
            return o;
        }
        const BoardReading before = readBoard(*g);
        const ZQ_Board::Tally settledBefore = g->settledTally();
        o.scoreBefore = runner_.session().profile().levelScore;
        o.magicBefore = g->collectedMagic();

        long steps = 0;
        if (atRest) {
            steps = give(action, *g, o);
            long settling = 0;
            if (!runner_.stepUntilRest(kRestCap, settling) && !runner_.playEnded())
                status = {kScenarioFailed, "the board did not come to rest"};
            steps += settling;
        }
        if (runner_.game() == nullptr) {
            status = {kScenarioFailed, "the play screen is gone"};
            return o;
        }
        o.steps = steps;
        readAfter(before, settledBefore, o);
        return o;
    }

  private:
    /// Gives the action to the game at rest; the play-loop steps it took itself.
    long give(const ScenarioAction& action, ZQ_Game& g, ActionOutcome& o) {
        switch (action.kind) {
            case ScenarioAction::Kind::Tap:
                tap(action.value, o);
                return 0;
            case ScenarioAction::Kind::Shake:
                // The game's poll reads the phone at the start of its next step.
                runner_.shakeAt(g.loopSteps() + 1, kShakeReading);
                runner_.step();
                o.accepted = runner_.game() != nullptr && runner_.game()->collectedMagic() < o.magicBefore;
                return 1;
            case ScenarioAction::Kind::Skill: {
                // Taken when it was paid for, or when it moved a lesson on (the skills lesson).
                const int stepBefore = g.teachStep();
                const bool lessonBefore = g.isTeachPending();
                const bool touched = runner_.touchSkillButton(action.value);
                o.accepted = touched && (g.collectedMagic() < o.magicBefore || g.teachStep() != stepBefore ||
                                         g.isTeachPending() != lessonBefore);
                return 0;
            }
            case ScenarioAction::Kind::Wait:
                for (long steps = 0; steps < action.value; ++steps) runner_.step();
                o.accepted = true;
                return action.value;
        }
        return 0;
    }

    /// What the action did: the board at rest against `before`, and what the settle steps booked.
    void readAfter(const BoardReading& before, const ZQ_Board::Tally& settledBefore, ActionOutcome& o) {
        const ZQ_Game& g = *runner_.game();
        const ZQ_App& app = runner_.session().profile();
        o.board = readBoard(g);
        o.removed = removedCells(before, o.board);
        o.locksBroken = brokenLocks(before, o.board);
        o.scoreAfter = app.levelScore;
        o.magicAfter = g.collectedMagic();
        const ZQ_Board::Tally& settled = g.settledTally();
        o.killNum = settled.killNum - settledBefore.killNum;
        o.crossNum = settled.crossNum - settledBefore.crossNum;
        o.fireNum = settled.fireNum - settledBefore.fireNum;
        o.bombNum = settled.bombNum - settledBefore.bombNum;
        o.doBombNum = app.do_bomb_num();
        o.doFireNum = app.do_fire_num();
        o.doCrossNum = app.do_cross_num();
        o.timeLeft = g.timeLeft();
    }

    void tap(int cell, ActionOutcome& o) {
        ZQ_Game* g = runner_.game();
        const int stepBefore = g->teachStep();
        const bool lessonBefore = g->isTeachPending();
        runner_.tapCell(cell);
        // A tap the game takes flashes the piece, starts a clear, or moves the lesson on.
        // (A tap that passes the gates first sets every piece back to scale 1.)
        bool flashed = false;
        for (int i = 0; i < ZQ_Game::kCells && !flashed; ++i) {
            const ZQ_Sp* piece = g->pieceAt(i);
            flashed = piece != nullptr && piece->scale() != 1.0f;
        }
        const bool searched = flashed || g->boardPhase() == ZQ_Board::Phase::Flash || g->isChecking();
        o.accepted = searched || g->teachStep() != stepBefore || g->isTeachPending() != lessonBefore;
        if (!searched) return;
        o.linkNum = g->groupSize();
        if (g->groupSize() >= 4) o.special = g->groupSpecial();
    }

    PlayRunner& runner_;
};

}  // namespace

ScenarioStatus playScenario(const Scenario& scenario,
                            const std::function<void(const ActionOutcome&)>& onOutcome) {
    PlayRunner runner(setupFor(scenario));
    if (!runner.openLevel()) return {kScenarioFailed, runner.error()};
    long waited = 0;
    if (!runner.stepUntilRest(kRestCap, waited))
        return {kScenarioFailed, "the board did not come to rest after its entry"};

    ZQ_Game* game = runner.game();
    ZQ_Game::Arrangement arrangement;
    const std::string misfit = arrangementFor(scenario, readBoard(*game), arrangement);
    if (!misfit.empty()) return {kScenarioMalformed, misfit};
    game->arrangeBoard(arrangement);
    if (scenario.magic) game->setUp({.magic = *scenario.magic});

    ScenarioStatus status;
    ScenarioPlayer player(runner);
    for (const ScenarioAction& action : scenario.actions) {
        const ActionOutcome outcome = player.play(action, status);
        if (status.code != kScenarioOk) return status;
        onOutcome(outcome);
    }
    return status;
}

int runScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const ScenarioReading reading = loadScenario(file);
    if (!reading.scenario) {
        err << "orchard: " << file.string() << ": " << reading.error << '\n';
        return kScenarioMalformed;
    }
    const ScenarioStatus status =
        playScenario(*reading.scenario, [&](const ActionOutcome& o) { out << outcomeLine(o) << std::endl; });
    if (status.code != kScenarioOk) err << "orchard: " << file.string() << ": " << status.error << '\n';
    return status.code;
}

}  // namespace harness

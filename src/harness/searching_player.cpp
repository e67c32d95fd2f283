#include "harness/searching_player.h"

#include <algorithm>
#include <array>
#include <vector>

#include "play/zq_game.h"
#include "rules/group.h"
#include "rules/random.h"

namespace harness {

namespace {

/// Play-screen timings the rules leave to their caller (ZQ_Board's constants).
constexpr int kComboSteps = ZQ_Board::kComboSteps;
constexpr int kSuperSteps = ZQ_Board::kSuperSteps;

/// A rollout's state: the board and the time-counted parts of the play.
struct Sim {
    rules::BoardValue board;
    PlayClock clock;
};

/// Plays a tap on `sim` and lets its steps pass; returns the score it adds
/// within `window` steps: all of it when the turn ends inside, a share when the
/// window ends during it, only the group's bonus when time runs out during it.
double playAndAdvance(Sim& sim, int cell, rules::Random& random, long window) {
    const bool superBefore = sim.board.super;
    const rules::TurnResult turn = rules::playTurn(sim.board, cell, random);
    if (!turn.cleared()) return 0.0;
    // The clear counts towards the combo (not in super mode), which restarts its wait.
    if (!superBefore) sim.clock.comboTicks = 0;
    if (turn.superStarted) sim.clock.superTicks = 0;
    const int steps = turnSteps(turn);
    double gain = turn.scoreGained();
    if (steps > sim.clock.stepsLeft) {
        gain = rules::sizeBonus(turn.linkNum);
    } else if (steps > window) {
        gain *= static_cast<double>(window) / steps;
    }
    sim.clock.stepsLeft -= steps;
    if (sim.board.comboCount > 0) {
        sim.clock.comboTicks += steps;
        if (sim.clock.comboTicks > kComboSteps) {
            sim.board.comboCount = 0;
            sim.clock.comboTicks = 0;
        }
    }
    if (sim.board.super) {
        sim.clock.superTicks += steps;
        if (sim.clock.superTicks > kSuperSteps) sim.board.super = false;
    }
    return gain;
}

/// The distinct taps of a board: one per group that leaves no special (any
/// member gives the same turn), every free member of one that does.
std::vector<int> distinctTaps(const rules::BoardValue& board) {
    std::array<bool, rules::kCells> covered{};
    std::vector<int> taps;
    for (const int cell : rules::tapCandidates(board)) {
        if (covered[static_cast<std::size_t>(cell)]) continue;
        const rules::Group g = rules::groupAt(board, cell);
        if (g.special != rules::kNoSpecial) {
            taps.push_back(cell);
            continue;
        }
        rules::BoardValue marks = board;
        rules::unmarkAll(marks);
        rules::searchTap(marks, cell);  // raises the group's marks
        // A member that would leave a special where tapped is a tap of its own.
        for (int i = 0; i < rules::kCells; ++i) {
            if (marks.marks[static_cast<std::size_t>(i)] >= 2 &&
                rules::groupAt(board, i).special == rules::kNoSpecial)
                covered[static_cast<std::size_t>(i)] = true;
        }
        taps.push_back(cell);
    }
    return taps;
}

std::uint64_t mix(std::uint64_t x) {
    // splitmix64: well-spread seeds from consecutive numbers.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

int turnSteps(const rules::TurnResult& turn) {
    int steps = turn.special != rules::kNoSpecial ? 20 : 16;
    const int goneOff = turn.crossesGoneOff + turn.firesGoneOff + turn.bombsGoneOff;
    if (goneOff > 0) steps += 8 + std::min(goneOff / 8, 4);
    return steps;
}

SearchingPlayer::SearchingPlayer(long seed, SearchBudget budget)
    : seed_(static_cast<std::uint64_t>(seed)), budget_(budget) {}

int SearchingPlayer::chooseTap(const ZQ_Game& game) {
    PlayClock clock;
    clock.stepsLeft = static_cast<long>(game.timeLeft()) * ZQ_Game::kStepsPerSecond - game.timeTick();
    clock.comboTicks = game.combo().comboTicks;
    clock.superTicks = game.combo().superTicks;
    return choose(game.boardValue(), clock);
}

int SearchingPlayer::choose(const rules::BoardValue& board, const PlayClock& clock) {
    const std::uint64_t decision = mix(seed_ ^ mix(++decisions_));
    std::vector<int> taps = distinctTaps(board);
    if (taps.empty()) return -1;
    if (taps.size() == 1) return taps.front();

    // The widest choice: the taps whose own turn scores most on one draw.
    if (static_cast<int>(taps.size()) > budget_.widestChoice) {
        std::vector<std::pair<double, int>> first;
        for (const int cell : taps) {
            Sim sim{board, clock};
            rules::Rand48 random(decision);
            first.push_back({-playAndAdvance(sim, cell, random, clock.stepsLeft), cell});
        }
        std::stable_sort(first.begin(), first.end());
        taps.clear();
        for (int i = 0; i < budget_.widestChoice; ++i)
            taps.push_back(first[static_cast<std::size_t>(i)].second);
        std::sort(taps.begin(), taps.end());
    }

    const long window = std::min<long>(budget_.horizonSteps, clock.stepsLeft);
    // A rollout of the window plays about one turn per 20 steps.
    const long turnsPerRollout = std::max<long>(1, window / 20);
    const int rollouts = static_cast<int>(
        std::max<long>(2, budget_.turnsPerTap / (turnsPerRollout * static_cast<long>(taps.size()))));

    int best = taps.front();
    double bestValue = -1.0;
    for (const int cell : taps) {
        double total = 0.0;
        for (int r = 0; r < rollouts; ++r) {
            Sim sim{board, clock};
            rules::Rand48 random(mix(decision + static_cast<std::uint64_t>(r)));
            total += playAndAdvance(sim, cell, random, window);
            for (long used = clock.stepsLeft - sim.clock.stepsLeft; used < window && sim.clock.stepsLeft > 0;
                 used = clock.stepsLeft - sim.clock.stepsLeft) {
                const int next = rules::builtInChoice(sim.board);
                if (next < 0) break;
                total += playAndAdvance(sim, next, random, window - used);
            }
        }
        const double value = total / rollouts;
        if (value > bestValue) {
            bestValue = value;
            best = cell;
        }
    }
    return best;
}

}  // namespace harness

// Advisor 0's lightning: bolts fly from the skill button to up to ten random
// pieces; when the last one has arrived the struck pieces are handed to the
// clearing as if they were a tapped group of three.

#include <algorithm>
#include <array>
#include <cstddef>

#include "board/zq_sp.h"
#include "data/skill_tables.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/random_clock.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

namespace {

/// Bolt tags are the struck piece's tag + this.
constexpr int kBoltTagOffset = 10000;
/// Where the bolts start: the lightning button, in the design frame.
constexpr int kBoltStartX = 246;
constexpr int kBoltStartY = 43;

}  // namespace

void ZQ_Game::fireLightning() {
    ZQ_App* app = ZQ_App::share();
    const std::size_t level = data::skillIndex(app->r0_s_l());
    idleTicks = 0;
    magic -= data::sk0_need_magic[level];
    dealGameMagic();
    skill0Count = data::lightningStrikes[level];

    // Fifteen distinct cells in draw order; the first skill0Count are struck.
    std::array<bool, kCells> taken{};
    eng::rnd::srand48(static_cast<long>(eng::clock::now()));
    for (int& cell : skill0Cells) {
        int r = 0;
        do {
            r = static_cast<int>(eng::rnd::lrand48() % kCells);
        } while (taken[static_cast<std::size_t>(r)]);
        cell = r;
        taken[static_cast<std::size_t>(r)] = true;
    }
    for (int k = 0; k < skill0Count; ++k) eng::logf("index = %d", skill0Cells[static_cast<std::size_t>(k)]);
    eng::logf("end_index = %d", skill0Cells[static_cast<std::size_t>(skill0Count - 1)]);

    inSkill0 = true;
    skill0Start = true;
    skill0Launched = 0;
    inSkill = true;
    eng::logf("in_skill = %d", inSkill ? 1 : 0);
}

void ZQ_Game::skill0Step() {
    if (skill0Start) {
        // Every piece back at rest: no hint pulse, and no marks left from the
        // last group count, so the check waits only for the struck pieces.
        resetPieceMarks();
        for (int k = 0; k < skill0Count; ++k) {
            const int cell = skill0Cells[static_cast<std::size_t>(k)];
            ZQ_Sp* piece = pieceAt(cell);
            if (piece == nullptr) continue;
            skill0LastCell = cell;
            addSkill0Efx(kBoltStartX, kBoltStartY, static_cast<int>(piece->position().x),
                         static_cast<int>(piece->position().y), piece->tag());
            skill0Launched += 1;
        }
        skill0Start = false;
        // Only empty cells drawn: no bolt will arrive to end the flight.
        if (skill0Launched == 0) inSkill = false;
    }
    if (inSkill) return;

    for (int k = 0; k < skill0Count; ++k) {
        removeChildByTag(skill0Cells[static_cast<std::size_t>(k)] + kPieceTag + kBoltTagOffset, true);
    }
    linkNum = 3;
    setBoardPhase(Phase::Clearing);
    inSkill0 = false;
    skill0Start = false;
}

void ZQ_Game::addSkill0Efx(int x0, int y0, int x, int y, int tag) {
    auto made = eng::Sprite::withFrame("skill0_efx0.png");
    eng::Sprite* bolt = made.get();
    bolt->setPosition(designPoint(static_cast<float>(x0), static_cast<float>(y0)));
    bolt->setScale(0.8f);
    addChild(std::move(made), kEffectZ, tag + kBoltTagOffset);
    bolt->runAction(eng::act::repeatForever(eng::act::animate(loadAct("skill0_efx", 4, 0.1f))));
    // Each bolt leaves 0.05 s after the one before, so they arrive in launch order.
    bolt->runAction(
        eng::act::seq(eng::act::delay(0.05f * static_cast<float>(skill0Launched)),
                      eng::act::moveTo(0.2f, {static_cast<float>(x), static_cast<float>(y)}),
                      eng::act::callFuncN([this](eng::Node* arrived) { act_over_skill0(arrived); })));
}

void ZQ_Game::act_over_skill0(eng::Node* bolt) {
    if (bolt == nullptr) return;
    if (auto* piece = dynamic_cast<ZQ_Sp*>(getChildByTag(bolt->tag() - kBoltTagOffset))) {
        piece->linkMark = 2;
        piece->isCleared = true;
    }
    if (bolt->tag() == skill0LastCell + kPieceTag + kBoltTagOffset) inSkill = false;
}

// Temporary: the smallest honest behaviour of the pause and result panels,
// the skills in play and the tutorial hooks, so that a level plays from its
// entry to its end. The files game_result.cpp, game_pause.cpp,
// game_skills.cpp and game_tutorial.cpp replace this file.

#include "board/zq_sp.h"
#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/widgets.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

// ---- pause and result ---------------------------------------------------------

void ZQ_Game::buildPausePanel(eng::Node* panel) {
    // All four buttons carry tag 10, so a search by tag cannot tell them apart; each is known only
    // by its handler.
    addBTN(panel, "ui_jxyx.png", "ui_jxyx_sel.png", designPoint(104, 254), &ZQ_Game::game_resume, true, 11,
           10);
    addBTN(panel, "ui_cwbg.png", "ui_cwbg_sel.png", designPoint(104, 192), &ZQ_Game::game_restart, true, 11,
           10);
    addBTN(panel, "ui_gkxz.png", "ui_gkxz_sel.png", designPoint(104, 130), &ZQ_Game::game_to_lv, true, 11,
           10);
    addBTN(panel, "ui_hzjm.png", "ui_hzjm_sel.png", designPoint(104, 48), &ZQ_Game::game_exit, true, 11, 10);
}

void ZQ_Game::buildResultPanel(eng::Node* /*panel*/) {}

void ZQ_Game::game_stop(eng::ButtonItem* /*item*/) {
    // A press while the board is moving is dropped, not kept for later, so a clear is never frozen
    // half-way.
    if (gameState != 2 || isPause || isBusy || isChecking || inEffects || needFit || isDropping ||
        isFalling || needNew || isRefilling || isInitDrop) {
        return;
    }
    ZQ_App::share()->tw_playEffect("sound/click.wav");
    // This flag is what halts play: updateGame returns early while it is set, and the clock stops
    // with it. The dim layer and the panel are only the look.
    isPause = true;
    if (eng::Node* dim = getChildByTag(kDimTag)) dim->setVisible(true);
    if (eng::Node* panel = getChildByTag(kPausePanelTag)) panel->setVisible(true);
}

void ZQ_Game::game_resume(eng::ButtonItem* /*item*/) {
    ZQ_App::share()->tw_playEffect("sound/click.wav");
    if (eng::Node* dim = getChildByTag(kDimTag)) dim->setVisible(false);
    if (eng::Node* panel = getChildByTag(kPausePanelTag)) panel->setVisible(false);
    isPause = false;
}

void ZQ_Game::game_restart(eng::ButtonItem* /*item*/) {
    eng::logLine("game_restart: result panel pending");
}
void ZQ_Game::game_to_lv(eng::ButtonItem* /*item*/) {
    eng::logLine("game_to_lv: result panel pending");
}
void ZQ_Game::game_exit(eng::ButtonItem* /*item*/) {
    eng::logLine("game_exit: result panel pending");
}
void ZQ_Game::game_next(eng::ButtonItem* /*item*/) {
    eng::logLine("game_next: result panel pending");
}
void ZQ_Game::over_to_skill(eng::ButtonItem* /*item*/) {
    eng::logLine("over_to_skill: result panel pending");
}

// Clearing isTsOpen lets updateGame run again. The dim layer and the frame are hidden, not
// removed, so the next popup can reuse them.
void ZQ_Game::ts_close(eng::ButtonItem* /*item*/) {
    isTsOpen = false;
    if (eng::Node* dim = getChildByTag(widgets::kDimLayerTag)) dim->setVisible(false);
    if (eng::Node* frame = getChildByTag(widgets::kPopupFrameTag)) frame->setVisible(false);
    cjTsShowing = false;
}

void ZQ_Game::dealTs(int /*kind*/) {}

void ZQ_Game::gameShowOOO(int n) {
    // The range is tested before the array is read, so a number outside 0 to 2 never becomes an
    // index.
    if (n < 0 || n > 2 || oooBanner[static_cast<std::size_t>(n)] == nullptr) return;
    eng::Sprite* banner = oooBanner[static_cast<std::size_t>(n)];
    // A visible banner is still in its one-second show; a second call is ignored rather than
    // stacking another sequence on it.
    if (banner->isVisible()) return;
    banner->runAction(eng::act::seq(eng::act::show(), eng::act::delay(1.0f), eng::act::hide()));
}

// Called once, from updateGame's hand-over after the time-out. The score label is refreshed first,
// and a score equal to winScore1 is a win.
void ZQ_Game::computeResult() {
    ZQ_App* app = ZQ_App::share();
    showScore();
    isWin = app->levelScore >= app->winScore1;
    // Leaving the playing state sends the following loop steps to resultStep instead of playStep.
    gameState += 2;
}

void ZQ_Game::resultStep() {
    // Counts up one per loop step and stays at 8: from 4 it takes four steps.
    if (gameState < 8) gameState += 1;
}

void ZQ_Game::do_game_state() {
    gameState += 1;
}

void ZQ_Game::do_star_over(eng::Node* star) {
    // Reads the star's position at once, so the star must still exist when this is called.
    addYhEfx(star->position().x, star->position().y, 0);
}

// ---- skills -------------------------------------------------------------------

void ZQ_Game::game_magic(eng::ButtonItem* /*item*/) {
    eng::logLine("game_magic: skills pending");
}
void ZQ_Game::game_magic_no(eng::ButtonItem* /*item*/) {
    eng::logLine("game_magic_no: skills pending");
}
void ZQ_Game::game_magic_no_magic(eng::ButtonItem* /*item*/) {}
void ZQ_Game::skill0Step() {
    // playStep tests inSkill0 before the clear phases, so leaving it set would hold them off, and
    // screenTakesTaps would refuse taps.
    inSkill0 = false;
}
void ZQ_Game::addSkill0Efx(int /*x0*/, int /*y0*/, int /*x*/, int /*y*/, int /*tag*/) {}
void ZQ_Game::act_over_skill0(eng::Node* /*bolt*/) {}

// ---- tutorial -----------------------------------------------------------------

bool ZQ_Game::isTeachPending() const {
    const ZQ_App* app = ZQ_App::share();
    // Only these five levels have a lesson, each with its own done flag: level 4 is pending until
    // t4_c is set, level 5 never is. While one is pending, playStep holds the countdown and the
    // idle hint.
    switch (app->curLevel) {
        case 1:
            return !app->t0_c;
        case 4:
            return !app->t4_c;
        case 7:
            return !app->t7_c;
        case 9:
            return !app->t9_c;
        case 12:
            return !app->t12_c;
        default:
            return false;
    }
}

ZQ_Game::TeachGate ZQ_Game::teachTapGate(ZQ_Sp* /*piece*/) {
    return TeachGate::Proceed;
}

void ZQ_Game::teachShowFirst() {
    // boardEntryStep calls this once the last piece has been sent in; a level without a pending
    // lesson keeps its teachStep.
    if (!isTeachPending() || gameState != 2) return;
    teachStep = ZQ_App::share()->curLevel == 1 ? 0 : 1;
}

void ZQ_Game::teachShowAfterWave() {}

int ZQ_Game::teachRefillKind(int kind) const {
    const ZQ_App* app = ZQ_App::share();
    // At step 2 of the unfinished first lesson each new piece is forced to kind 2, so a 4 passed
    // in comes back as 2; otherwise it comes back as 4.
    if (app->curLevel == 1 && !app->t0_c && teachStep == 2) return 2;
    return kind;
}

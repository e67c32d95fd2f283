/*
 * Drives one level of the game from boot to result. The constructor starts the session and applies
 * the profile, or records why it could not; from then on a non-empty error_ makes openLevel() and
 * startLevel() refuse. The steps run here pass time through frame(), which sets the clock, runs
 * the director and then calls the observer. Button touches go through touch(), while cell taps are
 * handed to the session. Progress is read back through game(), which can turn null between frames,
 * so it is fetched again after each step.
 */
#include "harness/scenario_runner.h"

#include <cstdio>

#include "data/level_maps.h"
#include "data/skill_tables.h"
#include "engine/core/director.h"
#include "engine/core/menu.h"
#include "engine/core/random_clock.h"
#include "harness/headless_session.h"
#include "host/host_bridge.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "ui/widgets.h"

namespace harness {

namespace {

// The 0.5 s cross-fade needs about 30 of these frames; the two-second limit only ends the wait
// when a transition does not finish.
constexpr float kOpeningFrame = 1.0f / 60.0f;
constexpr double kOpeningSeconds = 2.0;

// A node shows only if it and all its ancestors are visible, so a visible button inside a hidden
// panel is rejected. Null gives true because the walk never begins; callers check for null first.
bool shownOnScreen(const eng::Node* node) {
    for (; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

std::string resultLine(const PlayResult& r) {
    // Even the longest ints and 64-bit longs bring the line to about 130 characters, so it is not
    // cut off.
    char line[256];
    std::snprintf(line, sizeof line, R"({"level":%d,"seed":%ld,"score":%d,"stars":%d,"won":%s,"steps":%ld})",
                  r.level, r.seed, r.score, r.stars, r.won ? "true" : "false", r.steps);
    return line;
}

ZQ_Game* runningGame() {
    eng::Scene* scene = eng::Director::get().runningScene();
    if (scene == nullptr || scene->children().empty()) return nullptr;
    // Only the scene's first child is looked at; one of another type gives null through the cast.
    return dynamic_cast<ZQ_Game*>(scene->children().front().get());
}

PlayRunner::PlayRunner(PlaySetup setup) : setup_(std::move(setup)) {
    SessionOptions options;
    // Each seed starts its own second, since the game seeds its deals from the clock.
    clockStart_ = setup_.clockStart.value_or(options.date + static_cast<std::time_t>(setup_.seed));
    options.seed = setup_.seed;
    // The session's default date was read just above, so it can be replaced now. With seed 7 and
    // no clockStart, the run begins seven seconds after that default.
    options.date = clockStart_;
    options.saveDir = setup_.saveDir;
    options.surface = setup_.surface;
    options.highDensity = setup_.highDensity;
    options.countDraws = setup_.countDraws;
    session_ = std::make_unique<HeadlessSession>(options);
    // A failed boot returns before the accelerometer and the profile are set up, leaving only
    // error_ for the caller to read.
    if (!session_->booted()) {
        const auto& log = session_->logLines();
        error_ = "the game could not start: " + (log.empty() ? std::string("no reason given") : log.back());
        return;
    }
    // The phone's accelerometer: still, except in the steps a shake was given for.
    host::HostBridge::shared().registerOperation(
        host::kEngineClass, "getAccelerometerX", "()F", [this](const std::vector<host::Value>&) {
            const ZQ_Game* game = runningGame();
            if (game == nullptr) return host::Value{0.0f};
            // The lookup leaves the entry in place, so repeated polls within one step get the same
            // reading.
            const auto found = shakes_.find(game->loopSteps());
            return host::Value{found != shakes_.end() ? found->second : 0.0f};
        });
    applyProfile();
}

PlayRunner::~PlayRunner() {
    // The shake operation reads this runner; nothing may call it afterwards.
    host::HostBridge::shared().registerOperation(
        host::kEngineClass, "getAccelerometerX", "()F",
        [](const std::vector<host::Value>&) { return host::Value{0.0f}; });
    // The session is ended here by hand because shakes_ and frameObserver_ are declared after it
    // and would otherwise be destroyed first.
    session_.reset();
}

void PlayRunner::applyProfile() {
    ZQ_App& app = session_->profile();
    const PlayProfile& p = setup_.profile;
    if (p.lessonsDone) {
        // The order must match lessonsDone, since the loop pairs flag and value by index.
        const bool* flags[] = {&app.t0_c(), &app.t4_c(), &app.t7_c(), &app.t9_c(), &app.t12_c()};
        for (std::size_t i = 0; i < p.lessonsDone->size(); ++i) app.set(*flags[i], (*p.lessonsDone)[i]);
    }
    if (p.hired) {
        app.set(app.r0_o(), (*p.hired)[0]);
        app.set(app.r1_o(), (*p.hired)[1]);
    }
    if (p.skillLevel) {
        app.set(app.r0_s_l(), (*p.skillLevel)[0]);
        app.set(app.r1_s_l(), (*p.skillLevel)[1]);
    }
    if (p.magicLevel) {
        // The capacity always follows the magic level.
        app.set(app.m_v_l(), *p.magicLevel);
        // The table counts from zero: level 1 takes entry 0 and level 6 takes entry 5. The level
        // is set first because it is read back here.
        app.set(app.m_v(), data::temp_magic_value[static_cast<std::size_t>(app.m_v_l() - 1)]);
    }
}

bool PlayRunner::startLevel() {
    if (!ok()) return false;
    if (setup_.level < 1 || setup_.level > data::kLevelCount) {
        error_ = "there is no level " + std::to_string(setup_.level);
        return false;
    }
    profile::prepareLevel(setup_.level);
    eng::Director::get().replaceScene(ZQ_Game::scene(), 0.5f);
    return true;
}

bool PlayRunner::openLevel() {
    if (!startLevel()) return false;
    eng::Director& director = eng::Director::get();
    for (double spent = 0.0; director.isInTransition() && spent < kOpeningSeconds; spent += kOpeningFrame)
        frame(kOpeningFrame);
    // Success is judged by the play screen being there, not by the transition having ended, so
    // running into the time limit is not itself a failure.
    if (game() == nullptr) {
        error_ = "level " + std::to_string(setup_.level) + " did not open";
        return false;
    }
    return true;
}

// ---- time --------------------------------------------------------------------

void PlayRunner::frame(float seconds) {
    // Engine time is read before the frame runs and cut to whole seconds: at 1.97 s the phone's
    // clock stands one second after clockStart_.
    eng::Director& director = eng::Director::get();
    // The phone's clock moves on with the play.
    eng::clock::fix(clockStart_ + static_cast<std::time_t>(director.engineTime()));
    director.mainLoop(seconds);
    if (frameObserver_) frameObserver_(seconds);
}

void PlayRunner::step() {
    frame(ZQ_Game::kStepInterval);
}

bool PlayRunner::stepUntilRest(long maxSteps, long& taken) {
    taken = 0;
    while (true) {
        const ZQ_Game* g = game();
        // Rest is tested before the limits, so a board already at rest succeeds with taken at 0,
        // even when maxSteps is 0, and rest reached on the last allowed step still counts.
        if (g != nullptr && g->isAtRest()) return true;
        if (playEnded() || taken >= maxSteps) return false;
        step();
        ++taken;
    }
}

// ---- reading -------------------------------------------------------------------

ZQ_Game* PlayRunner::game() const {
    return session_ ? session_->game() : nullptr;
}

bool PlayRunner::playEnded() const {
    const ZQ_Game* g = game();
    // This can be true before resultReady(): leaving kOverPlaying is enough here, while the result
    // also needs the later game state.
    return g == nullptr || g->gameState() >= ZQ_Game::kGameAchievements ||
           g->overState() != ZQ_Game::kOverPlaying;
}

bool PlayRunner::resultReady() const {
    const ZQ_Game* g = game();
    return g != nullptr && g->gameState() >= ZQ_Game::kGameAchievements;
}

PlayResult PlayRunner::result() const {
    PlayResult r;
    r.level = setup_.level;
    r.seed = setup_.seed;
    const ZQ_Game* g = game();
    // Without a play screen the result carries just the level and seed, with zeros and a loss for
    // the rest.
    if (g == nullptr) return r;
    const ZQ_App& app = session_->profile();
    r.score = app.levelScore;
    r.won = g->isWin();
    // Stars are read only for a win; a lost level reports 0.
    if (r.won) r.stars = g->levelEnd().stars;
    r.steps = g->loopSteps();
    return r;
}

// ---- input ---------------------------------------------------------------------

void PlayRunner::touch(TouchPhase phase, eng::Vec2 windowPoint) {
    // The same touch the window's mouse gives: one finger, its start and last point.
    eng::Touch t;
    t.location = windowPoint;
    eng::TouchDispatcher& touches = eng::Director::get().touches();
    if (phase == TouchPhase::Began) {
        touchStart_ = touchPrevious_ = windowPoint;
        t.startLocation = t.previousLocation = windowPoint;
        touches.touchBegan(t);
        return;
    }
    t.startLocation = touchStart_;
    // The old point is copied before it is replaced. For Began at A, Moved to B and Ended at C,
    // the last touch carries start A and previous point B.
    t.previousLocation = touchPrevious_;
    touchPrevious_ = windowPoint;
    if (phase == TouchPhase::Moved) {
        touches.touchMoved(t);
    } else if (phase == TouchPhase::Ended) {
        touches.touchEnded(t);
    } else {
        touches.touchCancelled(t);
    }
}

void PlayRunner::tapCell(int cell) {
    session_->tapCell(cell);
}

void PlayRunner::shakeAt(long step, float reading) {
    // A second reading for the same step replaces the first.
    shakes_[step] = reading;
}

bool PlayRunner::touchSkillButton(int advisor) {
    ZQ_Game* g = game();
    if (g == nullptr || advisor < 0 || advisor > 1) return false;
    // Each button state has its own tag, with the advisor's number added to it. Hidden or missing
    // menus are skipped and the first one showing is touched; true means it was touched, not that
    // a skill ran.
    for (const int tag : {ZQ_Game::kSkillReadyTag, ZQ_Game::kSkillShortTag, ZQ_Game::kSkillNotHiredTag}) {
        const auto* menu = dynamic_cast<const eng::Menu*>(g->getChildByTag(tag + advisor));
        if (menu == nullptr || menu->item() == nullptr || !shownOnScreen(menu)) continue;
        touchButton(*menu);
        return true;
    }
    return false;
}

void PlayRunner::touchButton(const eng::Menu& menu) {
    const eng::ButtonItem* item = menu.item();
    const eng::Size size = item->contentSize();
    // The centre is taken in the item's own space and then converted, so the placement of its
    // parents is accounted for: a 100 by 60 button is touched at its local point (50, 30). No
    // frame runs between down and up.
    const eng::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
    touch(TouchPhase::Began, centre);
    touch(TouchPhase::Ended, centre);
}

// The sequence after the result: achievement popups (gameState 4), the panel
// sliding in (5, 6), the stars (7), then the panel waits for a button (8).
bool PlayRunner::finishResult(long maxSteps) {
    constexpr int kResultShown = 8;
    constexpr int kPopupCloseTag = 10;
    for (long taken = 0; taken <= maxSteps; ++taken) {
        ZQ_Game* g = game();
        if (g == nullptr) return false;
        // The state is checked before stepping, so a panel that is already waiting returns true
        // without moving time on.
        if (g->gameState() >= kResultShown) return true;
        eng::Node* frame = g->getChildByTag(widgets::kPopupFrameTag);
        const auto* close =
            frame != nullptr ? dynamic_cast<const eng::Menu*>(frame->getChildByTag(kPopupCloseTag)) : nullptr;
        // The popup slides in first; it is closed once it stands still.
        if (g->cjTsShowing() && close != nullptr && close->item() != nullptr && shownOnScreen(close) &&
            frame->numberOfRunningActions() == 0)
            touchButton(*close);
        step();
    }
    return false;
}

}  // namespace harness

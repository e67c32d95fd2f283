/*
 * Boots the game on a headless backend and drives it from code, one frame at a time. The
 * constructor resets the state that sessions share (random numbers, clock, log, host bridge,
 * director) and then calls the installed program's boot; the destructor takes things down in the
 * order they depend on each other. The calls that advance time end in frame, which runs the
 * director's main loop, while touches and keys go to the director's handlers. Since that state is
 * global, only one session should live at a time.
 */
#include "harness/headless_session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/random_clock.h"
#include "engine/core/scratch_folder.h"
#include "engine/core/settings_store.h"
#include "harness/fake_host.h"
#include "harness/program.h"
#include "play/zq_game.h"
#include "profile/level_setup.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"

namespace harness {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// One play-loop step of engine time.
constexpr float kStep = 0.03f;

eng::HeadlessBackend* headlessBackend() {
    return dynamic_cast<eng::HeadlessBackend*>(eng::Director::get().backend());
}

// Null when no program is installed or it has no application; the lifecycle calls below then do
// nothing.
eng::Application* running() {
    return program().application ? program().application() : nullptr;
}

}  // namespace

HeadlessSession::HeadlessSession(SessionOptions options) : options_(std::move(options)) {
    if (options_.saveDir.empty()) {
        // Every scratch profile lives under one folder, so one a killed run
        // left behind is removed by the next run.
        scratch_ = eng::ScratchFolder::make(kScratchParent, "session");
        if (scratch_) {
            saveDir_ = scratch_->path();
        } else {
            eng::logLine("session: cannot make a temporary save folder; using one in the working folder");
            // The session does not delete this fallback, as scratch_ stays null; for the same
            // reason boot gets Normal durability.
            saveDir_ = std::filesystem::current_path() / "orchard-test-save";
        }
    } else {
        saveDir_ = options_.saveDir;
    }

    // Seeds and date are fixed before boot, so that whatever start-up takes from them is already
    // the same for the same options.
    eng::rnd::srand48(options_.seed);
    eng::rnd::seedArc4(static_cast<std::uint64_t>(options_.seed));
    eng::clock::fix(options_.date);
    eng::LogCapture::shared().clear();

    host::HostBridge& bridge = host::HostBridge::shared();
    // Has to come before install, since it would take the new fake's operations away too.
    FakeHost::uninstall();
    bridge.clearCalls();
    if (options_.fakeHost) {
        fakeHost_ = std::make_unique<FakeHost>();
        fakeHost_->accelerometerX = options_.accelerometerX;
        fakeHost_->install();
    }

    eng::Director& director = eng::Director::get();
    director.reset();
    director.setBackend(std::make_unique<eng::HeadlessBackend>(options_.countDraws));

    const Program& game = program();
    if (!game.boot) {
        eng::logLine("session: no program installed; nothing to boot");
        return;
    }
    // A scratch profile is deleted with the session: its writes need not wait for the disk.
    const eng::Durability durability = scratch_ ? eng::Durability::Scratch : eng::Durability::Normal;
    booted_ = game.boot({options_.resourceRoot, saveDir_, options_.surface, options_.highDensity,
                         options_.shownIn, options_.language, durability});
}

HeadlessSession::~HeadlessSession() {
    // The order matters: the program shuts down while its host operations and save folder still
    // exist, and the operations leave the bridge before fakeHost_ is freed, because they hold a
    // pointer to it.
    if (program().shutdown) program().shutdown();
    if (fakeHost_) FakeHost::uninstall();
    eng::clock::fix(std::nullopt);
    // The next session, or code run without one, starts from the game's own language.
    lang::setCurrent(lang::Language::Chinese);
    scratch_.reset();
}

// ---- time ------------------------------------------------------------------

void HeadlessSession::frame(float dt) {
    // A backgrounded application runs no frames at all.
    const eng::Application* application = running();
    if (application != nullptr && !application->isFrameLoopRunning()) return;
    eng::Director::get().mainLoop(dt);
}

void HeadlessSession::advanceFrames(int n) {
    for (int i = 0; i < n; ++i) frame(kFrame);
}

void HeadlessSession::advanceSeconds(double seconds) {
    if (seconds <= 0.0) return;
    // Whole frames run first, then one shorter frame for the rest: 0.04 s gives two frames of 1/60
    // s and one of about 0.0067 s. The 1e-9 keeps a tiny rounding error from costing a whole
    // frame, and the test below drops a rest that is only such an error.
    const double whole = std::floor(seconds / kFrame + 1e-9);
    advanceFrames(static_cast<int>(whole));
    const double rest = seconds - whole * kFrame;
    if (rest > 1e-9) frame(static_cast<float>(rest));
}

void HeadlessSession::advanceSteps(int n) {
    // A frame exactly one step long runs exactly one step of every 0.03 s
    // entry, whatever its accumulator held before (it always holds less than a step).
    for (int i = 0; i < n; ++i) frame(kStep);
}

void HeadlessSession::finishTransition(double maxSeconds) {
    eng::Director& director = eng::Director::get();
    // spent counts the frames asked for, not those that ran, so the loop ends even while the
    // application is in the background and frame does nothing. The default limit allows about 120
    // frames.
    for (double spent = 0.0; director.isInTransition() && spent < maxSeconds; spent += kFrame) frame(kFrame);
}

// ---- input -----------------------------------------------------------------

void HeadlessSession::touchDown(eng::Vec2 windowPoint) {
    // Each finger put down gets a new number, which the moves and the lift reuse, so they must
    // follow a touchDown.
    ++touchId_;
    touchStart_ = touchAt_ = windowPoint;
    eng::Touch t{touchId_, windowPoint, windowPoint, windowPoint};
    eng::Director::get().touches().touchBegan(t);
}

void HeadlessSession::touchMove(eng::Vec2 windowPoint) {
    // Built before touchAt_ is updated, since it carries the previous position along with the new
    // one and the start.
    eng::Touch t{touchId_, windowPoint, touchStart_, touchAt_};
    touchAt_ = windowPoint;
    eng::Director::get().touches().touchMoved(t);
}

void HeadlessSession::swipe(eng::Vec2 from, eng::Vec2 to, int moves) {
    touchDown(from);
    for (int i = 1; i <= moves; ++i) {
        advanceFrames(1);
        // Dragging from x 100 to 200 in 10 moves, the third move lands on 130 and the last on 200.
        // With moves at 0 the finger goes down at from and lifts at to.
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        touchMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touchUp(to);
}

void HeadlessSession::touchUp(eng::Vec2 windowPoint) {
    eng::Touch t{touchId_, windowPoint, touchStart_, touchAt_};
    touchAt_ = windowPoint;
    eng::Director::get().touches().touchEnded(t);
}

void HeadlessSession::touch(eng::Vec2 windowPoint) {
    touchDown(windowPoint);
    touchUp(windowPoint);
}

void HeadlessSession::tapCell(int cell) {
    const int col = cell % ZQ_Game::kSide;
    const int row = cell / ZQ_Game::kSide;
    // Cells are numbered along the rows and lie 41 design units apart. Cell 0 is at (34, 106), and
    // cell kSide + 1, one column and one row on, at (75, 147).
    touch(designPoint(static_cast<float>(34 + 41 * col), static_cast<float>(106 + 41 * row)));
}

void HeadlessSession::pressBack() {
    eng::Director::get().keys().back();
}

void HeadlessSession::pressDesktopBack() {
    eng::Director::get().keys().navigateBack();
}

void HeadlessSession::pressMenu() {
    eng::Director::get().keys().menu();
}

bool HeadlessSession::pressButton(int tag, eng::Node* parent) {
    // Touches are off while screens cross-fade; a press is no different.
    if (eng::Director::get().isInTransition()) return false;
    eng::Node* holder = parent != nullptr ? parent : screen();
    if (holder == nullptr) return false;
    auto* menu = dynamic_cast<eng::Menu*>(holder->getChildByTag(tag));
    if (menu == nullptr || menu->item() == nullptr || !menu->item()->isEnabled()) return false;
    // A visible menu inside a hidden parent cannot be pressed, so the whole chain up to the root
    // is checked.
    for (const eng::Node* node = menu; node != nullptr; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    menu->item()->activate();
    return true;
}

void HeadlessSession::setAccelerometerX(float x) {
    options_.accelerometerX = x;
    if (fakeHost_) fakeHost_->accelerometerX = x;
}

// ---- application lifecycle ---------------------------------------------------

void HeadlessSession::enterBackground() {
    if (eng::Application* application = running()) application->applicationDidEnterBackground();
}

void HeadlessSession::enterForeground() {
    if (eng::Application* application = running()) application->applicationWillEnterForeground();
}

void HeadlessSession::setFocus(bool focused) {
    if (eng::Application* application = running()) application->applicationFocusChanged(focused);
}

void HeadlessSession::pressPauseKey() {
    if (eng::Application* application = running()) application->applicationPauseRequested();
}

// ---- navigation --------------------------------------------------------------

void HeadlessSession::startLevel(int level) {
    // The level's figures are set before the scene is made. The 0.5 s cross-fade is then run to
    // its end, because pressButton refuses while it lasts.
    profile::prepareLevel(level);
    eng::Director::get().replaceScene(ZQ_Game::scene(), 0.5f);
    finishTransition();
}

// ---- reading -----------------------------------------------------------------

eng::Node* HeadlessSession::screen() const {
    eng::Scene* scene = eng::Director::get().runningScene();
    if (scene == nullptr || scene->children().empty()) return nullptr;
    // Borrowed from the scene: look it up again after a change of screen rather than keep it.
    return scene->children().front().get();
}

ZQ_Game* HeadlessSession::game() const {
    return dynamic_cast<ZQ_Game*>(screen());
}

eng::Node* HeadlessSession::nodeByTag(int tag) const {
    eng::Node* layer = screen();
    return layer != nullptr ? layer->getChildByTag(tag) : nullptr;
}

ZQ_App& HeadlessSession::profile() const {
    return *ZQ_App::share();
}

eng::SettingsStore& HeadlessSession::store() const {
    return eng::SettingsStore::shared();
}

const std::vector<std::string>& HeadlessSession::logLines() const {
    return eng::LogCapture::shared().lines();
}

bool HeadlessSession::logged(const std::string& line) const {
    return eng::LogCapture::shared().contains(line);
}

const std::vector<host::Call>& HeadlessSession::hostCalls() const {
    return host::HostBridge::shared().calls();
}

int HeadlessSession::hostCallCount(const std::string& name) const {
    const auto& calls = hostCalls();
    // Counts by name alone, whatever the host class or signature.
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const host::Call& c) { return c.name == name; }));
}

const std::vector<std::string>& HeadlessSession::musicCalls() const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<std::string> none;
    const eng::HeadlessBackend* backend = headlessBackend();
    return backend != nullptr ? backend->musicCalls() : none;
}

}  // namespace harness

/*
 * Builds a ReplayRecord while a level is played. recordStart copies the profile's state into the
 * header, and touches, non-zero accelerometer readings and frame lengths are then appended as they
 * arrive. attach() joins the touch dispatch and wraps the host's accelerometer operation, stop()
 * undoes both, and attached_ tells which of the two states holds. Inputs carry the record's frame
 * count at that moment, so they belong to the frame whose frameDone is still to come.
 */
#include "harness/replay_recorder.h"

#include <climits>
#include <variant>

#include "engine/core/director.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"

namespace harness {

namespace {

constexpr const char* kAccelerometer = "getAccelerometerX";
constexpr const char* kAccelerometerSignature = "()F";
/// Ahead of button menus and screens alike.
constexpr int kListenFirst = INT_MIN;

}  // namespace

ReplayRecord recordStart(int level, long seed, std::time_t clock, eng::Size surface, bool highDensity) {
    const ZQ_App& app = *ZQ_App::share();
    ReplayRecord r;
    r.level = level;
    r.seed = seed;
    r.clock = clock;
    r.surface = surface;
    r.highDensity = highDensity;
    r.lessonsDone = {app.t0_c(), app.t4_c(), app.t7_c(), app.t9_c(), app.t12_c()};
    r.hired = {app.r0_o(), app.r1_o()};
    r.skillLevel = {app.r0_s_l(), app.r1_s_l()};
    r.magicLevel = app.m_v_l();
    return r;
}

PlayRecorder::PlayRecorder(ReplayRecord header) : record_(std::move(header)) {
    record_.frames.clear();
    record_.inputs.clear();
}

PlayRecorder::~PlayRecorder() {
    stop();
}

void PlayRecorder::attach() {
    // A second pass would save the recorder's own wrapper in accelerometer_, and the wrapper would
    // then call itself without end.
    if (attached_) return;
    attached_ = true;
    // Listening without swallowing: the touch goes on to the screens as before.
    eng::Director::get().touches().add(this, kListenFirst, false);
    host::HostBridge& bridge = host::HostBridge::shared();
    accelerometer_ = bridge.operation(host::kEngineClass, kAccelerometer, kAccelerometerSignature);
    bridge.registerOperation(
        host::kEngineClass, kAccelerometer, kAccelerometerSignature,
        [this](const std::vector<host::Value>& args) {
            host::Value reading = accelerometer_ ? accelerometer_(args) : host::Value{0.0f};
            if (const float* x = std::get_if<float>(&reading); x != nullptr && *x != 0.0f) noteShake(*x);
            return reading;
        });
}

// The registered wrapper captures this, so it has to be replaced before the recorder dies; the
// destructor therefore ends here too.
void PlayRecorder::stop() {
    if (!attached_) return;
    attached_ = false;
    eng::Director::get().touches().remove(this);
    host::HostBridge& bridge = host::HostBridge::shared();
    if (accelerometer_) {
        bridge.registerOperation(host::kEngineClass, kAccelerometer, kAccelerometerSignature, accelerometer_);
    } else {
        // There was none before: the phone lies still again.
        bridge.registerOperation(host::kEngineClass, kAccelerometer, kAccelerometerSignature,
                                 [](const std::vector<host::Value>&) { return host::Value{0.0f}; });
    }
    accelerometer_ = nullptr;
}

// Clearing attached_ makes the destructor's later stop() return at once, without reaching for the
// director or the host.
void PlayRecorder::forget() {
    attached_ = false;
    accelerometer_ = nullptr;
}

void PlayRecorder::frameDone(float seconds) {
    if (!attached_) return;
    record_.addFrame(seconds);
    framesSoFar_ += 1;
    secondsSoFar_ += seconds;
    ZQ_Game* running = runningGame();
    if (!gameSeen_) {
        // Frames before the play screen appears are recorded and counted too, but none of the
        // ending tests applies to them.
        if (running == nullptr) return;
        gameSeen_ = true;
        // A weak pointer leaves the screen's lifetime alone, and a new screen at a freed one's
        // address cannot pass for it.
        game_ = running->weak_from_this();
    }
    // The play ends with its result; leaving the screen before it ends the
    // recording too, and so does a play longer than any record may hold.
    const std::shared_ptr<eng::Node> recorded = game_.lock();
    // The order matters: once recorded is non-null and equal to running, running cannot be null
    // when gameState() is called.
    if (recorded == nullptr || recorded.get() != running ||
        running->gameState() >= ZQ_Game::kGameAchievements || !roomForMore())
        stop();
}

bool PlayRecorder::roomForMore() const {
    // The length of the next frame is unknown, so room for the longest one is kept free. With a
    // limit of 100 frames, the 100th is still added and then ends the recording.
    return framesSoFar_ < recordFramesLimit(record_.level) &&
           secondsSoFar_ + kLongestRecordFrame < recordSecondsLimit(record_.level);
}

long PlayRecorder::currentStep() {
    const ZQ_Game* game = runningGame();
    return game != nullptr ? game->loopSteps() : 0;
}

void PlayRecorder::noteTouch(TouchPhase phase, eng::Vec2 point) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Touch;
    in.frame = record_.frameCount();
    in.step = currentStep();
    in.phase = phase;
    in.point = point;
    record_.inputs.push_back(in);
}

void PlayRecorder::noteShake(float reading) {
    const long step = currentStep();
    // The poll reads three times a step; one reading per step is what the replay gives back.
    for (auto it = record_.inputs.rbegin(); it != record_.inputs.rend() && it->step == step; ++it) {
        if (it->kind == RecordedInput::Kind::Shake) return;
    }
    RecordedInput in;
    in.kind = RecordedInput::Kind::Shake;
    in.frame = record_.frameCount();
    in.step = step;
    in.reading = reading;
    record_.inputs.push_back(in);
}

bool PlayRecorder::onTouchBegan(const eng::Touch& touch) {
    noteTouch(TouchPhase::Began, touch.location);
    return true;  // so that its moves and end come here too
}

void PlayRecorder::onTouchMoved(const eng::Touch& touch) {
    noteTouch(TouchPhase::Moved, touch.location);
}

void PlayRecorder::onTouchEnded(const eng::Touch& touch) {
    noteTouch(TouchPhase::Ended, touch.location);
}

void PlayRecorder::onTouchCancelled(const eng::Touch& touch) {
    noteTouch(TouchPhase::Cancelled, touch.location);
}

}  // namespace harness

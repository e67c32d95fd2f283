#include "harness/replay_window.h"

#include <ostream>

#include "engine/core/director.h"
#include "engine/core/random_clock.h"
#include "harness/replay_recorder.h"

namespace harness {

WindowRecording::WindowRecording(std::filesystem::path file, int level, long seed)
    : file_(std::move(file)), level_(level), seed_(seed) {
    // The same start a headless session gives: seeded generators, a clock that reads engine time.
    clockStart_ = eng::clock::now();
    eng::rnd::srand48(seed_);
    eng::rnd::seedArc4(static_cast<std::uint64_t>(seed_));
    eng::clock::fix(clockStart_);
}

WindowRecording::~WindowRecording() = default;

long WindowRecording::seedFromClock() {
    return static_cast<long>(eng::clock::now() % 2147483647);
}

void WindowRecording::afterBoot() {
    eng::Director& director = eng::Director::get();
    recorder_ = std::make_unique<PlayRecorder>(
        recordStart(level_, seed_, clockStart_, director.frameSize(), director.isHighDensity()));
    lastEngineTime_ = director.engineTime();
    recorder_->attach();
}

void WindowRecording::afterFrame() {
    const double now = eng::Director::get().engineTime();
    // A frame that ran no time (the director was paused) changed nothing.
    if (now > lastEngineTime_ && recorder_) recorder_->frameDone(static_cast<float>(now - lastEngineTime_));
    lastEngineTime_ = now;
    eng::clock::fix(clockStart_ + static_cast<std::time_t>(now));
}

bool WindowRecording::finish(std::ostream& err) {
    if (!recorder_) {
        err << "orchard: --record: the game did not start; nothing was recorded\n";
        return false;
    }
    // The window has shut the engine and the host down by now.
    recorder_->forget();
    std::string error;
    if (!saveRecord(recorder_->record(), file_, error)) {
        err << "orchard: " << file_.string() << ": " << error << '\n';
        return false;
    }
    return true;
}

}  // namespace harness

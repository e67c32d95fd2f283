#pragma once
// Records a play as the player gives it, on the window or headless alike:
// every touch that reaches the engine's touch dispatch (it listens ahead of
// every screen and claims nothing for itself), every accelerometer reading
// the play screen's shake poll gets from the host, and the length of every
// frame. Recording ends by itself once the level's result is computed or the
// play screen is left; the record is then complete for a replay.

#include <memory>

#include "engine/core/touch.h"
#include "harness/replay_record.h"
#include "host/host_bridge.h"

namespace eng {
class Node;
}

namespace harness {

/// The start of a record: the level, seed and clock given, and what the
/// profile holds now that the play screen reads (lessons, advisors, skill and magic levels).
[[nodiscard]] ReplayRecord recordStart(int level, long seed, std::time_t clock, eng::Size surface,
                                       bool highDensity);

class PlayRecorder : public eng::TouchHandler {
  public:
    /// `header` holds the level, seed, clock, surface and profile of the play;
    /// frames and inputs are added as they come.
    explicit PlayRecorder(ReplayRecord header);
    ~PlayRecorder() override;
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    /// Starts listening to touches and to the host's accelerometer. Call once
    /// the game has booted (the director's touch dispatch is then the one in use).
    void attach();
    /// A frame of `seconds` has run.
    void frameDone(float seconds);
    /// Stops listening and gives the host back its own accelerometer; the record keeps what it has.
    void stop();
    /// Stops listening once the engine and the host have been shut down (nothing is left to give back).
    void forget();
    /// Still listening.
    [[nodiscard]] bool recording() const { return attached_; }
    [[nodiscard]] const ReplayRecord& record() const { return record_; }

    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onTouchCancelled(const eng::Touch& touch) override;

  private:
    /// Whether one more frame still keeps the record within what a record of its level may hold.
    [[nodiscard]] bool roomForMore() const;
    void noteTouch(TouchPhase phase, eng::Vec2 point);
    void noteShake(float reading);
    [[nodiscard]] static long currentStep();

    ReplayRecord record_;
    long framesSoFar_ = 0;
    double secondsSoFar_ = 0.0;
    bool attached_ = false;
    host::Operation accelerometer_;
    /// The play screen being recorded, once it shows.
    std::weak_ptr<eng::Node> game_;
    bool gameSeen_ = false;
};

}  // namespace harness

#pragma once
// Recording a play in the game window (`orchard --record FILE --level N`).
// The window plays as always, but the seeds and the phone's clock are fixed
// before the game starts and the clock then follows engine time, exactly as
// on the headless backend; the recorder takes the real input path's touches
// and shakes and the length of every frame. The record is written when the
// window closes, whatever happened — a play cut short is still a record.

#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <memory>

namespace harness {

class PlayRecorder;

class WindowRecording {
  public:
    /// Fixes the seeds and the clock now, before the game starts.
    WindowRecording(std::filesystem::path file, int level, long seed);
    ~WindowRecording();
    WindowRecording(const WindowRecording&) = delete;
    WindowRecording& operator=(const WindowRecording&) = delete;

    /// The game has started: the recorder begins listening, with the surface
    /// and the density the window found.
    void afterBoot();
    /// A frame has run: its length is recorded and the clock moves on.
    void afterFrame();
    /// Writes the record. False with a message on `err` when it cannot be written.
    bool finish(std::ostream& err);

    /// The seed a recording without --seed takes: the clock's second.
    [[nodiscard]] static long seedFromClock();

  private:
    std::filesystem::path file_;
    int level_;
    long seed_;
    std::time_t clockStart_;
    double lastEngineTime_ = 0.0;
    std::unique_ptr<PlayRecorder> recorder_;
};

}  // namespace harness

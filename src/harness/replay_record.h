#pragma once
// A recorded play: the level, the seed and clock it started with, what the
// profile held that the play screen reads, the length of every frame, and
// every input with the frame it came before and the play-loop step the play
// screen had counted. Played back on the headless backend it gives the same
// game on every run and machine.
//
// On disk it is one JSON object (see the README's "Replays"):
//   {"version":1,"level":5,"seed":1,"clock":1798761601,"surface":[640,1136],"highDensity":false,
//    "profile":{"lessonsDone":[false,…],"hired":[false,false],"skillLevel":[1,1],"magicLevel":1},
//    "frames":[[31,0.0166666675],[1169,0.0299999993]],
//    "inputs":[{"frame":52,"step":11,"touch":"began","x":219,"y":408.5},…,
//              {"frame":300,"step":141,"shake":20}]}

#include <array>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/scenario_runner.h"
#include "json/json_value.h"

namespace harness {

struct RecordedInput {
    enum class Kind { Touch, Shake };
    Kind kind = Kind::Touch;
    /// Frames that had run (since the level was opened) when the input came.
    long frame = 0;
    /// The play screen's play-loop step count then (for a shake: the step whose poll read it).
    long step = 0;
    TouchPhase phase = TouchPhase::Began;
    eng::Vec2 point;
    /// The accelerometer reading of a shake.
    float reading = 0.0f;
};

struct ReplayRecord {
    static constexpr int kVersion = 1;
    int level = 1;
    long seed = 1;
    std::time_t clock = 0;
    eng::Size surface{640, 1136};
    bool highDensity = false;
    /// The lesson flags t0_c, t4_c, t7_c, t9_c and t12_c.
    std::array<bool, 5> lessonsDone{};
    std::array<bool, 2> hired{};
    std::array<int, 2> skillLevel{1, 1};
    int magicLevel = 1;
    /// Runs of frames of one length: (how many, seconds each).
    std::vector<std::pair<long, float>> frames;
    std::vector<RecordedInput> inputs;

    /// Appends one frame, joining it to the last run when it is as long.
    void addFrame(float seconds);
    /// Frames in all runs.
    [[nodiscard]] long frameCount() const;
};

struct RecordReading {
    std::optional<ReplayRecord> record;
    /// "field: what is wrong"; empty on success.
    std::string error;
};

/// Largest record file read (an hour of window play at 60 frames a second fits well).
inline constexpr std::size_t kMaxRecordBytes = 64u << 20;
/// A record holds one play of a level: its play time, plus the board's entry,
/// lessons, pauses, the time-out picture and the result (this slack), at most.
inline constexpr double kRecordSlackSeconds = 600.0;
/// The window never runs a longer frame (a stall is not a jump in time).
inline constexpr float kLongestRecordFrame = 0.25f;
/// Frames a record may hold per second of play: more than any window runs.
inline constexpr long kFastestFrameRate = 1000;
/// The longest play time, in seconds, a record of `level` (1..30) may hold.
[[nodiscard]] double recordSecondsLimit(int level);
/// The most frames a record of `level` may hold.
[[nodiscard]] long recordFramesLimit(int level);

[[nodiscard]] json::Value recordToJson(const ReplayRecord& record);
[[nodiscard]] RecordReading recordFromJson(const json::Value& root);
[[nodiscard]] RecordReading loadRecord(const std::filesystem::path& file);
/// Writes the record to `file` through a temporary beside it, so a failed
/// write never leaves half a file. False with `error` set when it fails.
bool saveRecord(const ReplayRecord& record, const std::filesystem::path& file, std::string& error);

}  // namespace harness

/*
 * Turns a recorded play into JSON and back, and moves it to and from a file. Writing trusts the
 * record it is given, while reading checks each field and gives up at the first problem, returning
 * its message instead of a record. The reading order is part of the checks: the level sets the
 * limits on the frames, and the number of frames sets the range of the inputs. Key names appear in
 * both directions, so a change to the format has to be made on both sides.
 */
#include "harness/replay_record.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <system_error>

#include "data/level_maps.h"
#include "data/level_scores.h"
#include "data/skill_tables.h"
#include "engine/core/output_file.h"
#include "json/json_check.h"
#include "json/json_parse.h"
#include "json/json_write.h"

namespace harness {

namespace {

using json::Checker;
using json::Value;

// Indexed by TouchPhase when writing, so the order must follow that enum, as must the list of
// choices in readInput.
constexpr const char* kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
/// The last second of the year 9999: no clock reads later.
constexpr long long kLatestClock = 253402300799LL;
// Coordinates and shake readings are accepted from minus to plus their bound; a surface side is a
// whole number from 1 to kLargestSide.
constexpr float kFarthestPoint = 1.0e6f;
constexpr float kStrongestShake = 1.0e3f;
constexpr int kLargestSide = 16384;

// Takes a pointer and a length so that the five lesson flags and the two hired flags can share it.
Value boolList(const bool* values, std::size_t n) {
    Value list = Value::array();
    for (std::size_t i = 0; i < n; ++i) list.push(Value::boolean(values[i]));
    return list;
}

// The chain stops at the first field that fails. By then `r` may be partly filled, which does no
// harm because recordFromJson drops it on failure.
bool readProfile(Checker& check, const Value& root, ReplayRecord& r) {
    const std::string path = "profile";
    const Value* v = check.required(root, "", path);
    return v != nullptr && check.object(*v, path, {"lessonsDone", "hired", "skillLevel", "magicLevel"}) &&
           check.booleanListField(*v, path, "lessonsDone", r.lessonsDone) &&
           check.booleanListField(*v, path, "hired", r.hired) &&
           check.integerListField(*v, path, "skillLevel", 1, data::kMaxSkillLevel, r.skillLevel) &&
           check.integerField(*v, path, "magicLevel", 1, data::kMaxSkillLevel, r.magicLevel);
}

// Reads the runs of frames, each a pair of count and seconds. The level must already be in `r`,
// since both limits come from it.
bool readFrames(Checker& check, const Value& root, ReplayRecord& r) {
    const Value* frames = check.required(root, "", "frames");
    if (frames == nullptr || !check.list(*frames, "frames")) return false;
    const Value& v = *frames;
    // Replaying costs by frames and by play time: both are bounded by what
    // one play of the level can take.
    const long framesLimit = recordFramesLimit(r.level);
    const double secondsLimit = recordSecondsLimit(r.level);
    long total = 0;
    double played = 0.0;
    for (std::size_t i = 0; i < v.elements().size(); ++i) {
        const std::string path = Checker::element("frames", i);
        const Value& run = v.elements()[i];
        if (!check.list(run, path, 2)) return false;
        // Bounding each count by the limit for the whole record also keeps the running total
        // small: it is at most the limit before an addition, so at most twice the limit after it.
        const auto count = check.integer(run.elements()[0], Checker::element(path, 0), 1, framesLimit);
        if (!count) return false;
        const auto seconds =
            check.real(run.elements()[1], Checker::element(path, 1), 0.0f, kLongestRecordFrame);
        if (!seconds) return false;
        // The range check above lets 0 through, and a frame of no length would add to the count
        // without adding any play time.
        if (*seconds <= 0.0f)
            return check.fail(Checker::element(path, 1), "a frame must last longer than 0 s");
        total += static_cast<long>(*count);
        played += static_cast<double>(*count) * static_cast<double>(*seconds);
        if (total > framesLimit)
            return check.fail(path, "the frames add up to more than " + std::to_string(framesLimit) +
                                        ", the most a record of level " + std::to_string(r.level) + " holds");
        // The frame limit alone is not enough. With a level time of 60 it allows 660000 frames,
        // which at 0.25 s each would be 165000 s of play against a limit of 660 s.
        if (played > secondsLimit)
            return check.fail(path,
                              "the frames add up to more than " + std::to_string(std::lround(secondsLimit)) +
                                  " s, the longest a play of level " + std::to_string(r.level) + " takes");
        r.frames.emplace_back(static_cast<long>(*count), *seconds);
    }
    return true;
}

// The frame number may equal `frames`, the total, because an input can come after the last frame:
// with five frames the range is 0 to 5.
bool readInput(Checker& check, const Value& v, const std::string& path, long frames, RecordedInput& in) {
    if (!check.object(v, path, {"frame", "step", "touch", "x", "y", "shake"})) return false;
    if (!check.integerField(v, path, "frame", 0, frames, in.frame) ||
        !check.integerField(v, path, "step", 0, LONG_MAX, in.step))
        return false;

    const Value* touch = v.find("touch");
    const Value* shake = v.find("shake");
    // The two tests are equal when both keys are missing or both are present, so exactly one of
    // them gets past this line.
    if ((touch == nullptr) == (shake == nullptr))
        return check.fail(path, "must be either a touch (\"touch\", \"x\", \"y\") or a shake (\"shake\")");
    if (shake != nullptr) {
        // The object check above allows every key of either kind, so coordinates on a shake have
        // to be refused here.
        if (v.find("x") != nullptr || v.find("y") != nullptr)
            return check.fail(path, "a shake has no \"x\" or \"y\"");
        in.kind = RecordedInput::Kind::Shake;
        return check.realField(v, path, "shake", -kStrongestShake, kStrongestShake, in.reading);
    }
    const auto phase =
        check.choice(*touch, Checker::member(path, "touch"), {"began", "moved", "ended", "cancelled"});
    if (!phase) return false;
    in.kind = RecordedInput::Kind::Touch;
    // The choice is a position in the list above, and the cast holds only while that list follows
    // the order of TouchPhase.
    in.phase = static_cast<TouchPhase>(*phase);
    return check.realField(v, path, "x", -kFarthestPoint, kFarthestPoint, in.point.x) &&
           check.realField(v, path, "y", -kFarthestPoint, kFarthestPoint, in.point.y);
}

}  // namespace

// The level is clamped before it becomes an index, so a level of 0 or below uses the first entry
// and one past the end uses the last. A level time of 60 gives 660 s.
double recordSecondsLimit(int level) {
    const int index = std::clamp(level, 1, data::kLevelCount) - 1;
    return data::levelTimes[static_cast<std::size_t>(index)] + kRecordSlackSeconds;
}

// Seconds are rounded to a whole number before the multiplication, so 660 s gives 660000 frames.
long recordFramesLimit(int level) {
    return std::lround(recordSecondsLimit(level)) * kFastestFrameRate;
}

// Lengths are compared exactly, since joining frames that are merely close would change the time
// played back. Frames of 0.02, 0.02 and 0.03 s become the runs (2, 0.02) and (1, 0.03).
void ReplayRecord::addFrame(float seconds) {
    if (!frames.empty() && frames.back().second == seconds) {
        frames.back().first += 1;
    } else {
        frames.emplace_back(1, seconds);
    }
}

// Adds up the run counts, not the number of runs: (2, 0.02) and (1, 0.03) make 3 frames.
long ReplayRecord::frameCount() const {
    long total = 0;
    for (const auto& run : frames) total += run.first;
    return total;
}

// Builds the three nested parts first and then moves them into the root. No limits are checked
// here, so a record beyond them is written but refused when read back.
Value recordToJson(const ReplayRecord& r) {
    Value profile = Value::object();
    profile.set("lessonsDone", boolList(r.lessonsDone.data(), r.lessonsDone.size()))
        .set("hired", boolList(r.hired.data(), r.hired.size()))
        .set("skillLevel",
             Value::array().push(Value::integer(r.skillLevel[0])).push(Value::integer(r.skillLevel[1])))
        .set("magicLevel", Value::integer(r.magicLevel));

    Value frames = Value::array();
    for (const auto& [count, seconds] : r.frames)
        frames.push(Value::array().push(Value::integer(count)).push(Value::real(seconds)));

    Value inputs = Value::array();
    for (const RecordedInput& in : r.inputs) {
        Value v = Value::object();
        v.set("frame", Value::integer(in.frame)).set("step", Value::integer(in.step));
        // Only the keys of the input's own kind are written, because the reader refuses an input
        // that mixes them.
        if (in.kind == RecordedInput::Kind::Shake) {
            v.set("shake", Value::real(in.reading));
        } else {
            v.set("touch", Value::string(kPhaseNames[static_cast<int>(in.phase)]))
                .set("x", Value::real(in.point.x))
                .set("y", Value::real(in.point.y));
        }
        inputs.push(std::move(v));
    }

    Value root = Value::object();
    // The surface sides are written as whole numbers, the form in which the reader takes them.
    root.set("version", Value::integer(ReplayRecord::kVersion))
        .set("level", Value::integer(r.level))
        .set("seed", Value::integer(r.seed))
        .set("clock", Value::integer(static_cast<long long>(r.clock)))
        .set("surface", Value::array()
                            .push(Value::integer(static_cast<long long>(r.surface.width)))
                            .push(Value::integer(static_cast<long long>(r.surface.height))))
        .set("highDensity", Value::boolean(r.highDensity))
        .set("profile", std::move(profile))
        .set("frames", std::move(frames))
        .set("inputs", std::move(inputs));
    return root;
}

// Fills a local record and hands it out only when everything has passed, so a caller gets a full
// record or an error, not a part of one.
RecordReading recordFromJson(const Value& root) {
    Checker check;
    ReplayRecord r;
    // Reads the message when it is called, so it has to be called after the check that failed.
    auto failed = [&] { return RecordReading{std::nullopt, check.error()}; };
    if (!check.object(
            root, "",
            {"version", "level", "seed", "clock", "surface", "highDensity", "profile", "frames", "inputs"})) {
        return failed();
    }
    const Value* version = check.required(root, "", "version");
    if (version == nullptr) return failed();
    // Compared before the values of the other fields are read, so a record of another version is
    // reported as such rather than as a bad field.
    if (version->asInteger() != ReplayRecord::kVersion) {
        check.fail("version", "this game plays records of version " + std::to_string(ReplayRecord::kVersion) +
                                  ", not " + json::write(*version));
        return failed();
    }
    std::array<int, 2> surface{};
    // The order counts here: readFrames looks up its limits by `r.level`, which the first check
    // has put within 1 to kLevelCount.
    const bool fieldsRead = check.integerField(root, "", "level", 1, data::kLevelCount, r.level) &&
                            check.integerField(root, "", "seed", LONG_MIN, LONG_MAX, r.seed) &&
                            check.integerField(root, "", "clock", 0, kLatestClock, r.clock) &&
                            check.integerListField(root, "", "surface", 1, kLargestSide, surface) &&
                            check.booleanField(root, "", "highDensity", r.highDensity) &&
                            readProfile(check, root, r) && readFrames(check, root, r);
    if (!fieldsRead) return failed();
    r.surface = {static_cast<float>(surface[0]), static_cast<float>(surface[1])};

    const Value* inputs = check.required(root, "", "inputs");
    if (inputs == nullptr || !check.list(*inputs, "inputs")) return failed();
    // Needs the frames read above; it is the highest frame number an input may carry.
    const long total = r.frameCount();
    for (std::size_t i = 0; i < inputs->elements().size(); ++i) {
        const std::string path = Checker::element("inputs", i);
        RecordedInput in;
        if (!readInput(check, inputs->elements()[i], path, total, in)) return failed();
        // Replay passes through the inputs once, so one out of order would be given too late.
        // Equal frames are fine, as several inputs can come before one frame: 3, 3, 5 is accepted
        // and 3, 5, 4 is not.
        if (!r.inputs.empty() && in.frame < r.inputs.back().frame) {
            check.fail(Checker::member(path, "frame"), "inputs must be in the order of their frames");
            return failed();
        }
        r.inputs.push_back(in);
    }
    return {std::move(r), {}};
}

// A file that cannot be parsed, or is refused for its size, returns the parser's own message; past
// that point messages come from the field checks.
RecordReading loadRecord(const std::filesystem::path& file) {
    const json::ParseResult parsed = json::parseFile(file, kMaxRecordBytes);
    if (!parsed.value) return {std::nullopt, parsed.error};
    return recordFromJson(*parsed.value);
}

bool saveRecord(const ReplayRecord& record, const std::filesystem::path& file, std::string& error) {
    // The whole text is made before the file is opened, so the write is a single call.
    const std::string text = json::write(recordToJson(record)) + '\n';
    const std::string why = eng::replaceFile(file, [&text](std::FILE* out) {
        // A short write counts as a failure and is reported to replaceFile.
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    if (why.empty()) return true;
    // Set only on failure; on success the caller's string is left as it was.
    error = "cannot be written (" + why + ")";
    return false;
}

}  // namespace harness

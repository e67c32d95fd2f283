#include "harness/replay_record.h"

#include <climits>
#include <fstream>
#include <system_error>

#include "data/level_maps.h"
#include "data/skill_tables.h"
#include "json/json_check.h"
#include "json/json_parse.h"
#include "json/json_write.h"

namespace harness {

namespace {

using json::Checker;
using json::Value;

constexpr const char* kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
/// The last second of the year 9999: no clock reads later.
constexpr long long kLatestClock = 253402300799LL;
/// The window never runs a longer frame (a stall is not a jump in time).
constexpr float kLongestFrame = 0.25f;
constexpr float kFarthestPoint = 1.0e6f;
constexpr float kStrongestShake = 1.0e3f;

Value boolList(const bool* values, std::size_t n) {
    Value list = Value::array();
    for (std::size_t i = 0; i < n; ++i) list.push(Value::boolean(values[i]));
    return list;
}

template <std::size_t N>
bool readBools(Checker& check, const Value& v, const std::string& path, std::array<bool, N>& out) {
    if (!check.list(v, path, static_cast<long>(N))) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const auto b = check.boolean(v.elements()[i], Checker::element(path, i));
        if (!b) return false;
        out[i] = *b;
    }
    return true;
}

bool readProfile(Checker& check, const Value& v, ReplayRecord& r) {
    const std::string path = "profile";
    if (!check.object(v, path, {"lessonsDone", "hired", "skillLevel", "magicLevel"})) return false;
    const Value* lessons = check.required(v, path, "lessonsDone");
    if (lessons == nullptr || !readBools(check, *lessons, "profile.lessonsDone", r.lessonsDone)) return false;
    const Value* hired = check.required(v, path, "hired");
    if (hired == nullptr || !readBools(check, *hired, "profile.hired", r.hired)) return false;
    const Value* skill = check.required(v, path, "skillLevel");
    if (skill == nullptr || !check.list(*skill, "profile.skillLevel", 2)) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto n = check.integer(skill->elements()[i], Checker::element("profile.skillLevel", i), 1,
                                     data::kMaxSkillLevel);
        if (!n) return false;
        r.skillLevel[i] = static_cast<int>(*n);
    }
    const Value* magic = check.required(v, path, "magicLevel");
    if (magic == nullptr) return false;
    const auto level = check.integer(*magic, "profile.magicLevel", 1, data::kMaxSkillLevel);
    if (!level) return false;
    r.magicLevel = static_cast<int>(*level);
    return true;
}

bool readFrames(Checker& check, const Value& v, ReplayRecord& r) {
    if (!check.list(v, "frames")) return false;
    long total = 0;
    for (std::size_t i = 0; i < v.elements().size(); ++i) {
        const std::string path = Checker::element("frames", i);
        const Value& run = v.elements()[i];
        if (!check.list(run, path, 2)) return false;
        const auto count = check.integer(run.elements()[0], Checker::element(path, 0), 1, kMaxRecordFrames);
        if (!count) return false;
        const auto seconds = check.real(run.elements()[1], Checker::element(path, 1), 0.0f, kLongestFrame);
        if (!seconds) return false;
        if (*seconds <= 0.0f)
            return check.fail(Checker::element(path, 1), "a frame must last longer than 0 s");
        total += static_cast<long>(*count);
        if (total > kMaxRecordFrames)
            return check.fail(path, "the frames add up to more than " + std::to_string(kMaxRecordFrames));
        r.frames.emplace_back(static_cast<long>(*count), *seconds);
    }
    return true;
}

bool readInput(Checker& check, const Value& v, const std::string& path, long frames, RecordedInput& in) {
    if (!check.object(v, path, {"frame", "step", "touch", "x", "y", "shake"})) return false;
    const Value* frame = check.required(v, path, "frame");
    if (frame == nullptr) return false;
    const auto f = check.integer(*frame, Checker::member(path, "frame"), 0, frames);
    if (!f) return false;
    in.frame = static_cast<long>(*f);
    const Value* step = check.required(v, path, "step");
    if (step == nullptr) return false;
    const auto s = check.integer(*step, Checker::member(path, "step"), 0, LONG_MAX);
    if (!s) return false;
    in.step = static_cast<long>(*s);

    const Value* touch = v.find("touch");
    const Value* shake = v.find("shake");
    if ((touch == nullptr) == (shake == nullptr))
        return check.fail(path, "must be either a touch (\"touch\", \"x\", \"y\") or a shake (\"shake\")");
    if (shake != nullptr) {
        if (v.find("x") != nullptr || v.find("y") != nullptr)
            return check.fail(path, "a shake has no \"x\" or \"y\"");
        const auto reading =
            check.real(*shake, Checker::member(path, "shake"), -kStrongestShake, kStrongestShake);
        if (!reading) return false;
        in.kind = RecordedInput::Kind::Shake;
        in.reading = *reading;
        return true;
    }
    const auto phase =
        check.choice(*touch, Checker::member(path, "touch"), {"began", "moved", "ended", "cancelled"});
    if (!phase) return false;
    const Value* x = check.required(v, path, "x");
    if (x == nullptr) return false;
    const auto px = check.real(*x, Checker::member(path, "x"), -kFarthestPoint, kFarthestPoint);
    if (!px) return false;
    const Value* y = check.required(v, path, "y");
    if (y == nullptr) return false;
    const auto py = check.real(*y, Checker::member(path, "y"), -kFarthestPoint, kFarthestPoint);
    if (!py) return false;
    in.kind = RecordedInput::Kind::Touch;
    in.phase = static_cast<TouchPhase>(*phase);
    in.point = {*px, *py};
    return true;
}

}  // namespace

void ReplayRecord::addFrame(float seconds) {
    if (!frames.empty() && frames.back().second == seconds) {
        frames.back().first += 1;
    } else {
        frames.emplace_back(1, seconds);
    }
}

long ReplayRecord::frameCount() const {
    long total = 0;
    for (const auto& run : frames) total += run.first;
    return total;
}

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

RecordReading recordFromJson(const Value& root) {
    Checker check;
    ReplayRecord r;
    auto failed = [&] { return RecordReading{std::nullopt, check.error()}; };
    if (!check.object(
            root, "",
            {"version", "level", "seed", "clock", "surface", "highDensity", "profile", "frames", "inputs"})) {
        return failed();
    }
    const Value* version = check.required(root, "", "version");
    if (version == nullptr) return failed();
    if (version->asInteger() != ReplayRecord::kVersion) {
        check.fail("version", "this game plays records of version " + std::to_string(ReplayRecord::kVersion) +
                                  ", not " + json::write(*version));
        return failed();
    }
    const Value* level = check.required(root, "", "level");
    if (level == nullptr) return failed();
    const auto levelNumber = check.integer(*level, "level", 1, data::kLevelCount);
    if (!levelNumber) return failed();
    r.level = static_cast<int>(*levelNumber);

    const Value* seed = check.required(root, "", "seed");
    if (seed == nullptr) return failed();
    const auto seedNumber = check.integer(*seed, "seed", LONG_MIN, LONG_MAX);
    if (!seedNumber) return failed();
    r.seed = static_cast<long>(*seedNumber);

    const Value* clock = check.required(root, "", "clock");
    if (clock == nullptr) return failed();
    const auto clockValue = check.integer(*clock, "clock", 0, kLatestClock);
    if (!clockValue) return failed();
    r.clock = static_cast<std::time_t>(*clockValue);

    const Value* surface = check.required(root, "", "surface");
    if (surface == nullptr || !check.list(*surface, "surface", 2)) return failed();
    const auto width = check.integer(surface->elements()[0], "surface[0]", 1, 16384);
    if (!width) return failed();
    const auto height = check.integer(surface->elements()[1], "surface[1]", 1, 16384);
    if (!height) return failed();
    r.surface = {static_cast<float>(*width), static_cast<float>(*height)};

    const Value* highDensity = check.required(root, "", "highDensity");
    if (highDensity == nullptr) return failed();
    const auto hd = check.boolean(*highDensity, "highDensity");
    if (!hd) return failed();
    r.highDensity = *hd;

    const Value* profile = check.required(root, "", "profile");
    if (profile == nullptr || !readProfile(check, *profile, r)) return failed();
    const Value* frames = check.required(root, "", "frames");
    if (frames == nullptr || !readFrames(check, *frames, r)) return failed();

    const Value* inputs = check.required(root, "", "inputs");
    if (inputs == nullptr || !check.list(*inputs, "inputs")) return failed();
    const long total = r.frameCount();
    for (std::size_t i = 0; i < inputs->elements().size(); ++i) {
        const std::string path = Checker::element("inputs", i);
        RecordedInput in;
        if (!readInput(check, inputs->elements()[i], path, total, in)) return failed();
        if (!r.inputs.empty() && in.frame < r.inputs.back().frame) {
            check.fail(Checker::member(path, "frame"), "inputs must be in the order of their frames");
            return failed();
        }
        r.inputs.push_back(in);
    }
    return {std::move(r), {}};
}

RecordReading loadRecord(const std::filesystem::path& file) {
    const json::ParseResult parsed = json::parseFile(file, kMaxRecordBytes);
    if (!parsed.value) return {std::nullopt, parsed.error};
    return recordFromJson(*parsed.value);
}

bool saveRecord(const ReplayRecord& record, const std::filesystem::path& file, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot be written";
            return false;
        }
        out << json::write(recordToJson(record)) << '\n';
        out.flush();
        if (!out) {
            error = "could not be written completely";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code moved;
    std::filesystem::rename(temporary, file, moved);
    if (moved) {
        error = "cannot be written (" + moved.message() + ")";
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace harness

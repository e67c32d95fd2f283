#pragma once
// A scenario: a level, a seed, optionally a board laid out cell by cell, and
// a list of actions to play on it. This file reads one from JSON and checks
// every field; a problem is reported with the field's name and nothing runs.

#include <array>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/json_value.h"

namespace harness {

struct ScenarioAction {
    enum class Kind { Tap, Shake, Skill, Wait };
    Kind kind = Kind::Wait;
    /// The cell tapped, the advisor (0 or 1), or the steps waited; 0 for a shake.
    int value = 0;
    /// The action as written, echoed on its result line.
    json::Value source;
};

struct Scenario {
    int level = 1;
    long seed = 1;
    /// Kinds by cell (0..3 fruit, 5 gold); unset = the level's own deal.
    std::optional<std::array<int, 49>> board;
    /// Specials by cell (1 bomb, 2 fire, 3 cross); unset = none beyond the deal's.
    std::optional<std::map<int, int>> specials;
    /// Locks by cell (1 or 2); unset = the level map's locks.
    std::optional<std::map<int, int>> locks;
    /// Formation counters by cell (0..4); unset = the level map's.
    std::optional<std::array<int, 49>> tiles;
    /// Magic at the start (the magic capacity is raised to hold it).
    std::optional<int> magic;
    /// false: the level's lesson counts as done; unset = as the profile has it.
    std::optional<bool> tutorial;
    std::optional<std::array<bool, 2>> hired;
    std::optional<std::array<int, 2>> skillLevel;
    std::vector<ScenarioAction> actions;
};

struct ScenarioReading {
    std::optional<Scenario> scenario;
    /// "field: what is wrong"; empty on success.
    std::string error;
};

/// Largest scenario file read.
inline constexpr std::size_t kMaxScenarioBytes = 1 << 20;
/// Most actions in one scenario, and most steps its waits may add up to (about 55 minutes of play).
inline constexpr int kMaxScenarioActions = 10000;
inline constexpr int kMaxWaitSteps = 100000;

/// Checks and reads a scenario from its JSON value.
[[nodiscard]] ScenarioReading readScenario(const json::Value& root);
/// Reads and checks a scenario file.
[[nodiscard]] ScenarioReading loadScenario(const std::filesystem::path& file);

}  // namespace harness

/*
 * Turns a scenario's JSON into a Scenario, or into a message saying what is wrong with it.
 * loadScenario() parses the file and hands the root to readScenario(), which reads the plain
 * fields, then the actions, and last compares board, specials, locks and tiles with each other.
 * One Checker goes through the helpers and holds the error, so they just return false or an empty
 * optional and readScenario() picks the message up. Optional board fields that are not given stay
 * unset, which the last check tells apart from empty ones.
 */
#include "harness/scenario_file.h"

#include <climits>

#include "data/level_maps.h"
#include "data/skill_tables.h"
#include "json/json_check.h"
#include "json/json_parse.h"

namespace harness {

namespace {

using json::Checker;
using json::Value;

constexpr int kCells = data::kCellCount;
constexpr int kGold = 5;

/// Locks the level's map puts on a cell (map codes 2 and 3).
int mapLocks(int level, int cell) {
    const int code = data::mapCode(level, cell);
    return code == 2 ? 1 : code == 3 ? 2 : 0;
}

/// The "board" field: 49 kinds by cell, when given.
bool readKinds(Checker& check, const Value& root, std::optional<std::array<int, kCells>>& out) {
    const Value* v = root.find("board");
    if (v == nullptr) return true;
    if (!check.list(*v, "board", kCells)) return false;
    std::array<int, kCells> cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::optional<long long> kind = v->elements()[i].asInteger();
        // A value that is no integer gives an empty optional and is refused here along with
        // numbers out of range and 4, the gap between the fruits and gold.
        if (!kind || *kind < 0 || *kind > kGold || *kind == 4)
            return check.fail(Checker::element("board", i),
                              "must be a fruit kind 0 to 3, or 5 for a gold piece");
        cells[i] = static_cast<int>(*kind);
    }
    // Set after all cells have passed, so a bad board leaves `out` unset.
    out = cells;
    return true;
}

/// The "cell → value" field `path`, when given, whose values `readValue` turns into ints.
template <class ReadValue>
bool readCellMap(Checker& check, const Value& root, const std::string& path,
                 std::optional<std::map<int, int>>& out, ReadValue readValue) {
    const Value* v = root.find(path);
    if (v == nullptr) return true;
    if (!v->isObject()) return check.fail(path, "must be an object of cell numbers (\"24\": …)");
    std::map<int, int> cells;
    for (const auto& [key, value] : v->members()) {
        const std::optional<long long> cell = check.cellKey(key, path, 0, kCells - 1);
        if (!cell) return false;
        const std::optional<int> read = readValue(value, Checker::member(path, key));
        if (!read) return false;
        cells[static_cast<int>(*cell)] = *read;
    }
    // An empty object still sets `out`: "locks": {} lays out a board without locks, while leaving
    // the field out keeps those of the level's map.
    out = std::move(cells);
    return true;
}

// Reads one action, an object whose single name is the kind and whose value is the argument: a
// cell for tap, an advisor for skill, a step count for wait. A shake carries no argument, so
// `value` is not set for it.
std::optional<ScenarioAction> readAction(Checker& check, const Value& v, const std::string& path) {
    if (!check.object(v, path, {"tap", "shake", "skill", "wait"})) return std::nullopt;
    // Two names in one object would not say which action comes first, and an empty object has no
    // front() to read.
    if (v.members().size() != 1) {
        check.fail(path, "must hold exactly one of tap, shake, skill or wait");
        return std::nullopt;
    }
    const auto& [name, value] = v.members().front();
    const std::string field = Checker::member(path, name);
    ScenarioAction action;
    action.source = v;
    if (name == "tap") {
        const auto cell = check.integer(value, field, 0, kCells - 1);
        if (!cell) return std::nullopt;
        action.kind = ScenarioAction::Kind::Tap;
        action.value = static_cast<int>(*cell);
    } else if (name == "shake") {
        const auto shake = check.boolean(value, field);
        if (!shake) return std::nullopt;
        if (!*shake) {
            check.fail(field, "must be true (a shake that does not happen is no action)");
            return std::nullopt;
        }
        action.kind = ScenarioAction::Kind::Shake;
    } else if (name == "skill") {
        const auto advisor = check.integer(value, field, 0, 1);
        if (!advisor) return std::nullopt;
        action.kind = ScenarioAction::Kind::Skill;
        action.value = static_cast<int>(*advisor);
    } else {
        // The names allowed by object() above leave wait as the one that can get here; a new name
        // needs its own branch before this one.
        const auto steps = check.integer(value, field, 1, kMaxWaitSteps);
        if (!steps) return std::nullopt;
        action.kind = ScenarioAction::Kind::Wait;
        action.value = static_cast<int>(*steps);
    }
    return action;
}

/// The "actions" list, within the bounds on its length and on the steps its waits add up to.
bool readActions(Checker& check, const Value& root, std::vector<ScenarioAction>& out) {
    const Value* actions = check.required(root, "", "actions");
    if (actions == nullptr || !check.list(*actions, "actions")) return false;
    if (actions->elements().size() > static_cast<std::size_t>(kMaxScenarioActions))
        return check.fail("actions", "holds more than " + std::to_string(kMaxScenarioActions) + " actions");
    long waited = 0;
    for (std::size_t i = 0; i < actions->elements().size(); ++i) {
        auto action = readAction(check, actions->elements()[i], Checker::element("actions", i));
        if (!action) return false;
        // A lesson pending on level 1 stops the clock, so only this bounds a run of waits.
        if (action->kind == ScenarioAction::Kind::Wait) waited += action->value;
        // Tested after each action, so the sum can pass the limit by one wait at most. It grows on
        // waits alone, so the message names the wait that went over.
        if (waited > kMaxWaitSteps)
            return check.fail(Checker::member(Checker::element("actions", i), "wait"),
                              "the waits add up to more than " + std::to_string(kMaxWaitSteps) + " steps");
        out.push_back(std::move(*action));
    }
    return true;
}

/// The cross-checks between the board, the specials, the locks and the tiles.
bool checkBoard(Checker& check, const Scenario& s) {
    for (int cell = 0; cell < kCells; ++cell) {
        const std::string key = std::to_string(cell);
        // A given "locks" field replaces the map's locks altogether: a cell it does not name has
        // none, even where the map puts two.
        const int locks = s.locks ? (s.locks->count(cell) ? s.locks->at(cell) : 0) : mapLocks(s.level, cell);
        if (s.board && (*s.board)[cell] == kGold) {
            if (s.specials && s.specials->count(cell))
                return check.fail("specials." + key,
                                  "a gold piece cannot be special (board[" + key + "] is 5)");
            if (locks > 0) {
                // The error names the field the clash can be mended in: "locks" when the file laid
                // them out, the board when they come from the map.
                if (s.locks)
                    return check.fail("locks." + key,
                                      "a gold piece cannot carry a lock (board[" + key + "] is 5)");
                return check.fail("board[" + key + "]", "a gold piece cannot stand on a lock cell of level " +
                                                            std::to_string(s.level) +
                                                            "'s map (give \"locks\" to lay the locks out)");
            }
        }
        // One lock needs a counter of 3 and two need 4, the highest "tiles" takes. With map code
        // 3, no "locks" field and a counter of 3, the test is 3 < 4 and the error names that tiles
        // entry.
        if (s.tiles && locks > 0 && (*s.tiles)[cell] < locks + 2) {
            const std::string message =
                "a cell with " + std::to_string(locks) + (locks == 1 ? " lock" : " locks") +
                " needs its formation counter at " + std::to_string(locks + 2) + " or more (tiles[" + key +
                "] is " + std::to_string((*s.tiles)[cell]) + ")";
            return check.fail(s.locks ? "locks." + key : "tiles[" + key + "]", message);
        }
    }
    return true;
}

}  // namespace

ScenarioReading readScenario(const Value& root) {
    Checker check;
    if (!check.object(root, "",
                      {"level", "seed", "board", "specials", "locks", "tiles", "magic", "tutorial", "hired",
                       "skillLevel", "actions"})) {
        return {std::nullopt, check.error()};
    }
    Scenario s;
    auto failed = [&] { return ScenarioReading{std::nullopt, check.error()}; };
    // The chain stops at the first field that fails, so later fields are not read and the error is
    // that field's.
    const bool fieldsRead =
        check.integerField(root, "", "level", 1, data::kLevelCount, s.level) &&
        check.integerField(root, "", "seed", INT_MIN, INT_MAX, s.seed) && readKinds(check, root, s.board) &&
        readCellMap(check, root, "specials", s.specials,
                    [&](const Value& v, const std::string& field) -> std::optional<int> {
                        const auto special = check.choice(v, field, {"bomb", "fire", "cross"});
                        if (!special) return std::nullopt;
                        // choice() gives the position in the list, while 0 stands for no special
                        // in the game's numbers: "cross" at position 2 becomes 3.
                        return *special + 1;
                    }) &&
        readCellMap(check, root, "locks", s.locks,
                    [&](const Value& v, const std::string& field) -> std::optional<int> {
                        // Zero is refused; a cell without locks is left out of the object instead.
                        const auto n = check.integer(v, field, 1, 2);
                        if (!n) return std::nullopt;
                        return static_cast<int>(*n);
                    }) &&
        check.integerListField(root, "", "tiles", 0, 4, s.tiles) &&
        check.integerField(root, "", "magic", 0, data::temp_magic_value.back(), s.magic) &&
        check.booleanField(root, "", "tutorial", s.tutorial) &&
        check.booleanListField(root, "", "hired", s.hired) &&
        check.integerListField(root, "", "skillLevel", 1, data::kMaxSkillLevel, s.skillLevel);
    if (!fieldsRead) return failed();

    // checkBoard() looks up the level's map and indexes board and tiles by cell, so it has to run
    // after those fields have been read and checked.
    if (!readActions(check, root, s.actions) || !checkBoard(check, s)) return failed();
    return {std::move(s), {}};
}

ScenarioReading loadScenario(const std::filesystem::path& file) {
    const json::ParseResult parsed = json::parseFile(file, kMaxScenarioBytes);
    // A failed parse returns the parser's own message, and no field is looked at.
    if (!parsed.value) return {std::nullopt, parsed.error};
    return readScenario(*parsed.value);
}

}  // namespace harness

/*
 * Turns the outcome of one action into a single line of JSON, reading nothing but the values it is
 * handed. Specials, locks and broken locks become objects keyed by the cell number written as
 * text, while kinds and tiles become lists in which the position is the cell number. The sparse
 * values are built first and then moved into the line, which is written out in one call at the
 * end.
 */
#include "harness/scenario_outcome.h"

#include "json/json_write.h"

namespace harness {

namespace {

using json::Value;

Value beforeAfter(int before, int after) {
    return Value::object().set("before", Value::integer(before)).set("after", Value::integer(after));
}

// With `emptyIsNull` a negative entry is written as null, so kinds 0, -1, 5 become 0, null, 5. The
// null holds the place, so entry i still belongs to cell i; leaving the entry out would shift
// every later cell.
Value cellList(const std::array<int, BoardReading::kCells>& cells, bool emptyIsNull) {
    Value list = Value::array();
    for (const int v : cells) list.push(emptyIsNull && v < 0 ? Value() : Value::integer(v));
    return list;
}

}  // namespace

std::string outcomeLine(const ActionOutcome& o) {
    Value removed = Value::array();
    for (const int cell : o.removed) removed.push(Value::integer(cell));
    Value locksBroken = Value::object();
    for (const auto& [cell, count] : o.locksBroken)
        locksBroken.set(std::to_string(cell), Value::integer(count));

    Value specials = Value::object();
    Value locks = Value::object();
    for (int cell = 0; cell < BoardReading::kCells; ++cell) {
        // A cell without a special gets no key, so a missing key means none. The stored number is
        // also the index into kSpecialNames and must stay within that table.
        if (o.board.specials[cell] != 0)
            specials.set(std::to_string(cell), Value::string(kSpecialNames[o.board.specials[cell]]));
        if (o.board.locks[cell] != 0) locks.set(std::to_string(cell), Value::integer(o.board.locks[cell]));
    }

    Value line = Value::object();
    line.set("action", o.action)
        .set("accepted", Value::boolean(o.accepted))
        .set("linkNum", Value::integer(o.linkNum))
        .set("special", Value::string(kSpecialNames[o.special]))
        .set("removed", std::move(removed))
        .set("locksBroken", std::move(locksBroken))
        .set("score", beforeAfter(o.scoreBefore, o.scoreAfter))
        .set("magic", beforeAfter(o.magicBefore, o.magicAfter))
        .set("killNum", Value::integer(o.killNum))
        .set("crossNum", Value::integer(o.crossNum))
        .set("fireNum", Value::integer(o.fireNum))
        .set("bombNum", Value::integer(o.bombNum))
        .set("counters", Value::object()
                             .set("do_bomb_num", Value::integer(o.doBombNum))
                             .set("do_fire_num", Value::integer(o.doFireNum))
                             .set("do_cross_num", Value::integer(o.doCrossNum)))
        .set("steps", Value::integer(o.steps))
        .set("timeLeft", Value::integer(o.timeLeft))
        .set("board", cellList(o.board.kinds, true))
        .set("specials", std::move(specials))
        .set("locks", std::move(locks))
        .set("tiles", cellList(o.board.tiles, false));
    // The four moved values were handed over above and must not be read again here.
    return json::write(line);
}

}  // namespace harness

/*
 * Checks parsed JSON values against the type, size and range a caller expects. Each check receives
 * a value with its path, and on a mismatch reports through fail() and returns false, an empty
 * optional or a null pointer. Because fail() keeps only the first message, callers may go on
 * checking after a failure without losing the original cause.
 */
#include "json/json_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "json/json_write.h"

namespace json {

namespace {

// Scalars are shown by value and the rest by type name, so a message never prints a whole list or
// object.
std::string describe(const Value& v) {
    if (v.isNumber()) return v.numberText();
    if (v.isString()) return quote(v.asString());
    if (v.isBool()) return v.asBool() ? "true" : "false";
    return Value::typeName(v.type());
}

std::string range(long long low, long long high) {
    return std::to_string(low) + " to " + std::to_string(high);
}

}  // namespace

bool Checker::fail(const std::string& field, const std::string& message) {
    // An empty field means the top-level value, shown as "the file". A non-empty error_ is also
    // what makes ok() false, so it is written once and never cleared here.
    if (error_.empty()) error_ = (field.empty() ? std::string("the file") : field) + ": " + message;
    return false;
}

std::string Checker::member(const std::string& path, std::string_view key) {
    // At the top level there is no parent to put before the dot: "locks" stays "locks", while "24"
    // under "locks" gives "locks.24".
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Checker::element(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

bool Checker::object(const Value& v, const std::string& path, std::initializer_list<std::string_view> known) {
    if (!v.isObject()) return fail(path, std::string("must be an object, not ") + describe(v));
    // Only looks for unknown names, stopping at the first; a known field that is absent passes
    // here and is left to required().
    for (const auto& [key, value] : v.members()) {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string names;
            for (std::string_view k : known) names += (names.empty() ? "" : ", ") + std::string(k);
            return fail(member(path, key), "unknown field (known fields: " + names + ")");
        }
    }
    return true;
}

bool Checker::list(const Value& v, const std::string& path, long size) {
    if (!v.isArray()) return fail(path, std::string("must be a list, not ") + describe(v));
    // The sign is tested first because a negative size, meaning any length, would become a huge
    // number in the cast.
    if (size >= 0 && v.elements().size() != static_cast<std::size_t>(size)) {
        return fail(path, "must hold " + std::to_string(size) + " entries, not " +
                              std::to_string(v.elements().size()));
    }
    return true;
}

std::optional<bool> Checker::boolean(const Value& v, const std::string& path) {
    if (!v.isBool()) {
        fail(path, "must be true or false, not " + describe(v));
        return std::nullopt;
    }
    return v.asBool();
}

std::optional<long long> Checker::integer(const Value& v, const std::string& path, long long low,
                                          long long high) {
    // Empty when the value is not a whole number. That case gets its own message, apart from a
    // whole number outside the limits; both limits are themselves allowed.
    const std::optional<long long> n = v.asInteger();
    if (!n) {
        fail(path, "must be a whole number from " + range(low, high) + ", not " + describe(v));
        return std::nullopt;
    }
    if (*n < low || *n > high) {
        fail(path, "must be from " + range(low, high) + ", not " + describe(v));
        return std::nullopt;
    }
    return n;
}

std::optional<float> Checker::real(const Value& v, const std::string& path, float low, float high) {
    const std::optional<float> f = v.asFloat();
    if (!f || *f < low || *f > high) {
        char bounds[64];
        std::snprintf(bounds, sizeof bounds, "%g to %g", static_cast<double>(low), static_cast<double>(high));
        fail(path, std::string("must be a number from ") + bounds + ", not " + describe(v));
        return std::nullopt;
    }
    return f;
}

std::optional<int> Checker::choice(const Value& v, const std::string& path,
                                   std::initializer_list<std::string_view> choices) {
    std::string names;
    for (std::string_view c : choices) names += (names.empty() ? "" : ", ") + quote(c);
    if (v.isString()) {
        int index = 0;
        for (std::string_view c : choices) {
            // The index follows the order of the caller's list: with choices "a", "b", "c", the
            // string "b" gives 1. Reordering the list changes what callers get.
            if (v.asString() == c) return index;
            ++index;
        }
    }
    fail(path, "must be one of " + names + ", not " + describe(v));
    return std::nullopt;
}

const Value* Checker::required(const Value& object, const std::string& path, std::string_view key) {
    const Value* found = object.find(key);
    // The pointer leads into the object passed in, so it must not be used after that object is
    // gone.
    if (found == nullptr) fail(member(path, key), "is missing");
    return found;
}

std::optional<long long> Checker::cellKey(const std::string& key, const std::string& path, long long low,
                                          long long high) {
    long long n = 0;
    const char* end = key.data() + key.size();
    // Parsing stops at the first character that does not fit, so stop must reach the end: "12x"
    // reads 12 but is refused. "07" reads 7 in full and fails only the comparison with to_string,
    // which gives "7". A number too large for long long sets error.
    const auto [stop, error] = std::from_chars(key.data(), end, n);
    // Only the plain spelling ("7", not "07" or "-0"), so no two keys name one cell.
    if (key.empty() || error != std::errc() || stop != end || n < low || n > high ||
        key != std::to_string(n)) {
        fail(member(path, key), "the key must be a cell number from " + range(low, high));
        return std::nullopt;
    }
    return n;
}

}  // namespace json

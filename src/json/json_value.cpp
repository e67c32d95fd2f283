/*
 * Builds JSON values and reads them back through accessors that check the type first. Numbers and
 * strings share one text field, told apart only by the type tag, which is why an accessor asked
 * for the wrong type answers with nothing or an empty object. Numbers stay text until asInteger()
 * or asFloat() converts them. Arrays and objects grow through push() and set().
 */
#include "json/json_value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace json {

namespace {

// The accessors return references, so their empty answers must be objects that outlive the call.
const std::string kEmpty;
const std::vector<Value> kNoElements;
const Value::Members kNoMembers;

}  // namespace

Value Value::boolean(bool b) {
    Value v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

Value Value::integer(long long n) {
    Value v;
    v.type_ = Type::Number;
    v.text_ = std::to_string(n);
    return v;
}

Value Value::real(float f) {
    Value v;
    v.type_ = Type::Number;
    // JSON has no infinities or NaN; the files never need them.
    if (!std::isfinite(f)) f = 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    v.text_ = text;
    return v;
}

Value Value::numberText(std::string text) {
    Value v;
    v.type_ = Type::Number;
    v.text_ = std::move(text);
    return v;
}

Value Value::string(std::string s) {
    Value v;
    v.type_ = Type::String;
    v.text_ = std::move(s);
    return v;
}

Value Value::array() {
    Value v;
    v.type_ = Type::Array;
    return v;
}

Value Value::object() {
    Value v;
    v.type_ = Type::Object;
    return v;
}

std::optional<long long> Value::asInteger() const {
    if (type_ != Type::Number) return std::nullopt;
    // "3.0" and "3e0" are not whole numbers as written: a count or a cell is written plainly.
    if (text_.find_first_of(".eE") != std::string::npos) return std::nullopt;
    long long n = 0;
    const char* end = text_.data() + text_.size();
    const auto [stop, error] = std::from_chars(text_.data(), end, n);
    // Refuses overflow, such as 9223372036854775808, and characters left over after the digits.
    if (error != std::errc() || stop != end) return std::nullopt;
    return n;
}

std::optional<float> Value::asFloat() const {
    if (type_ != Type::Number) return std::nullopt;
    // strtof() sets errno on a range error but does not clear it on success, so an older ERANGE
    // would spoil a good number.
    errno = 0;
    char* end = nullptr;
    // strtof reads the decimal straight to the nearest float (no detour through double).
    const float f = std::strtof(text_.c_str(), &end);
    if (end != text_.c_str() + text_.size() || errno == ERANGE || !std::isfinite(f)) return std::nullopt;
    return f;
}

const std::string& Value::numberText() const {
    return type_ == Type::Number ? text_ : kEmpty;
}

const std::string& Value::asString() const {
    return type_ == Type::String ? text_ : kEmpty;
}

const std::vector<Value>& Value::elements() const {
    return type_ == Type::Array ? elements_ : kNoElements;
}

const Value::Members& Value::members() const {
    return type_ == Type::Object ? members_ : kNoMembers;
}

// A linear scan, where the first match wins. The pointer leads into the member list, so a later
// set() on this object can invalidate it.
const Value* Value::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    for (const auto& [name, value] : members_) {
        if (name == key) return &value;
    }
    return nullptr;
}

// Only null changes its type here; elements() shows what was pushed only if the value is an array.
// Returning *this allows chained calls.
Value& Value::push(Value v) {
    if (type_ == Type::Null) type_ = Type::Array;
    elements_.push_back(std::move(v));
    return *this;
}

// Appends without a search, so a repeated key is stored twice and find() sees the first.
Value& Value::set(std::string key, Value v) {
    if (type_ == Type::Null) type_ = Type::Object;
    members_.emplace_back(std::move(key), std::move(v));
    return *this;
}

const char* Value::typeName(Type t) {
    switch (t) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "true or false";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "a list";
        case Type::Object:
            return "an object";
    }
    return "a value";
}

}  // namespace json

#pragma once
// Checking the fields of a JSON file we were handed: each check names the
// field it looked at ("actions[3].tap", "locks.24"), so that a bad file gets
// a message a person can act on. The first problem found is kept.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace json {

/// Where a field reader puts what it read: a plain slot for a field that must
/// be there, a std::optional one for a field that may be left out (it stays
/// empty then).
template <class T>
struct FieldSlot {
    using type = T;
    static constexpr bool optional = false;
};
template <class T>
struct FieldSlot<std::optional<T>> {
    using type = T;
    static constexpr bool optional = true;
};

class Checker {
  public:
    /// Whether every check so far passed.
    [[nodiscard]] bool ok() const { return error_.empty(); }
    /// "field: what is wrong" for the first failed check; empty when all passed.
    [[nodiscard]] const std::string& error() const { return error_; }
    /// Records a problem with `field` (only the first one counts). Always false.
    bool fail(const std::string& field, const std::string& message);

    /// The path of member `key` of the object at `path`.
    [[nodiscard]] static std::string member(const std::string& path, std::string_view key);
    /// The path of element `i` of the list at `path`.
    [[nodiscard]] static std::string element(const std::string& path, std::size_t i);

    /// `v` is an object holding no member but those in `known`.
    bool object(const Value& v, const std::string& path, std::initializer_list<std::string_view> known);
    /// `v` is a list of exactly `size` elements (any size when `size` is negative).
    bool list(const Value& v, const std::string& path, long size = -1);
    /// `v` is true or false.
    std::optional<bool> boolean(const Value& v, const std::string& path);
    /// `v` is a whole number from `low` to `high`.
    std::optional<long long> integer(const Value& v, const std::string& path, long long low, long long high);
    /// `v` is a number from `low` to `high` (single precision).
    std::optional<float> real(const Value& v, const std::string& path, float low, float high);
    /// `v` is one of the strings in `choices`; its index among them.
    std::optional<int> choice(const Value& v, const std::string& path,
                              std::initializer_list<std::string_view> choices);
    /// The member `key` of `object`, which must be there.
    const Value* required(const Value& object, const std::string& path, std::string_view key);
    /// A key of a "cell → …" object read as a cell number from `low` to `high`.
    std::optional<long long> cellKey(const std::string& key, const std::string& path, long long low,
                                     long long high);

  private:
    // Defined before the field templates that use it: a deduced return type
    // must be known where a template names it.
    auto trueOrFalse() {
        return [this](const Value& v, const std::string& at) { return boolean(v, at); };
    }

  public:
    // ---- fields of an object -------------------------------------------------
    // Each reads member `key` of the object at `path` into `out` and is false
    // when it is bad, or missing from a plain (not std::optional) slot.

    /// A whole number from `low` to `high`.
    template <class Out>
    bool integerField(const Value& object, const std::string& path, std::string_view key, long long low,
                      long long high, Out& out) {
        return readField(object, path, key, out, wholeNumber<typename FieldSlot<Out>::type>(low, high));
    }
    /// True or false.
    template <class Out>
    bool booleanField(const Value& object, const std::string& path, std::string_view key, Out& out) {
        return readField(object, path, key, out, trueOrFalse());
    }
    /// A number from `low` to `high` (single precision).
    template <class Out>
    bool realField(const Value& object, const std::string& path, std::string_view key, float low, float high,
                   Out& out) {
        return readField(object, path, key, out, [this, low, high](const Value& v, const std::string& at) {
            return real(v, at, low, high);
        });
    }
    /// A list of exactly as many whole numbers from `low` to `high` as the array `out` holds.
    template <class Out>
    bool integerListField(const Value& object, const std::string& path, std::string_view key, long long low,
                          long long high, Out& out) {
        using List = typename FieldSlot<Out>::type;
        return readField(object, path, key, out,
                         listOf<List>(wholeNumber<typename List::value_type>(low, high)));
    }
    /// A list of exactly as many true-or-false entries as the array `out` holds.
    template <class Out>
    bool booleanListField(const Value& object, const std::string& path, std::string_view key, Out& out) {
        return readField(object, path, key, out, listOf<typename FieldSlot<Out>::type>(trueOrFalse()));
    }

  private:
    /// Reads the member with `read` (value, its path → std::optional of what it holds).
    template <class Out, class Read>
    bool readField(const Value& object, const std::string& path, std::string_view key, Out& out, Read read) {
        const Value* v = FieldSlot<Out>::optional ? object.find(key) : required(object, path, key);
        if (v == nullptr) return FieldSlot<Out>::optional;
        auto got = read(*v, member(path, key));
        if (got) out = std::move(*got);
        return got.has_value();
    }
    template <class Number>
    auto wholeNumber(long long low, long long high) {
        return [this, low, high](const Value& v, const std::string& at) -> std::optional<Number> {
            const auto n = integer(v, at, low, high);
            if (!n) return std::nullopt;
            return static_cast<Number>(*n);
        };
    }
    /// Reads a list of exactly the array's size, each entry with `readEntry`.
    template <class List, class ReadEntry>
    auto listOf(ReadEntry readEntry) {
        return [this, readEntry](const Value& v, const std::string& at) -> std::optional<List> {
            List read{};
            if (!list(v, at, static_cast<long>(read.size()))) return std::nullopt;
            for (std::size_t i = 0; i < read.size(); ++i) {
                const auto entry = readEntry(v.elements()[i], element(at, i));
                if (!entry) return std::nullopt;
                read[i] = *entry;
            }
            return read;
        };
    }

    std::string error_;
};

}  // namespace json

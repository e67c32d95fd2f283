#pragma once
// Checking the fields of a JSON file we were handed: each check names the
// field it looked at ("actions[3].tap", "locks.24"), so that a bad file gets
// a message a person can act on. The first problem found is kept.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace json {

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
    std::string error_;
};

}  // namespace json

#pragma once
// A JSON value as the scenario, replay and result files use it: null, true
// and false, numbers, strings, arrays and objects. Objects keep their keys in
// the order they were written, so what we write reads the same every time.
// A number keeps the text it was read from, so whole numbers are taken
// exactly and single-precision values round-trip bit for bit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {

class Value {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Members = std::vector<std::pair<std::string, Value>>;

    /// null.
    Value() = default;
    static Value boolean(bool b);
    static Value integer(long long n);
    /// A single-precision number, written with the nine digits that give it back exactly.
    static Value real(float f);
    /// A number from its JSON text, as the reader found it (the text must be valid JSON).
    static Value numberText(std::string text);
    static Value string(std::string s);
    static Value array();
    static Value object();

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] bool isNull() const { return type_ == Type::Null; }
    [[nodiscard]] bool isBool() const { return type_ == Type::Bool; }
    [[nodiscard]] bool isNumber() const { return type_ == Type::Number; }
    [[nodiscard]] bool isString() const { return type_ == Type::String; }
    [[nodiscard]] bool isArray() const { return type_ == Type::Array; }
    [[nodiscard]] bool isObject() const { return type_ == Type::Object; }

    /// The boolean; false for any other type.
    [[nodiscard]] bool asBool() const { return type_ == Type::Bool && bool_; }
    /// The number written as a whole number without fraction or exponent and
    /// within the range of a long long; nothing otherwise.
    [[nodiscard]] std::optional<long long> asInteger() const;
    /// The number as the nearest float; nothing when it is not a number or out of range.
    [[nodiscard]] std::optional<float> asFloat() const;
    /// The number's JSON text ("" when not a number).
    [[nodiscard]] const std::string& numberText() const;
    /// The string (empty for any other type).
    [[nodiscard]] const std::string& asString() const;
    /// The elements of an array (empty for any other type).
    [[nodiscard]] const std::vector<Value>& elements() const;
    /// The members of an object in their order (empty for any other type).
    [[nodiscard]] const Members& members() const;
    /// The member called `key`, or null when there is none (or this is no object).
    [[nodiscard]] const Value* find(std::string_view key) const;

    /// Appends to an array (a null becomes an empty array first).
    Value& push(Value v);
    /// Adds a member to an object (a null becomes an empty object first; the
    /// caller keeps keys unique).
    Value& set(std::string key, Value v);

    /// The name of a type for messages ("a number", "an object").
    [[nodiscard]] static const char* typeName(Type t);

  private:
    Type type_ = Type::Null;
    bool bool_ = false;
    std::string text_;  // string contents, or the number's text
    std::vector<Value> elements_;
    Members members_;
};

}  // namespace json

// The JSON reader and writer behind scenarios, records and result lines:
// strict reading with a position for every fault, bounded nesting and file
// size, exact whole numbers and floats that come back bit for bit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "json/json_check.h"
#include "json/json_parse.h"
#include "json/json_write.h"

namespace {

using json::Value;

// Tests the JSON code on text that must be accepted, text that must be refused, files read under a
// byte limit, and readers that turn values into typed slots. parsed() serves the first kind and
// errorOf() the second. Both record a failure without ending the test, and parsed() then falls
// back to a default Value, so the lines after it never open an empty optional. The checker tests
// build their input through parsed() too, so a fault in the parser can show up there as well.
Value parsed(const std::string& text) {
    const json::ParseResult r = json::parse(text);
    EXPECT_TRUE(r.value.has_value()) << text << ": " << r.error;
    return r.value.value_or(Value());
}

// Hands back the parser's message even if the text was accepted by mistake; the expectation has
// failed by then, and the caller's own checks still run.
std::string errorOf(const std::string& text) {
    const json::ParseResult r = json::parse(text);
    EXPECT_FALSE(r.value.has_value()) << "accepted: " << text;
    return r.error;
}

}  // namespace

TEST(JsonTest, ReadsAndWritesBackTheSameTextWithKeysInTheirOrder) {
    // The comparison is character for character, so this text has no spaces and each number stands
    // in the form the writer gives it. "zeta" before "alpha" shows that keys are not sorted.
    const std::string text =
        R"({"zeta":1,"alpha":[true,false,null,-0.5,"a\"b\\c\n"],"nested":{"empty":{},"list":[]},"n":-12})";
    EXPECT_EQ(json::write(parsed(text)), text);
}

TEST(JsonTest, EscapesBecomeUtf8AndControlCharactersAreWrittenEscaped) {
    // The raw string leaves the escapes for the parser to decode. The last two are a surrogate
    // pair that must join into one character: 0x3C * 0x400 + 0x34E + 0x10000 = 0x1F34E.
    const Value v = parsed(R"(["\u00e9\u4e2d\ud83c\udf4e", "tab\there"])");
    EXPECT_EQ(v.elements()[0].asString(), "é中🍎");
    EXPECT_EQ(json::quote(std::string("a\x01z", 3)), "\"a\\u0001z\"");
    // What we write reads back as the same string.
    EXPECT_EQ(parsed(json::quote(v.elements()[1].asString())).asString(), "tab\there");
}

TEST(JsonTest, WholeNumbersAreExactAndFloatsComeBackBitForBit) {
    // This is 2^53 + 1, the first whole number a double cannot hold: read by way of a double it
    // would come back as 9007199254740992.
    EXPECT_EQ(parsed("9007199254740993").asInteger(), 9007199254740993LL);
    EXPECT_EQ(parsed("-9223372036854775808").asInteger(), INT64_MIN);
    // The text is valid JSON, and parsed() expects it to be accepted; only the step to a whole
    // number gives nothing. The value is 2^63, one more than the largest long long.
    EXPECT_FALSE(parsed("9223372036854775808").asInteger().has_value()) << "beyond a long long";
    EXPECT_FALSE(parsed("3.0").asInteger().has_value()) << "a count is written plainly";
    EXPECT_FALSE(parsed("1e2").asInteger().has_value());

    // Nine significant digits are enough to tell any float from its neighbours. A writer that kept
    // fewer could bring back the neighbour of some value here.
    for (const float f : {1.0f / 60.0f, 0.03f, 0.1f, 1e-7f, 123456.789f, -444.933319f, 3.4e38f}) {
        const std::string text = json::write(Value::real(f));
        const std::optional<float> back = parsed(text).asFloat();
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::memcmp(&*back, &f, sizeof f), 0) << text;
    }
    // The largest float is about 3.4e38. A larger number must give nothing rather than infinity.
    EXPECT_FALSE(parsed("1e39").asFloat().has_value()) << "beyond a float";
}

TEST(JsonTest, MalformedTextIsRefusedWithWhereAndWhat) {
    // "says" is only a fragment to search for, as the position is checked apart from it. Some rows
    // show where the parser gives up: in "01" the 0 is already a whole value, so the 1 counts as
    // text after the end, and "tru" is refused at its first letter.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "ends where a value"},
        {"[1,2,]", "unexpected character ']'"},
        {R"({"a":1,})", "a key in double quotes"},
        {"// note\n{}", "unexpected character '/'"},
        {"01", "text after the end"},
        {"1.", "digit was expected after '.'"},
        {".5", "unexpected character '.'"},
        {"+1", "unexpected character '+'"},
        {"NaN", "unexpected character 'N'"},
        {"tru", "unexpected character 't'"},
        {R"({"a":1,"a":2})", "\"a\" is given twice"},
        {R"({"a":1,"\u0061":2})", "\"a\" is given twice"},  // the same key once its escapes are read
        {R"({"b":{"a":1},"c":{"a":2},"b":0})", "\"b\" is given twice"},
        {R"("open)", "ends inside a string"},
        {"\"a\tb\"", "control character"},
        {R"("\x")", "unknown escape"},
        {R"("\ud83c")", "unpaired surrogate"},
        {R"("\ud83c\ud83c")", "unpaired surrogate"},  // a second high half is no low half
        {R"("\udf4e\ud83c")", "unpaired surrogate"},  // the halves the wrong way round
        {R"("\ud83cx")", "unpaired surrogate"},
        {R"("\u12")", "four hexadecimal digits"},
        {"{} {}", "text after the end"},
        {R"({"a" 1})", "':' was expected"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.text);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        // Searching backwards from index 0 can match only at index 0, so this asks whether the
        // message starts with its position.
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    // Two spaces, the seven characters of the quoted key, a colon and a space fill columns 1 to
    // 11, so the faulty word starts at column 12, counted from 1.
    EXPECT_EQ(errorOf("{\n  \"level\": tru\n}").rfind("line 2, column 12:", 0), 0u);
    // Keys are unique within their own object only.
    EXPECT_TRUE(json::parse(R"({"x":{"a":1},"y":{"a":2,"x":3}})").value.has_value());
}

TEST(JsonTest, NestingIsBoundedSoNoFileCanExhaustTheStack) {
    // nested(3) gives "[[[]]]": well-formed text in which nothing but the depth can be refused.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_TRUE(json::parse(nested(json::kMaxDepth)).value.has_value());
    EXPECT_NE(errorOf(nested(json::kMaxDepth + 1)).find("nested deeper"), std::string::npos);
    EXPECT_NE(errorOf(nested(100000)).find("nested deeper"), std::string::npos);
}

TEST(JsonTest, FilesAreReadUpToTheirLimit) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orchard-json-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / ("f" + std::to_string(::getpid()) + ".json");
    {
        // The inner block destroys the stream before the first read, which flushes and closes the
        // file. The text is 16 bytes long, so it passes a limit of 64 and fails one of 8.
        std::ofstream out(file);
        out << R"({"list":[1,2,3]})";
    }
    EXPECT_TRUE(json::parseFile(file, 64).value.has_value());
    EXPECT_NE(json::parseFile(file, 8).error.find("larger than 8 bytes"), std::string::npos);
    EXPECT_NE(json::parseFile(folder / "missing.json", 64).error.find("cannot be read"), std::string::npos);
    EXPECT_NE(json::parseFile(folder, 64).error.find("folder"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(JsonTest, CheckerNamesTheFieldOfTheFirstProblem) {
    json::Checker check;
    const Value root = parsed(R"({"actions":[{"tap":3},{"tap":49}],"extra":1})");
    EXPECT_FALSE(check.object(root, "", {"actions"}));
    EXPECT_EQ(check.error().rfind("extra: unknown field", 0), 0u) << check.error();

    json::Checker ranges;
    const Value& actions = *root.find("actions");
    EXPECT_TRUE(ranges.integer(*actions.elements()[0].find("tap"), "actions[0].tap", 0, 48).has_value());
    EXPECT_FALSE(ranges.integer(*actions.elements()[1].find("tap"), "actions[1].tap", 0, 48).has_value());
    // A second failure on purpose: root is an object, not a boolean. The message checked below
    // must still be the one about 49.
    EXPECT_FALSE(ranges.boolean(root, "later").has_value());
    // The first problem is the one reported.
    EXPECT_EQ(ranges.error(), "actions[1].tap: must be from 0 to 48, not 49");
}

TEST(JsonTest, FieldReadersFillTheirSlotOrNameTheField) {
    // A plain slot needs its field; a std::optional one may go without it.
    const Value root = parsed(R"({"n":7,"flag":true,"pair":[1,9],"flags":[true,1],"sub":{"x":2.5}})");
    // "read" runs one reader on the checker it is handed and fills the variables declared below,
    // which it captures by reference, so they have to outlive the list of cases.
    struct Case {
        const char* what;
        std::function<bool(json::Checker&)> read;
        const char* error;  // empty: the read succeeds
    };
    int n = 0;
    std::optional<int> maybe;
    std::array<int, 2> pair{};
    std::optional<std::array<bool, 2>> flags;
    float x = 0.0f;
    const std::vector<Case> cases = {
        {"a number in range", [&](json::Checker& c) { return c.integerField(root, "", "n", 0, 9, n); }, ""},
        {"a number out of range", [&](json::Checker& c) { return c.integerField(root, "", "n", 0, 5, n); },
         "n: must be from 0 to 5, not 7"},
        {"a missing plain field", [&](json::Checker& c) { return c.integerField(root, "", "gone", 0, 9, n); },
         "gone: is missing"},
        {"a missing optional field",
         [&](json::Checker& c) { return c.integerField(root, "", "gone", 0, 9, maybe); }, ""},
        {"a list entry out of range",
         [&](json::Checker& c) { return c.integerListField(root, "", "pair", 0, 5, pair); },
         "pair[1]: must be from 0 to 5, not 9"},
        {"a list of the wrong length",
         [&](json::Checker& c) {
             // The size of the array sets how many entries are wanted: three here, while "pair"
             // holds two.
             std::array<int, 3> three{};
             return c.integerListField(root, "", "pair", 0, 9, three);
         },
         "pair: must hold 3 entries, not 2"},
        {"a wrong entry in an optional list",
         [&](json::Checker& c) { return c.booleanListField(root, "", "flags", flags); },
         "flags[1]: must be true or false, not 1"},
        {"a field of a nested object",
         [&](json::Checker& c) { return c.realField(*root.find("sub"), "sub", "x", 0.0f, 2.0f, x); },
         "sub.x: must be a number from 0 to 2, not 2.5"},
    };
    for (const Case& c : cases) {
        // A checker keeps its first problem, so each case needs a new one; a shared checker would
        // carry an earlier message into the cases after it.
        json::Checker check;
        EXPECT_EQ(c.read(check), *c.error == '\0') << c.what;
        EXPECT_EQ(check.error(), c.error) << c.what;
    }
    // What was read is in the slots; a failed read leaves its slot alone.
    json::Checker check;
    EXPECT_TRUE(check.integerField(root, "", "n", 0, 9, maybe));
    EXPECT_EQ(maybe, 7);
    EXPECT_TRUE(check.integerListField(root, "", "pair", 0, 9, pair));
    EXPECT_EQ(pair, (std::array<int, 2>{1, 9}));
    // The first entry of "flags" was good and the second was not; the slot stays empty instead of
    // being half filled.
    EXPECT_FALSE(flags.has_value());
}

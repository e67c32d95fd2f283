// The JSON reader and writer behind scenarios, records and result lines:
// strict reading with a position for every fault, bounded nesting and file
// size, exact whole numbers and floats that come back bit for bit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "json/json_check.h"
#include "json/json_parse.h"
#include "json/json_write.h"

namespace {

using json::Value;

Value parsed(const std::string& text) {
    const json::ParseResult r = json::parse(text);
    EXPECT_TRUE(r.value.has_value()) << text << ": " << r.error;
    return r.value.value_or(Value());
}

std::string errorOf(const std::string& text) {
    const json::ParseResult r = json::parse(text);
    EXPECT_FALSE(r.value.has_value()) << "accepted: " << text;
    return r.error;
}

}  // namespace

TEST(JsonTest, ReadsAndWritesBackTheSameTextWithKeysInTheirOrder) {
    const std::string text =
        R"({"zeta":1,"alpha":[true,false,null,-0.5,"a\"b\\c\n"],"nested":{"empty":{},"list":[]},"n":-12})";
    EXPECT_EQ(json::write(parsed(text)), text);
}

TEST(JsonTest, EscapesBecomeUtf8AndControlCharactersAreWrittenEscaped) {
    const Value v = parsed(R"(["\u00e9\u4e2d\ud83c\udf4e", "tab\there"])");
    EXPECT_EQ(v.elements()[0].asString(), "é中🍎");
    EXPECT_EQ(json::quote(std::string("a\x01z", 3)), "\"a\\u0001z\"");
    // What we write reads back as the same string.
    EXPECT_EQ(parsed(json::quote(v.elements()[1].asString())).asString(), "tab\there");
}

TEST(JsonTest, WholeNumbersAreExactAndFloatsComeBackBitForBit) {
    EXPECT_EQ(parsed("9007199254740993").asInteger(), 9007199254740993LL);
    EXPECT_EQ(parsed("-9223372036854775808").asInteger(), INT64_MIN);
    EXPECT_FALSE(parsed("9223372036854775808").asInteger().has_value()) << "beyond a long long";
    EXPECT_FALSE(parsed("3.0").asInteger().has_value()) << "a count is written plainly";
    EXPECT_FALSE(parsed("1e2").asInteger().has_value());

    for (const float f : {1.0f / 60.0f, 0.03f, 0.1f, 1e-7f, 123456.789f, -444.933319f, 3.4e38f}) {
        const std::string text = json::write(Value::real(f));
        const std::optional<float> back = parsed(text).asFloat();
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(std::memcmp(&*back, &f, sizeof f), 0) << text;
    }
    EXPECT_FALSE(parsed("1e39").asFloat().has_value()) << "beyond a float";
}

TEST(JsonTest, MalformedTextIsRefusedWithWhereAndWhat) {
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
        {R"("open)", "ends inside a string"},
        {"\"a\tb\"", "control character"},
        {R"("\x")", "unknown escape"},
        {R"("\ud83c")", "unpaired surrogate"},
        {R"("\u12")", "four hexadecimal digits"},
        {"{} {}", "text after the end"},
        {R"({"a" 1})", "':' was expected"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.text);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
    EXPECT_EQ(errorOf("{\n  \"level\": tru\n}").rfind("line 2, column 12:", 0), 0u);
}

TEST(JsonTest, NestingIsBoundedSoNoFileCanExhaustTheStack) {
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
    EXPECT_FALSE(ranges.boolean(root, "later").has_value());
    // The first problem is the one reported.
    EXPECT_EQ(ranges.error(), "actions[1].tap: must be from 0 to 48, not 49");
}

/*
 * Turns JSON text into a Value by recursive descent, or into a message that says where the first
 * problem is. One cursor moves forward through the text: each reader starts on the first character
 * of its construct and, on success, leaves the cursor just past it, while the containers and the
 * top level skip the white space between. A failure travels up as an empty optional, so a partly
 * built value is dropped. Reading from disk adds a size limit and file errors in front of the same
 * parsing.
 */
#include "json/json_parse.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_set>

namespace json {

namespace {

// Good for one run, since the cursor and the error are not reset. It holds only a view of the
// text, which must stay alive until run returns; strings and number texts are copied out of it.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    ParseResult run() {
        skipSpace();
        std::optional<Value> v = value(0);
        if (!v) return {std::nullopt, error_};
        skipSpace();
        // Only white space may follow the value. This also catches a word that merely starts well:
        // "truex" reads as true and fails here on the x.
        if (pos_ != text_.size()) return {std::nullopt, where() + "text after the end of the value"};
        return {std::move(v), {}};
    }

  private:
    // A view, so that each message stays one whole string in the program.
    std::optional<Value> fail(std::string_view message) {
        // The position is taken from the cursor at this moment, so a caller that wants to point at
        // a character must fail before moving past it.
        if (error_.empty()) error_ = where().append(message);
        return std::nullopt;
    }

    [[nodiscard]] std::string where() const {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    }

    [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }
    // The zero given at the end matches none of the characters the readers look for, so they can
    // compare without testing for the end first.
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
    }

    // Moves the cursor only on a match. Near the end substr returns a shorter piece, which then
    // simply differs from the word.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // `depth` is the number of containers already open, so the outermost list or object is read at
    // depth 1. The caller skips white space first; a blank here would be an unexpected character.
    std::optional<Value> value(int depth) {
        if (atEnd()) return fail("the text ends where a value was expected");
        const char c = peek();
        if (c == '{') return object(depth + 1);
        if (c == '[') return array(depth + 1);
        if (c == '"') {
            std::optional<std::string> s = string();
            if (!s) return std::nullopt;
            return Value::string(std::move(*s));
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (literal("true")) return Value::boolean(true);
        if (literal("false")) return Value::boolean(false);
        if (literal("null")) return Value();
        return fail(std::string("unexpected character '") + c + "'");
    }

    std::optional<Value> object(int depth) {
        // Each level is a nested call, so the bound keeps a long run of opening brackets from
        // exhausting the stack. The message spells the limit out and has to change together with
        // kMaxDepth.
        if (depth > kMaxDepth) return fail("lists and objects nested deeper than 64");
        ++pos_;  // {
        Value out = Value::object();
        // Each key is checked against the object's others in constant time: a file
        // of tens of thousands of keys is refused as fast as it is read.
        std::unordered_set<std::string> keys;
        skipSpace();
        // The empty object is settled before the loop, so a '}' after a comma is refused: {"a":1,}
        // fails for want of a key.
        if (peek() == '}') {
            ++pos_;
            return out;
        }
        while (true) {
            skipSpace();
            if (peek() != '"') return fail("a key in double quotes was expected");
            std::optional<std::string> key = string();
            if (!key) return std::nullopt;
            if (!keys.insert(*key).second) return fail("the key \"" + *key + "\" is given twice");
            skipSpace();
            if (peek() != ':') return fail("':' was expected after the key \"" + *key + "\"");
            ++pos_;
            skipSpace();
            std::optional<Value> member = value(depth);
            if (!member) return std::nullopt;
            out.set(std::move(*key), std::move(*member));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return out;
            }
            return fail("',' or '}' was expected");
        }
    }

    std::optional<Value> array(int depth) {
        if (depth > kMaxDepth) return fail("lists and objects nested deeper than 64");
        ++pos_;  // [
        Value out = Value::array();
        skipSpace();
        // Tested only before the first element: in [1,] the ']' after the comma reaches value()
        // and is an unexpected character.
        if (peek() == ']') {
            ++pos_;
            return out;
        }
        while (true) {
            skipSpace();
            std::optional<Value> element = value(depth);
            if (!element) return std::nullopt;
            out.push(std::move(*element));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return out;
            }
            return fail("',' or ']' was expected");
        }
    }

    // Checks the grammar and hands over the spelling without converting it, so no digits are lost
    // here and 1e999 is no error at this point.
    std::optional<Value> number() {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (!atEnd() && peek() >= '0' && peek() <= '9') ++pos_;
            return pos_ > from;
        };
        if (peek() == '-') ++pos_;
        // A leading zero stands alone. In "012" the number ends after the 0, and the caller then
        // refuses the 1.
        if (peek() == '0') {
            ++pos_;
        } else if (!digits()) {
            return fail("a digit was expected");
        }
        if (peek() == '.') {
            ++pos_;
            if (!digits()) return fail("a digit was expected after '.'");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!digits()) return fail("a digit was expected in the exponent");
        }
        return Value::numberText(std::string(text_.substr(start, pos_ - start)));
    }

    // Callers pass no surrogates and nothing above 0x10FFFF, so four bytes are enough. For example
    // 0x20AC takes the three-byte branch and becomes E2 82 AC.
    static void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Records no message, because the meaning of a failure depends on whether the first or the
    // second half of a pair was being read.
    std::optional<std::uint32_t> hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            code <<= 4;
            if (h >= '0' && h <= '9') {
                code |= static_cast<std::uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                code |= static_cast<std::uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                code |= static_cast<std::uint32_t>(h - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return code;
    }

    std::optional<std::string> string() {
        ++pos_;  // "
        std::string out;
        while (true) {
            if (atEnd()) {
                fail("the text ends inside a string");
                return std::nullopt;
            }
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
            // negative there and be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("a control character inside a string (write it as an escape)");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            ++pos_;
            if (!escape(out)) return std::nullopt;
        }
    }

    /// Reads the escape after a backslash into `out`; false (with the error set) when it is not one.
    bool escape(std::string& out) {
        if (atEnd()) {
            fail("the text ends inside a string");
            return false;
        }
        // The cursor passes the escape letter here, so unicodeEscape starts on the first digit.
        const char e = text_[pos_++];
        switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                return unicodeEscape(out);
            default:
                fail(std::string("unknown escape '\\") + e + "'");
                return false;
        }
    }

    /// Reads the four digits after \u (and a low surrogate's escape after a high one) into `out`.
    bool unicodeEscape(std::string& out) {
        std::optional<std::uint32_t> code = hex4();
        if (!code) {
            fail("\\u needs four hexadecimal digits");
            return false;
        }
        if (*code >= 0xD800 && *code <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            std::optional<std::uint32_t> low;
            if (literal("\\u")) low = hex4();
            // One test covers a missing second escape, bad digits in it and a value outside the
            // low range.
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                fail("an unpaired surrogate in a \\u escape");
                return false;
            }
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        } else if (*code >= 0xDC00 && *code <= 0xDFFF) {
            fail("an unpaired surrogate in a \\u escape");
            return false;
        }
        appendUtf8(out, *code);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

ParseResult parse(std::string_view text) {
    return Reader(text).run();
}

ParseResult parseFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return {std::nullopt, "is a folder, not a file"};
    const auto size = std::filesystem::file_size(file, error);
    // Must come before the size comparison, as file_size returns the largest possible value on
    // failure. It also reports a file that does not exist.
    if (error) return {std::nullopt, "cannot be read (" + error.message() + ")"};
    // A file of exactly maxBytes is accepted.
    if (size > maxBytes) {
        return {std::nullopt,
                "is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(size) + " bytes)"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot be opened"};
    // Read at most one byte past the limit: the file may have grown since its size was taken.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // If the file shrank meanwhile, this drops the unread zero bytes, which would otherwise count
    // as text after the value.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.peek() != std::char_traits<char>::eof()) {
        return {std::nullopt, "is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    return parse(text);
}

}  // namespace json

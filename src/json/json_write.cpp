/*
 * Turns a Value into compact JSON text by walking it depth first and appending to a single string.
 * Strings and object keys both go through quote(), while numbers are copied out as the text they
 * hold. Nothing is sorted or reformatted on the way.
 */
#include "json/json_write.h"

#include <cstdio>

namespace json {

namespace {

// All levels append to the same `out`, so no partial strings are joined. The recursion goes as
// deep as the value is nested.
void writeTo(std::string& out, const Value& v) {
    switch (v.type()) {
        case Value::Type::Null:
            out += "null";
            return;
        case Value::Type::Bool:
            out += v.asBool() ? "true" : "false";
            return;
        case Value::Type::Number:
            out += v.numberText();
            return;
        case Value::Type::String:
            out += quote(v.asString());
            return;
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& e : v.elements()) {
                // The comma goes before each element but the first, so none trails and an empty
                // list gives [].
                if (!first) out += ',';
                first = false;
                writeTo(out, e);
            }
            out += ']';
            return;
        }
        case Value::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.members()) {
                if (!first) out += ',';
                first = false;
                out += quote(key);
                out += ':';
                writeTo(out, member);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace

std::string write(const Value& value) {
    std::string out;
    writeTo(out, value);
    return out;
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, UTF-8 bytes would be negative where char is signed and would
                // land in this branch.
                if (static_cast<unsigned char>(c) < 0x20) {
                    // The escape takes six characters and the terminator one, so eight bytes are
                    // enough.
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;  // UTF-8 passes through as it is
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace json

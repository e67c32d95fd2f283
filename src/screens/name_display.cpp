/*
 * Turns a stored name into text fit to draw. shownName walks the bytes from the front, asks
 * validSequenceLength how many make up the next character, and copies them or puts in the
 * replacement. nameToShow works apart from that and translates just the one default name.
 */
#include "screens/name_display.h"

#include "lang/catalogue.h"

namespace screens {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

}  // namespace

std::size_t validSequenceLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80u) return 1;
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;  // a continuation byte, or a lead of an overlong or too large form
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte)) return 0;
        // Each continuation byte adds six bits: E2 80 A6 goes from 0x2 to 0x80 to 0x2026.
        code = (code << 6) | (byte & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return 0;
    return length;
}

std::string_view nameToShow(std::string_view stored) {
    constexpr const char* kFirstRunName = "小柯";
    // The result is a view, so for any other name the caller's bytes must outlive it.
    return stored == kFirstRunName ? std::string_view(lang::tr(kFirstRunName)) : stored;
}

std::string shownName(std::string_view bytes, std::size_t maxChars) {
    std::string shown;
    std::size_t chars = 0;
    while (!bytes.empty()) {
        // Tested only while bytes remain, so a name of exactly maxChars characters gets no
        // ellipsis.
        if (chars == maxChars) {
            shown += kEllipsis;
            break;
        }
        const std::size_t length = validSequenceLength(bytes);
        const bool control =
            length == 1 && (static_cast<unsigned char>(bytes[0]) < 0x20u || bytes[0] == 0x7F);
        if (length == 0 || control) {
            shown += kReplacement;
            // Drops a single byte and tries again at the next, so E2 80 at the end of a name shows
            // as two replacements.
            bytes.remove_prefix(1);
        } else {
            shown += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
        ++chars;
    }
    return shown;
}

}  // namespace screens

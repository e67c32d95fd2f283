/*
 * Wraps UTF-8 text by measured width. The text is cut at newlines into paragraphs, each paragraph
 * into units that should stay whole, and units are added to a line until the measured candidate is
 * too wide. A unit too wide for a line of its own is broken by characters. Widths come only from
 * the caller's measuring function, which is given the whole candidate line each time rather than a
 * sum of pieces.
 */
#include "engine/backends/sdl/text_layout.h"

#include <array>

namespace eng {

namespace {

bool isAsciiWordByte(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x80 && c != ' ' && c != '\t' && c != '\n' && c != '\r';
}

// Punctuation that belongs to the end of the text before it.
bool isClosingPunctuation(std::string_view unit) {
    static constexpr std::array<std::string_view, 22> kClosing = {
        ",",  ".",  "!",  "?",  ":",  ";",  ")",  "]",  "，", "。", "！",
        "？", "、", "：", "；", "）", "」", "』", "》", "】", "”",  "…"};
    for (auto p : kClosing)
        if (unit == p) return true;
    return false;
}

// Cuts a paragraph into units that are never split across lines unless a
// single one is wider than the box: Latin words, single spaces, single other
// characters, each with any closing punctuation that follows it.
std::vector<std::string> splitUnits(std::string_view paragraph) {
    std::vector<std::string> units;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t start = i;
        if (isAsciiWordByte(paragraph[i])) {
            while (i < paragraph.size() && isAsciiWordByte(paragraph[i])) ++i;
        } else {
            i += static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(paragraph[i])));
            // A sequence cut short at the end of the text would carry the index past it.
            if (i > paragraph.size()) i = paragraph.size();
        }
        std::string unit(paragraph.substr(start, i - start));
        // A mark joins the unit before it, so "好" and "。" become one unit, and a second mark joins
        // the same one. After a space it stays separate.
        if (!units.empty() && units.back() != " " && unit != " " && isClosingPunctuation(unit)) {
            units.back() += unit;
        } else {
            units.push_back(std::move(unit));
        }
    }
    return units;
}

void trimTrailingSpaces(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Breaks one over-wide unit by characters.
void breakLongUnit(const std::string& unit, float maxWidth, const MeasureText& measure,
                   std::vector<std::string>& lines, std::string& line) {
    std::size_t i = 0;
    while (i < unit.size()) {
        auto len = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(unit[i])));
        std::string next = line + unit.substr(i, len);
        // An empty line takes its character even when that is too wide, so each pass uses up
        // input. The last piece stays in `line` for the units that follow.
        if (!line.empty() && measure(next) > maxWidth) {
            lines.push_back(line);
            line = unit.substr(i, len);
        } else {
            line = std::move(next);
        }
        i += len;
    }
}

// With a width of 5 and one per character, "ab cd ef" fills "ab cd"; the next space would make 6,
// so the line is pushed, the space dropped, and "ef" starts the next.
void breakParagraph(std::string_view paragraph, float maxWidth, const MeasureText& measure,
                    std::vector<std::string>& lines) {
    if (maxWidth <= 0) {
        lines.emplace_back(paragraph);
        return;
    }
    std::string line;
    bool wrapped = false;
    for (const auto& unit : splitUnits(paragraph)) {
        // Spaces that open the paragraph itself are kept, since nothing has wrapped yet.
        if (wrapped && line.empty() && unit == " ") continue;  // no space at a wrapped line's start
        std::string candidate = line + unit;
        if (measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        wrapped = true;
        if (unit == " ") {
            trimTrailingSpaces(line);
            lines.push_back(std::move(line));
            line.clear();
            continue;
        }
        if (!line.empty()) {
            trimTrailingSpaces(line);
            lines.push_back(std::move(line));
            line.clear();
        }
        if (measure(unit) <= maxWidth) {
            line = unit;
        } else {
            breakLongUnit(unit, maxWidth, measure, lines, line);
        }
    }
    // Pushed even when empty, so a blank paragraph still takes up a line.
    lines.push_back(std::move(line));
}

}  // namespace

int utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A stray continuation byte counts as one, so loops stepping by this length always advance.
    return 1;
}

void popUtf8Char(std::string& text) {
    if (text.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, then cuts from there.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
}

// Counts the bytes that are not continuation bytes: "a好" has four bytes and gives 2.
int utf8Length(std::string_view text) {
    int n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::vector<std::string> breakLines(std::string_view text, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view paragraph = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        breakParagraph(paragraph, maxWidth, measure, lines);
        if (nl == std::string_view::npos) break;
        // May equal the text's size after a final newline; the next pass then adds an empty last
        // line.
        start = nl + 1;
    }
    return lines;
}

}  // namespace eng

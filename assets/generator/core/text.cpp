/*
 * Measures, fits, wraps and draws text on a cairo context. Single lines go through drawText, which
 * places them by their ink; drawFitted shrinks them to a box first. Paragraphs go through
 * drawParagraph, which wraps the text at smaller and smaller sizes until it fits, then draws the
 * lines on an even grid. Measuring and drawing both set the font with useFont, so the sizes found
 * match what is painted. Both drawing paths can also record what they drew, and whether it fitted,
 * in a list set by noteDrawnTexts.
 */
#include "core/text.h"

#include <algorithm>
#include <cctype>

#include "core/shapes.h"

namespace artgen {

// Hinting and metric rounding are switched off so that text measures nearly in proportion to its
// size, at either pixel scale. fitSize relies on this when it gets the final size from one
// measurement.
void useFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TextInk measure(cairo_t* cr, std::string_view text, double size, bool bold) {
    // The saved state is restored on return, so measuring does not change the caller's font.
    Saved saved(cr);
    useFont(cr, size, bold);
    std::string s(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

// Only shrinks, and takes the tighter of the two limits. At a preferred size of 20, ink of 120x16
// in a 90x14 box gives min(0.75, 0.875), so the result is 15. Text without ink, such as spaces,
// keeps the preferred size.
double fitSize(cairo_t* cr, std::string_view text, double maxWidth, double maxHeight, double preferred,
               bool bold) {
    TextInk ink = measure(cr, text, preferred, bold);
    double scale = 1.0;
    if (ink.width > maxWidth && ink.width > 0) scale = std::min(scale, maxWidth / ink.width);
    if (ink.height > maxHeight && ink.height > 0) scale = std::min(scale, maxHeight / ink.height);
    return preferred * scale;
}

namespace {

// One pointer per thread: painters run on several threads, so a list set on one thread records
// only the texts drawn there and needs no lock.
thread_local std::vector<DrawnText>* t_drawn = nullptr;

/// Whether a box (in user space) lies inside the canvas, half a point of slack allowed.
bool insideCanvas(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    // The clip extents come back in the current user space, as the box is given. A clip set by the
    // caller narrows the area that counts as inside.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    constexpr double kSlack = 0.5;
    return x0 >= cx0 - kSlack && y0 >= cy0 - kSlack && x1 <= cx1 + kSlack && y1 <= cy1 + kSlack;
}

void note(std::string_view text, double size, bool inside) {
    if (t_drawn != nullptr) t_drawn->push_back({std::string(text), size, inside});
}

}  // namespace

// The list is borrowed and must outlive the drawing that follows; passing null ends the recording.
void noteDrawnTexts(std::vector<DrawnText>* into) {
    t_drawn = into;
}

void drawText(cairo_t* cr, std::string_view text, double x, double y, const TextStyle& style, Align align) {
    if (text.empty()) return;
    Saved saved(cr);
    TextInk ink = measure(cr, text, style.size, style.bold);
    double left = x;
    if (align == Align::Centre) left = x - ink.width / 2;
    if (align == Align::Right) left = x - ink.width;
    const double reach = style.outline.a > 0 ? style.outlineWidth : 0;
    note(text, style.size,
         insideCanvas(cr, left - reach, y - ink.height / 2 - reach, left + ink.width + reach,
                      y + ink.height / 2 + reach));
    const double originX = left - ink.x;
    // The bearings are taken out so that the ink itself, not the font's baseline, is centred on y.
    // With y = 50, ink.y = -14 and ink.height = 16 the baseline lands at 56 and the ink spans 42
    // to 58.
    const double originY = y - ink.height / 2 - ink.y;
    const std::string s(text);
    useFont(cr, style.size, style.bold);

    auto path = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, originX + dx, originY + dy);
        cairo_text_path(cr, s.c_str());
    };
    if (style.shadow.a > 0) {
        path(0, style.shadowDy);
        if (style.outlineWidth > 0) strokeKeep(cr, style.shadow, style.outlineWidth * 2);
        fillKeep(cr, style.shadow);
    }
    path(0, 0);
    // A stroke straddles its path, so twice the width leaves outlineWidth showing outside the
    // glyphs. The fill comes afterwards to cover the inner half, and strokeKeep keeps the path for
    // it.
    if (style.outline.a > 0 && style.outlineWidth > 0) strokeKeep(cr, style.outline, style.outlineWidth * 2);
    const double top = y - ink.height / 2, bottom = y + ink.height / 2;
    linear(cr, 0, top, 0, bottom, {{0, style.top}, {1, style.bottom}});
    cairo_fill(cr);
}

void drawFitted(cairo_t* cr, std::string_view text, double x, double y, double w, double h, TextStyle style) {
    // The outline sticks out by outlineWidth on both sides, so that much room is taken off before
    // fitting.
    const double pad = style.outlineWidth * 2;
    style.size = fitSize(cr, text, w - pad, h - pad, style.size, style.bold);
    drawText(cr, text, x + w / 2, y + h / 2, style, Align::Centre);
}

std::vector<std::string> codePoints(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of a UTF-8 sequence: "国" starts with 0xE5, whose top four
        // bits are 0xe, so it takes 3 bytes. A stray byte counts as one, and the next line keeps a
        // cut-off sequence within the text, so the loop moves on.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

bool closesLine(const std::string& cp) {
    static const char* const kNoLineStart[] = {"，", "。", "！", "？", "；", "：", "、", "）", "”", "’",
                                               "》", "」", "』", "…",  "—",  ",",  ".",  "!",  "?", ")"};
    return std::any_of(std::begin(kNoLineStart), std::end(kNoLineStart),
                       [&](const char* p) { return cp == p; });
}

bool opensLine(const std::string& cp) {
    static const char* const kNoLineEnd[] = {"（", "“", "‘", "《", "「", "『", "("};
    return std::any_of(std::begin(kNoLineEnd), std::end(kNoLineEnd), [&](const char* p) { return cp == p; });
}

bool isAsciiWordChar(const std::string& cp) {
    return cp.size() == 1 && (std::isalnum(static_cast<unsigned char>(cp[0])) != 0);
}

}  // namespace

namespace {

// Closing brackets and quotes, which closesLine keeps off the start of a line, do not count here
// as good places to break.
bool isBreakAfter(const std::string& cp) {
    static const char* const kSoftEnds[] = {"，", "。", "！", "？", "；", "：", "、", "——"};
    return std::any_of(std::begin(kSoftEnds), std::end(kSoftEnds), [&](const char* p) { return cp == p; });
}

std::vector<std::string> greedyWrap(cairo_t* cr, const std::vector<std::string>& cps, double size,
                                    double maxWidth, bool bold, bool preferCommas) {
    std::vector<std::string> lines;
    std::size_t lineStart = 0;
    std::string line;
    auto lineOf = [&](std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t k = from; k < to; ++k) out += cps[k];
        return out;
    };
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == "\n") {
            lines.push_back(lineOf(lineStart, i));
            lineStart = i + 1;
            continue;
        }
        // The first character of a line is accepted unmeasured, so a box narrower than one
        // character still makes progress.
        if (i == lineStart || measure(cr, lineOf(lineStart, i + 1), size, bold).advance <= maxWidth) continue;
        // Break before i, moved back so that closing punctuation never starts
        // a line, opening punctuation never ends one and Latin words and
        // numbers stay whole; a comma in the last half of the line is a
        // better place still.
        std::size_t breakAt = i;
        while (breakAt > lineStart + 1 &&
               (closesLine(cps[breakAt]) || opensLine(cps[breakAt - 1]) ||
                (isAsciiWordChar(cps[breakAt]) && isAsciiWordChar(cps[breakAt - 1]))))
            --breakAt;
        // Looks back over the second half of the line only, so a comma near the start does not
        // leave it too short. From lineStart 0 and breakAt 10 it tries 10 down to 6.
        for (std::size_t k = breakAt; preferCommas && k > lineStart + (breakAt - lineStart) / 2; --k)
            if (isBreakAfter(cps[k - 1])) {
                breakAt = k;
                break;
            }
        lines.push_back(lineOf(lineStart, breakAt));
        // The loop does not step back: characters from breakAt to i already belong to the new line
        // and are measured with it on the next pass.
        lineStart = breakAt;
    }
    if (lineStart < cps.size()) lines.push_back(lineOf(lineStart, cps.size()));
    return lines;
}

/// Whether `text` is written without CJK characters (English): it breaks between words only.
bool isWordText(const std::vector<std::string>& cps) {
    // Curly quotes and long dashes start with 0xE2, so English that uses them still counts as word
    // text.
    return std::none_of(cps.begin(), cps.end(), [](const std::string& cp) {
        return cp.size() >= 3 && static_cast<unsigned char>(cp[0]) >= 0xE3;  // U+3000 and up
    });
}

/// Breaks English between words, at spaces (which no line keeps at its ends);
/// a word wider than the line stays whole on a line of its own.
std::vector<std::string> wordWrap(cairo_t* cr, std::string_view text, double size, double maxWidth,
                                  bool bold) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t newline = text.find('\n', from);
        const std::string_view paragraph =
            text.substr(from, newline == std::string_view::npos ? std::string_view::npos : newline - from);
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            const std::size_t space = paragraph.find(' ', at);
            const std::string_view word =
                paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
            at = space == std::string_view::npos ? paragraph.size() : space + 1;
            // Repeated spaces give empty words; skipping them leaves one space between words.
            if (word.empty()) continue;
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (line.empty() || measure(cr, longer, size, bold).advance <= maxWidth) {
                line = std::move(longer);
            } else {
                lines.push_back(std::move(line));
                line = std::string(word);
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its place in the paragraph.
        lines.push_back(std::move(line));
        if (newline == std::string_view::npos) break;
        from = newline + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> wrapLines(cairo_t* cr, std::string_view text, double size, double maxWidth,
                                   bool bold) {
    const std::vector<std::string> cps = codePoints(text);
    const bool words = isWordText(cps);
    auto wrap = [&](double width, bool preferCommas) {
        return words ? wordWrap(cr, text, size, width, bold)
                     : greedyWrap(cr, cps, size, width, bold, preferCommas);
    };
    // Long prose fills its lines; short texts (captions, bubbles, notices)
    // are shaped for reading at a glance.
    const std::vector<std::string> prose = wrap(maxWidth, false);
    if (prose.size() < 2 || prose.size() > 4) return prose;
    std::vector<std::string> best = wrap(maxWidth, true);
    // Among narrower wraps with no more lines, keep the one that reads best:
    // even line lengths, lines ending at punctuation, no lonely last line.
    auto score = [&](const std::vector<std::string>& lines) {
        std::vector<double> widths;
        double widest = 0;
        for (const auto& l : lines) {
            widths.push_back(measure(cr, l, size, bold).advance);
            widest = std::max(widest, widths.back());
        }
        double total = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            const double ragged = 1 - widths[i] / widest;
            const std::vector<std::string> tail = codePoints(lines[i]);
            // Unevenness is squared and weighs a fifth as much after a break mark. A line at 80%
            // of the widest adds 0.04 * 0.2 = 0.008 there, but 0.04 + 0.05 = 0.09 elsewhere.
            total += ragged * ragged * (isBreakAfter(tail.back()) ? 0.2 : 1.0);
            if (!isBreakAfter(tail.back())) total += 0.05;
        }
        // The last line may be short at no cost until it falls below 35% of the widest; the
        // penalty of 1 then outweighs most raggedness.
        if (widths.back() < widest * 0.35) total += 1.0;
        return total;
    };
    const std::size_t count = best.size();
    double bestScore = score(best);
    for (int step = 1; step <= 24; ++step) {
        // Tries widths from 97.5% down to 40% of the box, stopping at the first that needs more
        // lines.
        const double width = maxWidth * (1.0 - 0.6 * step / 24);
        std::vector<std::string> lines = wrap(width, true);
        if (lines.size() > count) break;
        const double s = score(lines);
        // The small margin keeps the earlier, wider wrap when scores tie.
        if (s < bestScore - 1e-9) {
            bestScore = s;
            best = std::move(lines);
        }
    }
    return best;
}

double drawParagraph(cairo_t* cr, std::string_view text, double x, double y, double w, double h,
                     TextStyle style, Align align, double lineGap, bool fromTop) {
    const double inset = style.outlineWidth;
    std::vector<std::string> lines;
    // Each try is 6% smaller and wraps afresh, since smaller text may need fewer lines. Three
    // lines at size 20 and gap 1.2 need 72 points; if they stay three, a 60-point box is met at
    // about 16.6. If nothing fits, the last size above 4 is drawn anyway; a starting size of 4 or
    // less gives no lines.
    for (double size = style.size; size > 4; size *= 0.94) {
        lines = wrapLines(cr, text, size, w - 2 * inset, style.bold);
        style.size = size;
        // A word wider than the box (English keeps its words whole) shrinks the text too.
        const bool narrowEnough = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return measure(cr, line, size, style.bold).advance <= w - 2 * inset;
        });
        if (lines.size() * size * lineGap <= h && narrowEnough) break;
    }
    const double pitch = style.size * lineGap;
    const double blockTop = fromTop ? y : y + (h - pitch * static_cast<double>(lines.size())) / 2;
    {
        double widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, measure(cr, line, style.size, style.bold).advance);
        const double blockH = pitch * static_cast<double>(lines.size());
        // The paragraph is recorded once as a whole, with the half point of slack that
        // insideCanvas allows.
        note(text, style.size,
             blockH <= h + 0.5 && widest <= w - 2 * inset + 0.5 &&
                 insideCanvas(cr, x, blockTop, x + w, blockTop + blockH));
    }
    // Lines sit on a common baseline grid: centre each line on the grid's
    // cap height, not on its own ink, so mixed punctuation does not wobble.
    TextInk ref = measure(cr, "国", style.size, style.bold);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // ref.y is negative, as ink rises above the baseline, so subtracting it moves the baseline
        // down until the reference glyph is centred in the line's slot.
        double baseline = blockTop + pitch * (static_cast<double>(i) + 0.5) - ref.y - ref.height / 2;
        Saved saved(cr);
        useFont(cr, style.size, style.bold);
        TextInk ink = measure(cr, lines[i], style.size, style.bold);
        double left = x + inset;
        if (align == Align::Centre) left = x + (w - ink.advance) / 2;
        if (align == Align::Right) left = x + w - inset - ink.advance;
        auto path = [&](double dy) {
            cairo_new_path(cr);
            cairo_move_to(cr, left, baseline + dy);
            cairo_text_path(cr, lines[i].c_str());
        };
        if (style.shadow.a > 0) {
            path(style.shadowDy);
            fillKeep(cr, style.shadow);
        }
        path(0);
        if (style.outline.a > 0 && style.outlineWidth > 0)
            strokeKeep(cr, style.outline, style.outlineWidth * 2);
        // The gradient spans the reference glyph, not the line's own ink, so the colours fall at
        // the same height in every line.
        linear(cr, 0, baseline + ref.y, 0, baseline + ref.y + ref.height,
               {{0, style.top}, {1, style.bottom}});
        cairo_fill(cr);
    }
    return style.size;
}

}  // namespace artgen

/*
 * Turns per-level play summaries into one HTML string with inline style and SVG. balancePage
 * appends the parts in reading order: verdicts on levels without a win or three stars, the
 * difficulty curves, the summary table, then a section per level with its histogram and table.
 * Player numbers in the summaries index the player names and pick the colours, so a player looks
 * the same in each plot and table. The helpers pass around pointers into the caller's summaries,
 * which must stay in place until the page is built. The plots and tables take the front of their
 * rows, so balancePage returns early when there are no summaries.
 */
#include "harness/balance_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "harness/svg_plot.h"

namespace harness {

namespace {

// Indexed by player number through colourOf, which wraps round at the end of the list.
const std::array<const char*, 4> kPlayerColours = {"#1f6fb4", "#d2452b", "#2a9d55", "#8a4fbf"};
// Indexed like a level's thresholds: entry 0 is one star, entry 2 is three stars.
const std::array<const char*, 3> kThresholdColours = {"#a0782a", "#6d6d6d", "#1b1b1b"};

/// The highest median the difficulty curve's ratio axis shows, in units of the one-star score.
constexpr double kRatioCap = 3.0;

// The remainder keeps the index inside the palette: with four colours, player 5 gets entry 1, the
// same as player 1.
const char* colourOf(int player) {
    return kPlayerColours[static_cast<std::size_t>(player) % kPlayerColours.size()];
}

// Takes a fraction, not a percentage: 0.25 gives "25%".
std::string percent(double share) {
    return fixedText(share * 100.0, 0) + "%";
}

// The star is a character outside ASCII, so the page has to declare UTF-8. Zero gives an empty
// string.
std::string stars(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\u2605";
    return s;
}

// Joins with commas and a final "and": {3, 5, 8} gives "3, 5 and 8", {3, 5} gives "3 and 5", and
// an empty list gives an empty string.
std::string joinLevels(const std::vector<int>& levels) {
    std::string text;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) text += i + 1 == levels.size() ? " and " : ", ";
        text += std::to_string(levels[i]);
    }
    return text;
}

/// The summaries of one level, by player.
std::vector<const LevelSummary*> ofLevel(const std::vector<LevelSummary>& all, int level) {
    // The pointers lead into `all`, not to copies. They dangle if that vector is changed or
    // destroyed, and balancePage relies on them to work out a summary's index. The order of `all`
    // is kept.
    std::vector<const LevelSummary*> found;
    for (const LevelSummary& s : all) {
        if (s.level == level) found.push_back(&s);
    }
    return found;
}

// The set drops the repeats that come from several players on one level and leaves the levels
// ascending.
std::vector<int> levelsOf(const std::vector<LevelSummary>& all) {
    std::set<int> levels;
    for (const LevelSummary& s : all) levels.insert(s.level);
    return {levels.begin(), levels.end()};
}

// ---- plots -------------------------------------------------------------------

/// Each player's scores on one level as a histogram, one row per player, over
/// the level's three thresholds.
std::string scorePlot(const std::vector<const LevelSummary*>& rows, const std::vector<std::string>& players) {
    constexpr int kWidth = 680, kLeft = 78, kRight = 16, kTop = 32, kRowHeight = 64, kBottom = 30;
    constexpr int kBins = 48;
    // Rows must not be empty. The thresholds are taken from the first row for the whole plot, so
    // the rows of one level are expected to share them.
    const LevelSummary& first = *rows.front();
    const int height = kTop + kRowHeight * static_cast<int>(rows.size()) + kBottom;
    SvgPicture svg(kWidth, height);

    // The range starts from the thresholds, so their lines stay inside the plot even when no score
    // came near them.
    int low = *std::min_element(first.thresholds.begin(), first.thresholds.end());
    int high = *std::max_element(first.thresholds.begin(), first.thresholds.end());
    for (const LevelSummary* s : rows) {
        if (s->scores.empty()) continue;
        // Reads the first score as the lowest and the last as the highest, so `scores` must be
        // sorted ascending. The check above keeps front() and back() off an empty list.
        low = std::min(low, s->scores.front());
        high = std::max(high, s->scores.back());
    }
    // At least 1, so the bin width stays above zero when the scores and thresholds are all the
    // same number.
    const double span = std::max(1, high - low);
    // A margin of 5% on each side, with the left one stopped at zero. For low 200 and high 1200
    // the span is 1000, the axis runs from 150 to 1250, and each of the 48 bins is about 22.9
    // wide.
    const double lo = std::max(0.0, low - span * 0.05);
    const double hi = high + span * 0.05;
    const Scale x{lo, hi, kLeft, kWidth - kRight};
    const double binWidth = (hi - lo) / kBins;

    std::vector<std::array<int, kBins>> counts(rows.size());
    // One maximum for all rows, so bar heights can be compared between players. Starting at 1
    // avoids a division by zero when there are no scores.
    int tallest = 1;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        counts[r].fill(0);
        for (const int score : rows[r]->scores) {
            // With the axis from 150 to 1250, a score of 1200 falls at 45.8 and lands in bin 45.
            // The clamp keeps a value at or past either end inside the array.
            const int bin = std::clamp(static_cast<int>((score - lo) / binWidth), 0, kBins - 1);
            tallest = std::max(tallest, ++counts[r][static_cast<std::size_t>(bin)]);
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Each row takes 64 units but draws in 52 of them, 6 free above and 6 below. The first row
        // runs from y 38 to y 90.
        const double base = kTop + kRowHeight * static_cast<double>(r + 1) - 6;
        const double top = base - (kRowHeight - 12);
        svg.rect(kLeft, top, kWidth - kLeft - kRight, base - top, "#f4f4f4");
        svg.text(kLeft - 8, (top + base) / 2 + 4, players[static_cast<std::size_t>(rows[r]->player)], "end",
                 12, colourOf(rows[r]->player));
        for (int b = 0; b < kBins; ++b) {
            const int n = counts[r][static_cast<std::size_t>(b)];
            if (n == 0) continue;
            const double h = (base - top) * n / tallest;
            // Half a unit is left free on each side of a bar, so neighbouring bars stay apart.
            svg.rect(x(lo + binWidth * b) + 0.5, base - h,
                     x(lo + binWidth * (b + 1)) - x(lo + binWidth * b) - 1, h, colourOf(rows[r]->player),
                     0.85);
        }
        // The median as a tick under its row.
        const double m = x(rows[r]->medianScore);
        // The tick is 5 long and so fits in the 6 free units under the row.
        svg.line(m, base, m, base + 5, colourOf(rows[r]->player), 2.5);
    }
    const double axis = kTop + kRowHeight * static_cast<double>(rows.size());
    for (std::size_t k = 0; k < 3; ++k) {
        const double t = x(first.thresholds[k]);
        // Stops 6 units above the axis, which is the base of the last row.
        svg.line(t, kTop - 4, t, axis - 6, kThresholdColours[k], 1.5, "5,3");
        // The two-star label has a line of its own, so close thresholds keep their labels apart.
        const double labelY = k == 1 ? kTop - 7 : kTop - 19;
        // One star's label left of its line, three stars' right of it, unless that leaves the picture.
        constexpr double kLabelRoom = 80;
        // The anchor names the side of the text that sits on the line, so "end" puts the label to
        // its left. The tests below run in order and a later one overrides an earlier one.
        const char* anchor = k == 0 ? "end" : k == 2 ? "start" : "middle";
        if (t + kLabelRoom / 2 > kWidth) anchor = "end";
        if (t - kLabelRoom < 0) anchor = "start";
        // Three stars need the full label room to the right, as their text starts at the line. At
        // x 620 the general test passes (660 is within 680), but 620 + 80 is 700, so the label
        // flips to the left.
        if (k == 2 && t + kLabelRoom > kWidth) anchor = "end";
        svg.text(t, labelY, stars(static_cast<int>(k) + 1) + " " + std::to_string(first.thresholds[k]),
                 anchor, 11, kThresholdColours[k]);
    }
    svg.line(kLeft, axis, kWidth - kRight, axis, "#999");
    for (const double tick : niceTicks(lo, hi, 6)) {
        svg.line(x(tick), axis, x(tick), axis + 4, "#999");
        svg.text(x(tick), axis + 16, fixedText(tick, 0), "middle", 10, "#555");
    }
    return svg.str();
}

/// A line per player across the levels: `value` of its summary, on a y axis from 0 to `top`.
struct CurvePanel {
    std::string title;
    std::string unit;  ///< "%" or "" (a ratio)
    // Top of the y axis in the unit `value` returns; higher values are drawn on this line. The
    // share panels use 1.0, since their values are fractions even though the ticks read as
    // percentages.
    double top;
    // A plain function pointer, so a lambda given here must not capture.
    double (*value)(const LevelSummary&);
};

std::string curvePlot(const std::vector<LevelSummary>& all, const std::vector<std::string>& players,
                      const CurvePanel& panel, bool thresholdGuides) {
    constexpr int kWidth = 760, kHeight = 280, kLeft = 56, kRight = 120, kTop = 28, kBottom = 34;
    const std::vector<int> levels = levelsOf(all);
    SvgPicture svg(kWidth, kHeight);
    // Needs at least one level. With a single level 4 the last level is taken as 5, so the axis
    // still has a width and runs from 3.5 to 5.5.
    const double firstLevel = levels.front(), lastLevel = std::max(levels.back(), levels.front() + 1);
    const Scale x{firstLevel - 0.5, lastLevel + 0.5, kLeft, kWidth - kRight};
    // The pixel range is given bottom first because y grows downwards in SVG: 0 lies at 246 and
    // the top value at 28.
    const Scale y{0.0, panel.top, kHeight - kBottom, kTop};
    svg.text(kLeft, 16, panel.title, "start", 13, "#222");
    for (const double tick : niceTicks(0.0, panel.top, 5)) {
        svg.line(kLeft, y(tick), kWidth - kRight, y(tick), "#e4e4e4");
        svg.text(kLeft - 6, y(tick) + 4,
                 panel.unit == "%" ? fixedText(tick * 100, 0) + "%" : fixedText(tick, 1), "end", 10, "#555");
    }
    for (const int level : levels) {
        svg.text(x(level), kHeight - kBottom + 16, std::to_string(level), "middle", 10, "#555");
    }
    svg.text((kLeft + kWidth - kRight) / 2.0, kHeight - 4, "level", "middle", 11, "#555");
    if (thresholdGuides) {
        // Where two and three stars lie, in the same unit (the one-star score).
        std::array<std::vector<SvgPicture::Point>, 3> guides;
        for (const int level : levels) {
            // Thresholds belong to the level, so the first player's summary stands for the rest.
            const LevelSummary& s = *ofLevel(all, level).front();
            // Thresholds of 200, 300 and 500 give guide points at 1.0, 1.5 and 2.5, the unit
            // medianOverOneStar uses for the players' lines.
            for (std::size_t k = 0; k < 3; ++k)
                guides[k].push_back({x(level), y(std::min(panel.top, static_cast<double>(s.thresholds[k]) /
                                                                         s.thresholds[0]))});
        }
        for (std::size_t k = 0; k < 3; ++k) {
            svg.polyline(guides[k], kThresholdColours[k], 1.2, "5,3");
            svg.text(kWidth - kRight + 6, guides[k].back().y + 4, stars(static_cast<int>(k) + 1), "start", 11,
                     kThresholdColours[k]);
        }
    }
    // Keyed by player, so lines and legend come in player order. The points keep the order of
    // `all`: a player's summaries must come with ascending levels, or the line doubles back.
    std::map<int, std::vector<SvgPicture::Point>> lines;
    for (const LevelSummary& s : all)
        lines[s.player].push_back({x(s.level), y(std::min(panel.top, panel.value(s)))});
    // Counts the lines drawn, not player numbers, so a player without summaries leaves no gap in
    // the legend.
    int legend = 0;
    for (const auto& [player, points] : lines) {
        svg.polyline(points, colourOf(player), 2.0);
        for (const auto& p : points) svg.circle(p.x, p.y, 2.6, colourOf(player));
        // Set 30 units right of the plot, past the star labels of the guides, which start at 6.
        svg.text(kWidth - kRight + 30, kTop + 14 + 16 * legend++, players[static_cast<std::size_t>(player)],
                 "start", 12, colourOf(player));
    }
    return svg.str();
}

// A median of 600 against a one-star score of 300 gives 2.0. A level without a positive one-star
// score gives 0 instead of dividing by it.
double medianOverOneStar(const LevelSummary& s) {
    return s.thresholds[0] > 0 ? s.medianScore / s.thresholds[0] : 0.0;
}
double wonShare(const LevelSummary& s) {
    return s.share(s.wonRuns);
}
// starRuns is indexed by the number of stars, 0 to 3, whereas thresholds start at one star with
// index 0.
double threeStarShare(const LevelSummary& s) {
    return s.share(s.starRuns[3]);
}

// ---- tables ------------------------------------------------------------------

std::string summaryTable(const std::vector<LevelSummary>& all, const std::vector<std::string>& players) {
    // The heading gets a column group for each player who has a summary, in ascending player
    // number.
    std::set<int> present;
    for (const LevelSummary& s : all) present.insert(s.player);
    std::string html =
        "<table class=\"summary\">\n<thead><tr><th rowspan=\"2\">level</th><th rowspan=\"2\">time</th>"
        "<th rowspan=\"2\">\u2605</th><th rowspan=\"2\">\u2605\u2605</th><th rowspan=\"2\">"
        "\u2605\u2605\u2605</th>";
    for (const int p : present)
        html += "<th colspan=\"5\" style=\"color:" + std::string(colourOf(p)) + "\">" +
                escapeXml(players[static_cast<std::size_t>(p)]) + "</th>";
    html += "</tr>\n<tr>";
    // These five headings must match the colspan above and the five cells each summary adds below.
    for (std::size_t i = 0; i < present.size(); ++i)
        html += "<th>median</th><th>best</th><th>won</th><th>\u2605\u2605\u2605</th><th>taps</th>";
    html += "</tr></thead>\n<tbody>\n";
    for (const int level : levelsOf(all)) {
        const auto rows = ofLevel(all, level);
        const LevelSummary& first = *rows.front();
        // The link target is the section id balancePage writes for the level, so both must use the
        // same form.
        html += "<tr><td><a href=\"#level-" + std::to_string(level) + "\">" + std::to_string(level) +
                "</a></td><td>" + std::to_string(first.seconds) + " s</td>";
        for (const int t : first.thresholds) html += "<td>" + std::to_string(t) + "</td>";
        // Cells follow the order of the summaries, not the player number. They line up with the
        // headings only if each level has a summary for every player present, in ascending player
        // order.
        for (const LevelSummary* s : rows) {
            const bool never = s->wonRuns == 0;
            html += "<td>" + fixedText(s->medianScore, 0) + "</td><td>" + std::to_string(s->bestScore) +
                    "</td><td" + (never ? " class=\"never\"" : "") + ">" + percent(s->share(s->wonRuns)) +
                    "</td><td>" + percent(s->share(s->starRuns[3])) + "</td><td>" + fixedText(s->taps, 1) +
                    "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody></table>\n";
}

// `k` is an index into the thresholds: 0 for one star, 2 for three. The share in brackets tells
// how many runs the time speaks for; with none there is no time to show, so the cell holds a dash.
std::string timeLeftCell(const LevelSummary& s, std::size_t k) {
    if (s.reachedRuns[k] == 0) return "<td>\u2014</td>";
    return "<td>" + fixedText(s.medianTimeLeftAt[k], 1) + " s <small>(" + percent(s.share(s.reachedRuns[k])) +
           ")</small></td>";
}

std::string levelTable(const std::vector<const LevelSummary*>& rows, const std::vector<std::string>& players,
                       const std::vector<std::string>& records) {
    std::string html =
        "<table class=\"level\">\n<thead><tr><th>player</th><th>0\u2605</th><th>1\u2605</th><th>2\u2605</th>"
        "<th>3\u2605</th><th>median</th><th>mean</th><th>best (seed)</th><th>time left at \u2605</th>"
        "<th>at \u2605\u2605\u2605</th><th>taps</th><th>specials <small>bomb/fire/cross</small></th>"
        "<th>chains</th><th>super</th><th>reshuffles</th></tr></thead>\n<tbody>\n";
    // `records` runs parallel to `rows` and must have an entry for each row, empty where there is
    // no file to link.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LevelSummary& s = *rows[r];
        html += "<tr><td style=\"color:" + std::string(colourOf(s.player)) + "\">" +
                escapeXml(players[static_cast<std::size_t>(s.player)]) + "</td>";
        // Fills the four columns from no star to three, so the order of starRuns must match the
        // headings.
        for (const int n : s.starRuns) html += "<td>" + percent(s.share(n)) + "</td>";
        html += "<td>" + fixedText(s.medianScore, 1) + "</td><td>" + fixedText(s.meanScore, 1) + "</td><td>" +
                std::to_string(s.bestScore) + " (" + std::to_string(s.bestSeed) + ")";
        if (!records[r].empty()) html += " <a href=\"" + escapeXml(records[r]) + "\">record</a>";
        html += "</td>" + timeLeftCell(s, 0) + timeLeftCell(s, 2) + "<td>" + fixedText(s.taps, 1) +
                "</td><td>" + fixedText(s.specials, 1) + " <small>" + fixedText(s.bombs, 1) + "/" +
                fixedText(s.fires, 1) + "/" + fixedText(s.crosses, 1) + "</small></td><td>" +
                fixedText(s.chains, 1) + "</td><td>" + fixedText(s.supers, 2) + "</td><td>" +
                fixedText(s.reshuffles, 2) + "</td></tr>\n";
    }
    return html + "</tbody></table>\n";
}

// The class names never, alert and ok are written out by the code in this file, so rename them in
// both places. A paragraph may carry alert and never together, as their rules set different
// properties.
constexpr const char* kStyle = R"(<style>
body { font-family: sans-serif; margin: 24px; color: #222; max-width: 1100px; }
h1 { margin-bottom: 4px; }
.never { color: #b00020; font-weight: bold; }
.alert { background: #fdecea; border-left: 4px solid #b00020; padding: 8px 12px; }
.ok { background: #eaf6ec; border-left: 4px solid #2a9d55; padding: 8px 12px; }
table { border-collapse: collapse; margin: 8px 0 16px; font-size: 13px; }
th, td { border: 1px solid #ddd; padding: 3px 7px; text-align: right; }
th { background: #f3f3f3; }
td:first-child { text-align: left; }
section { margin-top: 28px; }
small { color: #666; }
</style>
)";

}  // namespace

// One winning summary is enough to clear a level: if player 0 won no run of level 3 and player 1
// won two, level 3 is not listed. A new map entry starts as false, and the map's order makes the
// result ascending. A level without summaries does not appear.
std::vector<int> levelsNeverWon(const std::vector<LevelSummary>& summaries) {
    std::map<int, bool> won;
    for (const LevelSummary& s : summaries) won[s.level] = won[s.level] || s.wonRuns > 0;
    std::vector<int> never;
    for (const auto& [level, anyWin] : won) {
        if (!anyWin) never.push_back(level);
    }
    return never;
}

// Works like levelsNeverWon, but counts runs with exactly the top rating, index 3 of starRuns.
std::vector<int> levelsNeverThreeStars(const std::vector<LevelSummary>& summaries) {
    std::map<int, bool> three;
    for (const LevelSummary& s : summaries) three[s.level] = three[s.level] || s.starRuns[3] > 0;
    std::vector<int> never;
    for (const auto& [level, any] : three) {
        if (!any) never.push_back(level);
    }
    return never;
}

std::vector<std::vector<int>> levelsPlayedAlike(const std::vector<LevelSummary>& summaries) {
    // Each level's plays: every player's scores seed by seed, in player order.
    std::map<int, std::vector<std::vector<int>>> plays;
    // Takes the scores in seed order, since the sorted list would also match levels whose runs
    // differ seed by seed. The summaries must name the players in the same order on each level for
    // equal plays to compare equal.
    for (const LevelSummary& s : summaries) plays[s.level].push_back(s.scoresBySeed);
    std::map<std::vector<std::vector<int>>, std::vector<int>> alike;
    // The whole set of scores is the key. If levels 2 and 7 both hold {{100, 250}, {180, 180}},
    // they meet under one key as {2, 7}, ascending because `plays` is walked by level.
    for (const auto& [level, scores] : plays) alike[scores].push_back(level);
    std::vector<std::vector<int>> sets;
    for (const auto& [scores, levels] : alike) {
        if (levels.size() > 1) sets.push_back(levels);
    }
    // The map yields the sets in order of their scores; sorting puts them in order of their lowest
    // level.
    std::sort(sets.begin(), sets.end());
    return sets;
}

// Names and notes go through escapeXml because they are placed straight into the markup.
std::string balancePage(const BalancePageInput& in) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Orchard balance report</title>\n" +
        std::string(kStyle) + "</head>\n<body>\n<h1>Orchard balance report</h1>\n";
    // The last seed is inclusive, hence the minus one: 200 runs from seed 1 end at seed 200.
    html += "<p>" + std::to_string(in.runsPerLevel) + " runs of every level by each player, seeds " +
            std::to_string(in.firstSeed) + " to " + std::to_string(in.firstSeed + in.runsPerLevel - 1) +
            ". Each run is a real play on the headless game through the touch path: a new profile with the "
            "lessons done, no advisor hired, taps only (no shake, no skill). A level always plays until its "
            "time is up; the time left is what the clock showed when the score first reached a "
            "threshold.</p>\n<ul>\n";
    // Reads a note for each player, so playerNotes must be at least as long as players.
    for (std::size_t p = 0; p < in.players.size(); ++p)
        html += "<li><b style=\"color:" + std::string(colourOf(static_cast<int>(p))) + "\">" +
                escapeXml(in.players[p]) + "</b>: " + escapeXml(in.playerNotes[p]) + "</li>\n";
    html += "</ul>\n";

    // Must come before the plots, which take the first and last of the levels. It closes the body
    // and the document itself.
    if (in.summaries.empty()) return html + "<p>No runs.</p>\n</body>\n</html>\n";
    const std::vector<int> never = levelsNeverWon(in.summaries);
    if (never.empty()) {
        html += "<p class=\"ok\">Every level was won in at least one run.</p>\n";
    } else {
        html += "<p class=\"alert never\">No run won level" + std::string(never.size() > 1 ? "s " : " ") +
                joinLevels(never) + ".</p>\n";
    }
    if (const std::vector<int> noThree = levelsNeverThreeStars(in.summaries); !noThree.empty()) {
        html += "<p class=\"alert\">No run got three stars on level" +
                std::string(noThree.size() > 1 ? "s " : " ") + joinLevels(noThree) + ".</p>\n";
    }
    for (const std::vector<int>& levels : levelsPlayedAlike(in.summaries)) {
        html +=
            "<p>Levels " + joinLevels(levels) +
            " played alike: every run of every player scored the same on each of them, seed by seed "
            "(the same deal, and nothing in these levels that changes the play). Only their thresholds tell "
            "them apart.</p>\n";
    }
    for (std::size_t p = 0; p < in.players.size(); ++p) {
        // Listed per player, so a level that one player never won shows up here even when another
        // player won it.
        std::vector<int> lost;
        for (const LevelSummary& s : in.summaries) {
            if (s.player == static_cast<int>(p) && s.wonRuns == 0) lost.push_back(s.level);
        }
        if (!lost.empty())
            html += "<p>" + escapeXml(in.players[p]) + " won no run of level" +
                    (lost.size() > 1 ? "s " : " ") + joinLevels(lost) + ".</p>\n";
    }

    html += "<h2>Difficulty curve</h2>\n";
    // The ratio's axis reaches past the highest median and three-star threshold, in half units, up to
    // kRatioCap: beyond that a level is far too easy, and the hard ones stay readable.
    double ratioTop = 2.0;
    for (const LevelSummary& s : in.summaries) {
        if (s.thresholds[0] <= 0) continue;
        ratioTop = std::max(
            {ratioTop, medianOverOneStar(s), static_cast<double>(s.thresholds[2]) / s.thresholds[0]});
    }
    // Rounds up to a half unit: 2.2 becomes 4.4, then 5, then 2.5. The axis never ends below 2.0,
    // where ratioTop starts, nor above the cap.
    ratioTop = std::min(kRatioCap, std::ceil(ratioTop * 2.0) / 2.0);
    // Only this panel asks for the threshold guides, as they are measured in one-star scores and
    // would mean nothing on a share axis.
    html += curvePlot(in.summaries, in.players,
                      {"Median score in one-star scores (dashed: the thresholds; above " +
                           fixedText(ratioTop, 1) + " on the top line)",
                       "", ratioTop, medianOverOneStar},
                      true);
    html += curvePlot(in.summaries, in.players, {"Share of runs won (one star or more)", "%", 1.0, wonShare},
                      false);
    html += curvePlot(in.summaries, in.players, {"Share of runs with three stars", "%", 1.0, threeStarShare},
                      false);

    html += "<h2>Summary</h2>\n" + summaryTable(in.summaries, in.players);

    html += "<h2>Levels</h2>\n";
    for (const int level : levelsOf(in.summaries)) {
        const auto rows = ofLevel(in.summaries, level);
        const LevelSummary& first = *rows.front();
        std::vector<std::string> records;
        for (const LevelSummary* s : rows) {
            // The rows point into in.summaries, so the distance from its start is the summary's
            // index: 2 for the third one. This holds only while ofLevel returns pointers into that
            // same vector. A recordFiles list that is too short just gives no link.
            const auto at = static_cast<std::size_t>(s - in.summaries.data());
            records.push_back(at < in.recordFiles.size() ? in.recordFiles[at] : std::string());
        }
        html += "<section id=\"level-" + std::to_string(level) + "\">\n<h3>Level " + std::to_string(level) +
                " \u2014 " + std::to_string(first.seconds) + " s; \u2605 " +
                std::to_string(first.thresholds[0]) + ", \u2605\u2605 " +
                std::to_string(first.thresholds[1]) + ", \u2605\u2605\u2605 " +
                std::to_string(first.thresholds[2]) + "</h3>\n";
        // The plot, the table and the records share the order of `rows`, so a player keeps the
        // same place in each.
        html += scorePlot(rows, in.players);
        html += levelTable(rows, in.players, records);
        html += "</section>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace harness

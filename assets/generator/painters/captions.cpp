// Words drawn as pictures: screen headings on ribbons, popup headings and
// captions, HUD captions, notices, praise banners, the result titles and the
// target stamp. Every text is the row's own Chinese caption.

#include <cmath>
#include <map>
#include <string>

#include "core/rng.h"
#include "core/shapes.h"
#include "core/text.h"
#include "painters/families.h"
#include "painters/kit.h"

namespace artgen {

namespace {

// Chosen per file name in captionTable() and switched on in paintCaption(). That switch has no
// default branch, so a new value needs its own case or its captions come out blank.
enum class Look {
    Ribbon,         ///< screen title on a ribbon
    PopupHeading,   ///< gold heading inside a popup
    PopupCaption,   ///< cream caption inside a popup
    PopupGood,      ///< success notice inside a popup
    PopupBad,       ///< shortfall notice inside a popup
    Hud,            ///< caption on wood or over the play screen
    ResultCaption,  ///< caption on the result board
    Notice,         ///< message box over the play screen
};

struct CaptionStyle {
    Look look;
    // Read in the Ribbon branch alone; the other looks set their own colours, which is why their
    // table rows leave it at the default.
    Rgba colour = palette::kRed;
};

// Keys are file names without ".png". registerCaptionPainters() builds its pattern from these same
// keys, so a new row here both routes the file to paintCaption() and picks its look. The table is
// built on the first call and lives until the program ends, so references into it stay valid.
const std::map<std::string, CaptionStyle>& captionTable() {
    using namespace palette;
    static const std::map<std::string, CaptionStyle> table = {
        {"set0", {Look::Ribbon, kTeal}},
        {"help_n", {Look::Ribbon, kBlue}},
        {"cj_n", {Look::Ribbon, kPurple}},
        {"shop_n", {Look::Ribbon, kOrange}},
        {"tj_title", {Look::Ribbon, kRed}},
        {"story0", {Look::Ribbon, kGreen}},
        {"str_gksz", {Look::Ribbon, kRed}},
        {"qp_title", {Look::Ribbon, kPurple}},
        {"ts_cjdc", {Look::PopupHeading}},
        {"ts_gyyb", {Look::PopupHeading}},
        {"ts_dhjb", {Look::PopupHeading}},
        {"ts_gk", {Look::PopupCaption}},
        {"ts_ggfs", {Look::PopupCaption}},
        {"ts_zgfs", {Look::PopupCaption}},
        {"ts_wc", {Look::PopupCaption}},
        {"ts_next_lv", {Look::PopupCaption}},
        {"ts_magic_lv", {Look::PopupCaption}},
        {"ts_skill_lv", {Look::PopupCaption}},
        {"ts_wwc", {Look::PopupBad}},
        {"ts_wjs", {Look::PopupBad}},
        {"ts_jpbz", {Look::PopupBad}},
        {"ts_jbbz", {Look::PopupBad}},
        {"ts_sjcg", {Look::PopupGood}},
        {"ts_gycg", {Look::PopupGood}},
        {"ts_dhcg", {Look::PopupGood}},
        {"ui_mb", {Look::Hud}},
        {"ui_fs", {Look::Hud}},
        {"main_gk", {Look::Hud}},
        {"main_cj", {Look::Hud}},
        {"cj2", {Look::Hud}},
        {"skill0", {Look::Hud}},
        {"result_ggfs", {Look::ResultCaption}},
        {"result_sjfs", {Look::ResultCaption}},
        {"result_jb", {Look::ResultCaption}},
        {"result_jp", {Look::ResultCaption}},
        {"result_guan", {Look::ResultCaption}},
        {"game_reset", {Look::Notice}},
        {"reset_no_magic", {Look::Notice}},
    };
    return table;
}

// Cuts the last four characters, so "set0.png" gives "set0". The name has to end in a three-letter
// extension with its dot for the result to match a table key.
std::string stem(const std::string& name) {
    return name.substr(0, name.size() - 4);
}

void sparkle(cairo_t* cr, double x, double y, double r) {
    star(cr, x, y, r, r * 0.22, 4);
    setSource(cr, hex(0xfffbe0));
    cairo_fill(cr);
}

void paintCaption(const PaintJob& job) {
    // at() throws if the name has no row. The registered pattern is made from the table's keys, so
    // the names routed here have one.
    const CaptionStyle& style = captionTable().at(stem(job.row.name));
    cairo_t* cr = job.cr;
    const std::string& text = job.row.caption;
    const Box all = wholeCanvas(job.canvas);
    switch (style.look) {
        case Look::Ribbon:
            ribbon(job.canvas, all, style.colour, text, job.h * 0.5);
            break;
        case Look::PopupHeading: {
            TextStyle t = woodTextStyle(job.h * 0.72);
            t.top = hex(0xfffbd0);
            t.bottom = hex(0xffb820);
            t.outline = hex(0x5a2a00);
            // The ink is measured so that the sparkles can sit just past the ends of the words.
            // The width is capped at job.w - 22, the room given to drawFitted(). With job.w = 200,
            // ink 100 wide puts the sparkles at x = 44 and 156, while ink 300 wide is capped at
            // 178 and puts them at 5 and 195, still on the canvas.
            const TextInk ink = measure(cr, text, t.size);
            const double tw = std::min(ink.width, job.w - 22);
            drawFitted(cr, text, 11, 0, job.w - 22, job.h, t);
            sparkle(cr, job.w / 2 - tw / 2 - 6, job.h * 0.35, job.h * 0.2);
            sparkle(cr, job.w / 2 + tw / 2 + 6, job.h * 0.62, job.h * 0.16);
            break;
        }
        case Look::PopupCaption: {
            TextStyle t = woodTextStyle(job.h * 0.8);
            drawFitted(cr, text, 0, 0, job.w, job.h, t);
            break;
        }
        case Look::PopupGood:
        case Look::PopupBad: {
            TextStyle t = woodTextStyle(job.h * 0.72);
            // Good and bad notices share size and layout and differ in their three colours, so a
            // layout change here moves both.
            const bool good = style.look == Look::PopupGood;
            t.top = good ? hex(0xf4ffd0) : hex(0xfff0e0);
            t.bottom = good ? hex(0x8ae04a) : hex(0xff8a5a);
            t.outline = good ? hex(0x1a4a08) : hex(0x5a1404);
            drawFitted(cr, text, 2, 0, job.w - 4, job.h, t);
            break;
        }
        case Look::Hud:
            drawFitted(cr, text, 0, 0, job.w, job.h, woodTextStyle(job.h * 0.86));
            break;
        case Look::ResultCaption: {
            TextStyle t = woodTextStyle(job.h * 0.8);
            t.top = hex(0xffffff);
            t.bottom = hex(0xffe8b0);
            t.outline = hex(0x5a2a08);
            drawFitted(cr, text, 0, 0, job.w, job.h, t);
            break;
        }
        case Look::Notice: {
            const Box box = all.inset(2);
            // The shadow goes down first so that the panel covers its middle and leaves just the
            // soft edge showing.
            job.canvas.blurred(
                [&](cairo_t* c) {
                    roundedRect(c, box.x, box.y, box.w, box.h, 12);
                    cairo_fill(c);
                },
                0, 1.5, 2, withAlpha(kBlack, 0.45));
            roundedRect(cr, box.x, box.y, box.w, box.h, 12);
            linear(cr, 0, box.y, 0, box.y + box.h, {{0, hex(0x3a2a5a, 0.92)}, {1, hex(0x1a1230, 0.92)}});
            cairo_fill_preserve(cr);
            strokeKeep(cr, hex(0xffd860), 1.6);
            // The path was kept through the fill and the stroke so that both use the same outline.
            // It is dropped here, or it would still be current when the text is drawn.
            cairo_new_path(cr);
            // A fixed size, unlike the other looks, which scale with job.h: the height of a
            // message box says how many lines it has room for, not how big the letters should be.
            TextStyle t = woodTextStyle(16);
            drawParagraph(cr, text, box.x + 8, box.y + 4, box.w - 16, box.h - 8, t, Align::Centre, 1.3);
            break;
        }
    }
}

// Icon plus word: the currencies and magic captions.
enum class CaptionIcon { Coin, Medal, Potion };

void paintIconCaption(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const std::string& n = job.row.name;
    // Coin is the fallback, so of the names registered for this painter main_jb_num.png and
    // skill1.png get it without being tested for.
    CaptionIcon icon = CaptionIcon::Coin;
    if (n == "main_jp_num.png" || n == "skill2.png") icon = CaptionIcon::Medal;
    if (n == "skill_magic0.png") icon = CaptionIcon::Potion;
    // The icon's size and the start of the text both follow from r. With job.h = 50, r is 21, the
    // icon's centre is at x = 22, and the text box starts at 44, one pixel past a full-size icon's
    // right edge at 43.
    const double r = job.h * 0.42;
    // The medal is set a quarter of r lower than the other icons, 5.25 px at r = 21.
    const double ix = r + 1, iy = job.h / 2 + (icon == CaptionIcon::Medal ? r * 0.25 : 0);
    switch (icon) {
        case CaptionIcon::Coin:
            coinIcon(job.canvas, ix, iy, r);
            break;
        case CaptionIcon::Medal:
            medalIcon(job.canvas, ix, iy, r * 0.72, true);
            break;
        case CaptionIcon::Potion:
            potionIcon(job.canvas, ix, iy + r * 0.1, r * 0.85);
            break;
    }
    drawFitted(cr, job.row.caption, 2 * r + 2, 0, job.w - 2 * r - 2, job.h, woodTextStyle(job.h * 0.8));
}

// The small "Lv" tag before the magic level.
void paintLevelTag(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // The inset keeps the outline whole: half of its 1.0 px width falls outside the box, and 0.8
    // px is left for it.
    const Box box = wholeCanvas(job.canvas).inset(0.8);
    roundedRect(cr, box.x, box.y, box.w, box.h, box.h * 0.35);
    linear(cr, 0, box.y, 0, box.y + box.h, {{0, hex(0x8ad8ff)}, {1, hex(0x2a6ad8)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x10306a), 1.0);
    cairo_new_path(cr);
    drawFitted(cr, "Lv", box.x + 1, box.y, box.w - 2, box.h, captionStyle(box.h * 0.72, hex(0x2a6ad8)));
}

// Both rows of the settings captions sit level with their switches.
void paintSettingRows(const PaintJob& job) {
    const std::string& text = job.row.caption;
    // The caption holds both rows, split at the first " / ": "A / B" gives "A" and "B". Without a
    // separator cut is npos, so the first row takes the whole text and the second stays empty.
    const auto cut = text.find(" / ");
    const std::string first = text.substr(0, cut);
    const std::string second = cut == std::string::npos ? "" : text.substr(cut + 3);
    TextStyle t = woodTextStyle(18);
    // Both rows take the smaller of the two fitted sizes, so a long caption in one row shrinks the
    // other with it and they keep matching.
    t.size = std::min(fitSize(job.cr, first, job.w - 4, 24, 19), fitSize(job.cr, second, job.w - 4, 24, 19));
    // 13 and 58 points down on the 480-high frame, 15 and 69 on the tallest screens.
    drawText(job.cr, first, 2, 14, t, Align::Left);
    // One picture serves both screen heights, so 14 and 63 lie between the two positions given for
    // their rows: 13 to 15 and 58 to 69.
    drawText(job.cr, second, 2, 63, t, Align::Left);
}

// The language row's caption, in the same words' style as the switches' rows.
void paintSettingRow(const PaintJob& job) {
    TextStyle t = woodTextStyle(18);
    // Uses the same margin and limits as paintSettingRows(), so change them together. The size is
    // fitted to this caption alone.
    t.size = fitSize(job.cr, job.row.caption, job.w - 4, 24, 19);
    drawText(job.cr, job.row.caption, 2, job.h / 2, t, Align::Left);
}

// The time-up notice: big words with a clock.
void paintTimeOut(const PaintJob& job) {
    cairo_t* cr = job.cr;
    TextStyle t = woodTextStyle(job.h * 0.62);
    t.top = hex(0xffffff);
    t.bottom = hex(0xffb0a0);
    t.outline = hex(0x8a0a0a);
    t.outlineWidth = job.h * 0.07;
    t.shadow = withAlpha(hex(0x3a0000), 0.6);
    t.shadowDy = 2.5;
    // The clock takes the left side and the words the rest. With job.h = 100 the radius is 30, the
    // disc spans x = 6 to 66, and the text box runs from 70 to 2 px short of the right edge.
    const double clockR = job.h * 0.3;
    const double cx = clockR + 6, cy = job.h / 2;
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy, clockR + 2, clockR + 2);
            cairo_fill(c);
        },
        0, 1.5, 2, withAlpha(kBlack, 0.45));
    ellipse(cr, cx, cy, clockR, clockR);
    linear(cr, cx - clockR, cy - clockR, cx + clockR, cy + clockR, {{0, hex(0xff8a7a)}, {1, hex(0xc8201a)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a0a0a), 2);
    cairo_new_path(cr);
    ellipse(cr, cx, cy, clockR * 0.78, clockR * 0.78);
    fillAndOutline(cr, hex(0xfffbf0), hex(0x5a0a0a), 1.2);
    // Two hands from the centre, stroked together as separate subpaths. Since y grows downwards,
    // the first points straight up and the second right and slightly down.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - clockR * 0.6);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + clockR * 0.42, cy + clockR * 0.1);
    setSource(cr, hex(0x3a0a0a));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    drawFitted(cr, job.row.caption, 2 * clockR + 10, 0, job.w - 2 * clockR - 12, job.h, t);
}

// Praise banners: chunky bouncing words, one colour each.
void paintPraise(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // The digit in "game_ooo1.png" is at index 8. The registered pattern lets through 0 to 2,
    // which matches the three colour rows; widening it needs more rows here.
    const int n = job.row.name[8] - '0';
    const Rgba colours[][2] = {
        {hex(0xeaffb0), hex(0x4cc21a)}, {hex(0xfff2a0), hex(0xff8a10)}, {hex(0xffd8f0), hex(0xe0309a)}};
    TextStyle t;
    t.size = job.h * 0.62;
    t.top = colours[n][0];
    t.bottom = colours[n][1];
    t.outline = darker(colours[n][1], 0.6);
    t.outlineWidth = job.h * 0.06;
    t.shadow = withAlpha(kBlack, 0.35);
    t.shadowDy = 1.5;
    Saved s(cr);
    // Moving to the centre, rotating and moving back tilts the drawing about its middle while the
    // calls below keep using canvas coordinates. The -0.06 radians, about 3.4 degrees, lift the
    // right end: by some 6 px on a banner 200 wide.
    cairo_translate(cr, job.w / 2, job.h / 2);
    cairo_rotate(cr, -0.06);
    cairo_translate(cr, -job.w / 2, -job.h / 2);
    drawFitted(cr, job.row.caption, 6, 2, job.w - 12, job.h - 4, t);
    sparkle(cr, 6, 8, 4.5);
    sparkle(cr, job.w - 6, job.h - 9, 3.8);
}

// Result titles: a gold ribbon with stars for a win, a slate one for a loss.
void paintResultTitle(const PaintJob& job) {
    const bool won = job.row.name == "result_title0.png";
    const Rgba base = won ? hex(0xf0a010) : hex(0x6a7890);
    // The top 35 px stand above the window when the panel is down: nothing is drawn there.
    const double clear = job.h * 0.35;
    // With job.h = 100, clear is 35 and the ribbon runs from y = 45 to 98. The 10 px above it
    // leave room for the stars or leaves, which overlap its top edge.
    const Box band{0, clear + job.h * 0.1, job.w, job.h - clear - job.h * 0.12};
    ribbon(job.canvas, band, base, job.row.caption, band.h * 0.62);
    if (won) {
        // Stars stand 16 px apart around the middle, with the centre one 2 px higher. They come
        // after the ribbon so that they lie over it.
        for (int i = 0; i < 3; ++i)
            starIcon(job.canvas, job.w / 2 + (i - 1) * 16, clear + 7 + (i == 1 ? -1 : 1), 6, true);
    } else {
        // A few falling leaves for the lost level.
        cairo_t* cr = job.cr;
        for (int i = 0; i < 2; ++i) {
            // Saved inside the loop so that the second leaf starts from the untilted canvas. The
            // leaves mirror each other: at 0.3 of the width turned by 0.6, and at 0.7 turned by
            // -0.6.
            Saved s(cr);
            cairo_translate(cr, job.w * (0.3 + 0.4 * i), clear + 5);
            cairo_rotate(cr, 0.6 - 1.2 * i);
            ellipse(cr, 0, 0, 6, 2.6);
            fillAndOutline(cr, hex(0xc8a050), hex(0x5a4010), 0.8);
        }
    }
}

// The "target reached" stamp: a red round seal, tilted.
void paintStamp(const PaintJob& job) {
    cairo_t* cr = job.cr;
    Saved s(cr);
    // The origin moves to the centre and stays there, so the coordinates below are offsets from
    // the middle of the seal.
    cairo_translate(cr, job.w / 2, job.h / 2);
    cairo_rotate(cr, -0.18);
    // The 3 px margin leaves room for the half of the 2.4 px rim that falls outside the ellipse.
    const double rx = job.w / 2 - 3, ry = job.h / 2 - 3;
    const Rgba red = hex(0xe82a20);
    ellipse(cr, 0, 0, rx, ry);
    setSource(cr, withAlpha(hex(0xfff4e8), 0.85));
    cairo_fill_preserve(cr);
    strokeKeep(cr, red, 2.4);
    cairo_new_path(cr);
    ellipse(cr, 0, 0, rx - 3, ry - 3);
    setSource(cr, red);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    TextStyle t;
    t.size = ry * 1.1;
    t.top = red;
    t.bottom = darker(red, 0.15);
    drawFitted(cr, job.row.caption, -rx + 5, -ry + 3, 2 * rx - 10, 2 * ry - 6, t);
    // Worn ink: a few pale specks.
    Rng rng(job.row.name);
    // Drawn after the text and the rims so that the specks bite into the red. The factor 0.8 holds
    // their centres within 80 percent of the half-width and half-height.
    for (int i = 0; i < 14; ++i) {
        ellipse(cr, rng.range(-rx, rx) * 0.8, rng.range(-ry, ry) * 0.8, 0.8, 0.6);
        setSource(cr, withAlpha(hex(0xfff4e8), 0.8));
        cairo_fill(cr);
    }
}

}  // namespace

// The patterns do not overlap: set0 and skill0 come from the caption table, while set1, set2,
// skill1 and skill2 have painters of their own. Keep it so when adding table rows.
void registerCaptionPainters(PainterRegistry& registry) {
    registry.add(R"(main_j[bp]_num\.png|skill[12]\.png|skill_magic0\.png)", paintIconCaption);
    registry.add(R"(skill_magic1\.png)", paintLevelTag);
    registry.add(R"(set1\.png)", paintSettingRows);
    registry.add(R"(set2\.png)", paintSettingRow);
    registry.add(R"(time_out\.png)", paintTimeOut);
    registry.add(R"(game_ooo[0-2]\.png)", paintPraise);
    registry.add(R"(result_title[01]\.png)", paintResultTitle);
    registry.add(R"(dabiao\.png)", paintStamp);
    std::string names;
    // Joins the keys into one alternation, giving "(cj2|cj_n|game_reset|...)\.png". The bar is
    // left out before the first key, as it would add an empty alternative. Keys go in unescaped,
    // so they must stay free of regex characters.
    for (const auto& [name, style] : captionTable()) names += (names.empty() ? "" : "|") + name;
    registry.add("(" + names + R"()\.png)", paintCaption);
}

}  // namespace artgen

// Boards and frames: the pause and result panels, the popup frame, the
// exit, settings, shop, recommended-games, story and advisors panels, the
// page card, the hub sign, achievement rows, the number box and the magic
// bar. Layout numbers here follow where the game puts its children.

#include <cmath>
#include <numbers>
#include <string>

#include "core/rng.h"
#include "core/shapes.h"
#include "core/text.h"
#include "painters/families.h"
#include "painters/fruit_art.h"
#include "painters/kit.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A darker band behind a group of rows on a light board.
void rowBand(Canvas& canvas, Box box) {
    cairo_t* cr = canvas.cr();
    roundedRect(cr, box.x, box.y, box.w, box.h, std::min(10.0, box.h / 2));
    setSource(cr, hex(0x8a5a2a, 0.18));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0x8a5a2a, 0.35));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void leafSprig(cairo_t* cr, double x, double y, double angle, double size) {
    Saved s(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    for (int i = 0; i < 3; ++i) {
        Saved t(cr);
        cairo_rotate(cr, (i - 1) * 0.55);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, size * 0.3, -size * 0.35, size * 0.75, -size * 0.3, size, 0);
        cairo_curve_to(cr, size * 0.75, size * 0.3, size * 0.3, size * 0.35, 0, 0);
        cairo_close_path(cr);
        linear(cr, 0, -size * 0.3, 0, size * 0.3, {{0, hex(0x9ae05a)}, {1, hex(0x3a8a22)}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x1e5a10), 0.9);
        cairo_new_path(cr);
    }
}

void paintPausePanel(const PaintJob& job) {
    woodBoard(job.canvas, {0, 8, job.w, job.h - 8}, 14, 9, Interior::Parchment);
    // The heading stays above the first button (its top is 21 points down).
    ribbon(job.canvas, {job.w * 0.1, 0, job.w * 0.8, 23}, palette::kRed, job.row.caption, 13);
}

void paintResultBoard(const PaintJob& job) {
    Canvas& c = job.canvas;
    const Box in = woodBoard(c, wholeCanvas(c), 18, 10, Interior::Parchment);
    // The children stand at fixed pixels, from the top (stars 45-107 points
    // down, buttons 242-292) and from the bottom (score rows 296-366 points
    // down, rewards 388-412 of a 470-point board): a band behind each group.
    // The board is this tall so that the stars' fireworks, placed in the
    // board's own pixels, burst over the stars on the tall screens.
    rowBand(c, {in.x + 12, 40, in.w - 24, 72});
    rowBand(c, {in.x + 12, 294, in.w - 24, 78});
    // The rewards' band is a picture of its own (result_reward_bg.png): a lost
    // level wins nothing, and its panel shows no empty strip.
    // Between the stars and the buttons, the harvest of the level.
    FruitLook look;
    const Fruit kinds[] = {Fruit::Apple, Fruit::Orange, Fruit::Grapes, Fruit::Pear, Fruit::Apple};
    for (int i = 0; i < 5; ++i) {
        const double x = job.w / 2 + (i - 2) * 46.0;
        const double y = 178 + (i % 2 == 0 ? 4 : -6);
        drawFruit(c, kinds[i], x, y, i == 2 ? 44 : 38, look);
    }
    leafSprig(job.cr, job.w / 2 - 128, 186, -2.6, 18);
    leafSprig(job.cr, job.w / 2 + 128, 186, -0.5, 18);
    leafSprig(job.cr, in.x + in.w - 8, in.y + in.h - 6, -2.4, 16);
    leafSprig(job.cr, in.x + 8, in.y + in.h - 6, -0.7, 16);
}

void paintResultRewardBand(const PaintJob& job) {
    // The band behind the gold and medals won, as the board's other bands look.
    rowBand(job.canvas, wholeCanvas(job.canvas).inset(1));
}

void paintPopupGlow(const PaintJob& job) {
    // The soft shadow and golden glow that sit behind the popup board.
    job.canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, 8, 10, job.w - 16, job.h - 14, 18);
            cairo_fill(c);
        },
        0, 2, 5, withAlpha(kBlack, 0.5));
    job.canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, 5, 5, job.w - 10, job.h - 10, 18);
            cairo_set_line_width(c, 3);
            cairo_stroke(c);
        },
        0, 0, 3, hex(0xffd860, 0.55));
}

void paintPopupBoard(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const Box in = woodBoard(job.canvas, wholeCanvas(job.canvas), 18, 11, Interior::Dark);
    // A thin gold line inside the dark field, and a vignette of stars.
    roundedRect(cr, in.x + 4, in.y + 4, in.w - 8, in.h - 8, 10);
    setSource(cr, hex(0xe8b840, 0.6));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Rng rng("popup stars");
    for (int i = 0; i < 14; ++i) {
        const double x = in.x + rng.range(10, in.w - 10), y = in.y + rng.range(8, in.h - 8);
        star(cr, x, y, rng.range(1.2, 2.4), 0.5, 4);
        setSource(cr, hex(0xffe8a0, rng.range(0.12, 0.3)));
        cairo_fill(cr);
    }
}

void paintExitPanel(const PaintJob& job) {
    Canvas& c = job.canvas;
    const Box in = woodBoard(c, {0, 6, job.w, job.h - 6}, 16, 10, Interior::Parchment);
    // The strip left of the entries holds a waving orange and an apple.
    FruitLook look;
    drawFruit(c, Fruit::Orange, 48, 120, 46, look);
    drawFruit(c, Fruit::Apple, 50, 185, 44, look);
    drawFruit(c, Fruit::Grapes, 46, 245, 40, look);
    cairo_t* cr = job.cr;
    for (double y : {120.0, 185.0}) {
        ellipse(cr, 42, y + 2, 2.2, 3);
        ellipse(cr, 54, y + 2, 2.2, 3);
        setSource(cr, hex(0x2a140a));
        cairo_fill(cr);
        cairo_move_to(cr, 43, y + 9);
        cairo_curve_to(cr, 46, y + 12, 50, y + 12, 53, y + 9);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    rowBand(c, {in.x + 80, 36, in.w - 88, 236});
}

/// Middles of the settings rows below the panel's top, between where the
/// switches fall on the 480-high frame and on the tallest screens.
constexpr double kSettingsRows[] = {82, 131};

void paintSettingsPanel(const PaintJob& job) {
    Canvas& c = job.canvas;
    const Box in = woodBoard(c, wholeCanvas(c), 16, 10, Interior::Parchment);
    // The switches sit 75 and 120 points below the panel's top on the 480-high
    // frame and 89 and 142 on the tallest screens: each band holds both places.
    rowBand(c, {in.x + 10, kSettingsRows[0] - 21, in.w - 20, 42});
    rowBand(c, {in.x + 10, kSettingsRows[1] - 21, in.w - 20, 42});
    // A music note and a speaker at the row starts.
    cairo_t* cr = job.cr;
    const Rgba ink = palette::kInk, fill = hex(0xffc030);
    const double nx = in.x + 22, ny = kSettingsRows[0];
    ellipse(cr, nx - 4, ny + 5, 4, 3);
    ellipse(cr, nx + 6, ny + 3, 4, 3);
    fillAndOutline(cr, fill, ink, 1.2);
    cairo_move_to(cr, nx, ny + 5);
    cairo_line_to(cr, nx, ny - 9);
    cairo_line_to(cr, nx + 10, ny - 11);
    cairo_line_to(cr, nx + 10, ny + 3);
    setSource(cr, ink);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    const double sx = in.x + 20, sy = kSettingsRows[1];
    cairo_move_to(cr, sx - 6, sy - 3);
    cairo_line_to(cr, sx - 2, sy - 3);
    cairo_line_to(cr, sx + 4, sy - 8);
    cairo_line_to(cr, sx + 4, sy + 8);
    cairo_line_to(cr, sx - 2, sy + 3);
    cairo_line_to(cr, sx - 6, sy + 3);
    cairo_close_path(cr);
    fillAndOutline(cr, fill, ink, 1.2);
    for (double r : {5.0, 9.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, sx + 4, sy, r, -0.8, 0.8);
        setSource(cr, ink);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    leafSprig(cr, in.x + in.w - 10, in.y + in.h - 8, -2.3, 18);
}

// The language board under the settings panel: one band, a globe at its start.
void paintLanguagePanel(const PaintJob& job) {
    Canvas& c = job.canvas;
    const Box in = woodBoard(c, wholeCanvas(c), 12, 8, Interior::Parchment);
    const double cy = job.h / 2;
    rowBand(c, {in.x + 6, cy - 19, in.w - 12, 38});
    cairo_t* cr = job.cr;
    const Rgba ink = palette::kInk;
    const double gx = in.x + 18, r = 9;
    ellipse(cr, gx, cy, r, r);
    fillAndOutline(cr, hex(0x5ab0f0), ink, 1.2);
    cairo_new_path(cr);
    ellipse(cr, gx, cy, r * 0.45, r);
    setSource(cr, ink);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    for (double dy : {-r * 0.5, 0.0, r * 0.5}) {
        const double half = std::sqrt(r * r - dy * dy);
        cairo_move_to(cr, gx - half, cy + dy);
        cairo_line_to(cr, gx + half, cy + dy);
    }
    cairo_stroke(cr);
}

void paintShopPanel(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const Box in = woodBoard(c, {0, 14, job.w, job.h - 14}, 16, 10, Interior::Parchment);
    // A striped awning over the counter.
    const int stripes = 9;
    const double sw = (job.w - 16) / stripes;
    for (int i = 0; i < stripes; ++i) {
        const double x = 8 + i * sw;
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x + sw, 4);
        cairo_line_to(cr, x + sw, 30);
        cairo_curve_to(cr, x + sw, 38, x, 38, x, 30);
        cairo_close_path(cr);
        setSource(cr, i % 2 == 0 ? hex(0xf04a3a) : hex(0xfff4e0));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x7a1a10), 1.0);
        cairo_new_path(cr);
    }
    roundedRect(cr, 4, 0, job.w - 8, 7, 3);
    fillAndOutline(cr, hex(0xc8402e), hex(0x6a1008), 1.0);
    // Three product rows, their buttons on the right (at 98, 148 and 198 from the top).
    const std::string text = job.row.caption;
    std::vector<std::string> rows;
    for (std::size_t from = 0;;) {
        const std::size_t cut = text.find(" / ", from);
        rows.push_back(text.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
        if (cut == std::string::npos) break;
        from = cut + 3;
    }
    const double centres[] = {98, 148, 198};
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i) {
        const double cy = centres[i];
        rowBand(c, {in.x + 4, cy - 20, in.w - 8, 40});
        if (i == 0) {
            for (int k = 0; k < 3; ++k) coinIcon(c, in.x + 22 + k * 5, cy + 4 - k * 4, 9);
        } else if (i == 1) {
            medalIcon(c, in.x + 22, cy + 5, 8, true);
            medalIcon(c, in.x + 32, cy + 6, 8, true);
        } else {
            medalIcon(c, in.x + 18, cy + 5, 7, true);
            coinIcon(c, in.x + 34, cy, 8);
        }
        TextStyle t = woodTextStyle(17);
        t.top = hex(0xffffff);
        t.bottom = hex(0xffe090);
        // Centred between the icons and the row's button, and kept clear of the button.
        drawFitted(cr, rows[i], in.x + 59, cy - 16, 124, 32, t);
    }
    for (int k = 0; k < 5; ++k) coinIcon(c, job.w / 2 - 40 + k * 20, in.y + in.h - 18 + (k % 2) * 3, 9);
}

void paintGamesFrame(const PaintJob& job) {
    Canvas& c = job.canvas;
    // Plain parchment: the four entries stand 80 points apart on every window,
    // which the frame, stretched less on tall ones, cannot follow with plates.
    woodBoard(c, wholeCanvas(c), 14, 9, Interior::Parchment);
}

void paintStoryBoard(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double w = job.w, h = job.h;
    // A scroll: parchment between two wooden rollers.
    parchment(c, {10, 10, w - 20, h - 20}, 6);
    for (double y : {4.0, h - 14.0}) {
        roundedRect(cr, 2, y, w - 4, 10, 5);
        linear(cr, 0, y, 0, y + 10,
               {{0, palette::kWoodLight}, {0.5, palette::kWood}, {1, palette::kWoodDark}});
        cairo_fill_preserve(cr);
        strokeKeep(cr, palette::kWoodEdge, 1.2);
        cairo_new_path(cr);
        for (double x : {2.0, w - 10.0}) {
            roundedRect(cr, x, y - 2, 8, 14, 3);
            fillAndOutline(cr, hex(0xd8a030), hex(0x6a4010), 1.0);
        }
    }
    // The picture in the free top part: an orchard at dawn.
    const Box pic{26, 22, w - 52, 86};
    {
        Saved s(cr);
        roundedRect(cr, pic.x, pic.y, pic.w, pic.h, 8);
        cairo_clip_preserve(cr);
        linear(cr, 0, pic.y, 0, pic.y + pic.h,
               {{0, hex(0x8ad0ff)}, {0.7, hex(0xfff0c0)}, {1, hex(0xa8e070)}});
        cairo_fill(cr);
        ellipse(cr, pic.x + pic.w * 0.78, pic.y + 26, 12, 12);
        setSource(cr, hex(0xfff4a0));
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, pic.x + pic.w * (0.2 + i * 0.3), pic.y + pic.h + 10, pic.w * 0.28, 28);
            setSource(cr, i % 2 ? hex(0x6ac040) : hex(0x58b034));
            cairo_fill(cr);
        }
        for (int i = 0; i < 5; ++i) {
            const double x = pic.x + 22 + i * (pic.w - 44) / 4, y = pic.y + pic.h - 30;
            roundedRect(cr, x - 2.5, y, 5, 18, 2);
            setSource(cr, hex(0x7a4a22));
            cairo_fill(cr);
            ellipse(cr, x, y - 4, 15, 13);
            radial(cr, x - 4, y - 8, 2, x, y - 4, 16, {{0, hex(0x9ae060)}, {1, hex(0x3a8a2a)}});
            cairo_fill(cr);
            for (int f = 0; f < 3; ++f) {
                ellipse(cr, x - 7 + f * 7, y - 3 + (f % 2) * 4, 2.4, 2.4);
                setSource(cr, f == 1 ? hex(0xffa020) : hex(0xe8302a));
                cairo_fill(cr);
            }
        }
    }
    roundedRect(cr, pic.x, pic.y, pic.w, pic.h, 8);
    strokeKeep(cr, palette::kWoodDark, 2.0);
    cairo_new_path(cr);
    // The caption area: plain and dark, so the game's light text reads; centred on the scroll.
    sunkenField(c, {w / 2 - 120, 114, 240, 182}, 10, hex(0x3a2a22));
}

void paintSkillBoard(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const Box in = woodBoard(c, wholeCanvas(c), 18, 10, Interior::Dark);
    // Header vine across the top, a lit stage for the portrait, and bands
    // behind the info rows and the skill row.
    leafSprig(cr, in.x + 20, in.y + 12, -0.3, 16);
    leafSprig(cr, in.x + in.w - 20, in.y + 12, -2.8, 16);
    for (int i = 0; i < 3; ++i) starIcon(c, in.cx() + (i - 1) * 22, in.y + 18 + (i == 1 ? -3 : 0), 7, true);
    for (double y : {62.0, 96.0, 127.0}) {
        roundedRect(cr, in.x + 8, y, in.w - 16, 30, 8);
        setSource(cr, hex(0xffffff, 0.07));
        cairo_fill_preserve(cr);
        setSource(cr, hex(0xffe0a0, 0.25));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    ellipse(cr, 110, 330, 80, 22);
    radial(cr, 110, 330, 80, {{0, hex(0xffe8a0, 0.35)}, {1, hex(0xffe8a0, 0)}});
    cairo_fill(cr);
    ellipse(cr, 105, 260, 90, 100);
    radial(cr, 105, 240, 100, {{0, hex(0x8ab8ff, 0.2)}, {1, hex(0x8ab8ff, 0)}});
    cairo_fill(cr);
    roundedRect(cr, in.x + 8, 367, in.w - 16, 42, 10);
    setSource(cr, hex(0xffffff, 0.08));
    cairo_fill_preserve(cr);
    setSource(cr, hex(0xffe0a0, 0.3));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

void paintPageCard(const PaintJob& job) {
    Canvas& c = job.canvas;
    woodBoard(c, wholeCanvas(c), 16, 9, Interior::Parchment);
    cairo_t* cr = job.cr;
    for (const auto& p : {std::pair{14.0, 14.0}, std::pair{job.w - 14, 14.0}, std::pair{14.0, job.h - 14},
                          std::pair{job.w - 14, job.h - 14}}) {
        star(cr, p.first, p.second, 4.5, 1.8, 4);
        fillAndOutline(cr, hex(0xffe27a), hex(0x8a5a00), 0.7);
    }
}

void paintHubSign(const PaintJob& job) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    // Hanging ropes, the board, and fruit on its top corners.
    for (double x : {40.0, job.w - 40}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 26);
        setSource(cr, hex(0x5a3a1a));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setSource(cr, hex(0xc8a070));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    const Box in = woodBoard(c, {0, 20, job.w, job.h - 20}, 18, 9, Interior::None);
    // The levels count sits 76 points below the top on the 480-high frame and
    // 90 on the tallest screens: the band holds it on both.
    rowBand(c, {in.x + 30, 62, in.w - 60, 40});
    drawFruit(c, Fruit::Apple, 18, 26, 26);
    drawFruit(c, Fruit::Pear, job.w - 18, 25, 26);
    leafSprig(cr, 30, 34, 0.3, 14);
    leafSprig(cr, job.w - 30, 34, 2.8, 14);
}

void paintAchievementRow(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const Box box = wholeCanvas(job.canvas).inset(1.5);
    job.canvas.blurred(
        [&](cairo_t* c2) {
            roundedRect(c2, box.x, box.y, box.w, box.h, 12);
            cairo_fill(c2);
        },
        0, 1, 1.2, withAlpha(kBlack, 0.4));
    roundedRect(cr, box.x, box.y, box.w, box.h, 12);
    // Dark enough that the grey text of a locked entry reads as well as the white.
    linear(cr, 0, box.y, 0, box.y + box.h, {{0, hex(0x4a2a14)}, {1, hex(0x2a1608)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xe8b860), 1.4);
    cairo_new_path(cr);
    roundedRect(cr, box.x + 2.5, box.y + 2.5, box.w - 5, box.h - 5, 10);
    setSource(cr, hex(0xffe0a0, 0.25));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The medal slot on the left, under the medal the screen centres at x 62
    // of a row that is itself centred at x 160.
    ellipse(cr, 62 - (160 - job.w / 2), job.h / 2, 19, 19);
    setSource(cr, hex(0x2a1408, 0.6));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xe8b860, 0.6), 1.0);
    cairo_new_path(cr);
}

void paintNumberBox(const PaintJob& job) {
    sunkenField(job.canvas, wholeCanvas(job.canvas).inset(1), job.h * 0.4, hex(0x24180e));
}

// The magic bar: its frame (open inside), its empty trough and its fill.
// The trough runs from 16 to 216 points of the frame, 10 to 30 down.
constexpr double kTroughTop = 10, kTroughBottom = 30;
/// The magic bar starts 8 points left of the window: that much of its picture is left empty.
constexpr double kMagicBarOffWindow = 8;

void paintMagicFrame(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const Saved offWindow(cr);
    cairo_translate(cr, kMagicBarOffWindow, 0);
    const double w = job.w - kMagicBarOffWindow;
    const double r = (kTroughBottom - kTroughTop) / 2 + 4;
    auto ring = [&](cairo_t* c) {
        roundedRect(c, 3, kTroughTop - 4, w - 6, kTroughBottom - kTroughTop + 8, r);
        roundedRect(c, 8, kTroughTop, w - 16, kTroughBottom - kTroughTop, r - 4);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    };
    job.canvas.blurred(
        [&](cairo_t* c) {
            ring(c);
            cairo_fill(c);
        },
        0, 1.2, 1.2, withAlpha(kBlack, 0.5));
    ring(cr);
    linear(cr, 0, kTroughTop - 4, 0, kTroughBottom + 4,
           {{0, hex(0xfff0a0)}, {0.35, hex(0xe8b030)}, {0.65, hex(0xb07810)}, {1, hex(0xe8b030)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x4a2a00), 1.1);
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A gem on the right end, where the bar is full.
    const double gx = w - 9, gy = (kTroughTop + kTroughBottom) / 2;
    star(cr, gx, gy, 8, 4, 4);
    linear(cr, gx - 6, gy - 6, gx + 6, gy + 6,
           {{0, hex(0xf0d0ff)}, {0.5, hex(0xa050f0)}, {1, hex(0x5a1aa0)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x2a0a4a), 1.0);
    cairo_new_path(cr);
    // Rivets.
    for (double x = 40; x < w - 30; x += 48) {
        ellipse(cr, x, kTroughTop - 2, 1.2, 1.2);
        ellipse(cr, x, kTroughBottom + 2, 1.2, 1.2);
        setSource(cr, hex(0x6a4000));
        cairo_fill(cr);
    }
}

void paintMagicTrough(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const Saved offWindow(cr);
    cairo_translate(cr, kMagicBarOffWindow, 0);
    const double w = job.w - kMagicBarOffWindow;
    roundedRect(cr, 5, kTroughTop - 1, w - 10, kTroughBottom - kTroughTop + 2, 11);
    linear(cr, 0, kTroughTop, 0, kTroughBottom,
           {{0, hex(0x0a0820)}, {0.4, hex(0x221a44)}, {1, hex(0x3a2e66)}});
    cairo_fill(cr);
    for (double x = 24; x < w - 10; x += 24) {
        cairo_move_to(cr, x, kTroughTop + 2);
        cairo_line_to(cr, x, kTroughBottom - 2);
    }
    setSource(cr, hex(0xffffff, 0.08));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void paintMagicFill(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const double w = job.w;
    // Uniform along its length (it slides), with a bright rounded head on the right.
    cairo_rectangle(cr, 0, kTroughTop, w - 8, kTroughBottom - kTroughTop);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - 8, (kTroughTop + kTroughBottom) / 2, (kTroughBottom - kTroughTop) / 2, -kPi / 2,
              kPi / 2);
    cairo_close_path(cr);
    linear(cr, 0, kTroughTop, 0, kTroughBottom,
           {{0, hex(0xe8d0ff)}, {0.3, hex(0xb070ff)}, {0.7, hex(0x6a2ae0)}, {1, hex(0x9a60ff)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kTroughTop + 2, w - 10, 4);
    setSource(cr, hex(0xffffff, 0.45));
    cairo_fill(cr);
    // Sparkles repeat every 24 points so any slice of the bar looks the same.
    for (double x = 6; x < w - 14; x += 24) {
        star(cr, x, (kTroughTop + kTroughBottom) / 2 + 2, 2.4, 0.7, 4);
        setSource(cr, hex(0xffffff, 0.7));
        cairo_fill(cr);
    }
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, w - 9, (kTroughTop + kTroughBottom) / 2, 6, 9);
            cairo_fill(c);
        },
        0, 0, 2, hex(0xffffff, 0.8));
}

}  // namespace

void registerPanelPainters(PainterRegistry& registry) {
    registry.add(R"(ui_zt_bg\.png)", paintPausePanel);
    registry.add(R"(result_bg\.png)", paintResultBoard);
    registry.add(R"(result_reward_bg\.png)", paintResultRewardBand);
    registry.add(R"(ts_kuang_x\.png)", paintPopupGlow);
    registry.add(R"(ts_kuang\.png)", paintPopupBoard);
    registry.add(R"(qp_back\.png)", paintExitPanel);
    registry.add(R"(set_bg\.png)", paintSettingsPanel);
    registry.add(R"(set_lang_bg\.png)", paintLanguagePanel);
    registry.add(R"(shop_bg\.png)", paintShopPanel);
    registry.add(R"(tj_bg\.png)", paintGamesFrame);
    registry.add(R"(story_back\.png)", paintStoryBoard);
    registry.add(R"(skill_bg\.png)", paintSkillBoard);
    registry.add(R"(ts_bg\.png)", paintPageCard);
    registry.add(R"(main_bg3\.png)", paintHubSign);
    registry.add(R"(cjk\.png)", paintAchievementRow);
    registry.add(R"(ts_kuang0\.png|ts_input\.png)", paintNumberBox);
    registry.add(R"(ui_time_bar0\.png)", paintMagicFrame);
    registry.add(R"(ui_time_bar2\.png)", paintMagicTrough);
    registry.add(R"(ui_time_bar1\.png)", paintMagicFill);
}

}  // namespace artgen

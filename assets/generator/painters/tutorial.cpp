// Tutorial and help: speech bubbles that point at the marked cells, the
// blinking cell frames, the closing card, the help pages with their
// illustrations, and the two small tip bubbles of the play screen and hub.

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "core/shapes.h"
#include "core/text.h"
#include "painters/characters.h"
#include "painters/families.h"
#include "painters/fruit_art.h"
#include "painters/kit.h"
#include "painters/pieces.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

const Rgba kBubble = hex(0xfffcf0);
const Rgba kBubbleEdge = hex(0x8a5a2a);

TextStyle bubbleText(double size) {
    TextStyle t;
    t.size = size;
    t.top = hex(0x5a2a08);
    t.bottom = hex(0x3a1804);
    return t;
}

// Where each bubble's tail points, as fractions of its canvas, and how much
// room the tail takes on that side.
struct BubbleShape {
    double tipX, tipY;
    double left, top, right, bottom;  ///< insets of the body, points
};

const std::map<std::string, BubbleShape>& bubbleShapes() {
    static const std::map<std::string, BubbleShape> table = {
        {"teach10", {0.5, 1.0, 1, 1, 1, 12}},   // down to the three cells below
        {"teach11", {0.0, 0.42, 11, 1, 1, 1}},  // left to the marked column
        {"teach12", {0.0, 0.42, 11, 1, 1, 1}},
        // Right to the marked column; they start 3 points left of the window.
        {"teach20", {1.0, 0.42, 7, 1, 11, 1}},
        {"teach21", {1.0, 0.42, 7, 1, 11, 1}},
        {"teach22", {0.78, 1.0, 1, 1, 1, 12}},          // down to the skill buttons
        {"teach25", {1.0, 0.5, 1, 1, 11, 1}},           // right to the gold block
        {"skill_ts", {0.94, 1.0, 1, 1, 1, 10}},         // down-right to the skill button
        {"btn_main_start2", {0.08, 1.0, 1, 1, 1, 10}},  // down-left to the start button
    };
    return table;
}

void paintBubble(const PaintJob& job) {
    const std::string stem = job.row.name.substr(0, job.row.name.size() - 4);
    const BubbleShape& shape = bubbleShapes().at(stem);
    const Box body{shape.left, shape.top, job.w - shape.left - shape.right, job.h - shape.top - shape.bottom};
    const double tipX = std::clamp(shape.tipX * job.w, 1.0, job.w - 1),
                 tipY = std::clamp(shape.tipY * job.h, 1.0, job.h - 1);
    speechBubble(job.canvas, body, tipX, tipY, kBubble, kBubbleEdge);
    const bool tip = stem == "skill_ts" || stem == "btn_main_start2";
    const double pad = tip ? 5 : 7;
    drawParagraph(job.cr, job.row.caption, body.x + pad, body.y + pad * 0.6, body.w - 2 * pad,
                  body.h - pad * 1.2, bubbleText(tip ? 15 : 13), tip ? Align::Centre : Align::Left, 1.3);
}

// The closing card of the first tutorial, with the three stars to win.
void paintClosingCard(const PaintJob& job) {
    Canvas& c = job.canvas;
    const Box in = woodBoard(c, wholeCanvas(c), 14, 8, Interior::Parchment);
    for (int i = 0; i < 3; ++i)
        starIcon(c, in.cx() + (i - 1) * 30, in.y + 20 + (i == 1 ? -3 : 0), i == 1 ? 13 : 11, true);
    drawParagraph(job.cr, job.row.caption, in.x + 12, in.y + 38, in.w - 24, in.h - 46, bubbleText(17),
                  Align::Centre, 1.35);
}

// Blinking cell frames: a white outline with corner brackets, open inside.
void paintCellFrame(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const Box b = wholeCanvas(job.canvas).inset(3);
    const double r = 6;
    job.canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, b.x, b.y, b.w, b.h, r);
            cairo_set_line_width(c, 3);
            cairo_stroke(c);
        },
        0, 0, 1.6, hex(0xffffff, 0.9));
    roundedRect(cr, b.x, b.y, b.w, b.h, r);
    setSource(cr, hex(0x5a5a5a, 0.5));
    cairo_set_line_width(cr, 3.6);
    cairo_stroke(cr);
    roundedRect(cr, b.x, b.y, b.w, b.h, r);
    setSource(cr, kWhite);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Brackets at the corners make the frame read as a target.
    const double l = std::min(10.0, std::min(b.w, b.h) * 0.3);
    const double corners[4][3] = {
        {b.x, b.y, 0}, {b.x + b.w, b.y, 1}, {b.x + b.w, b.y + b.h, 2}, {b.x, b.y + b.h, 3}};
    for (const auto& k : corners) {
        Saved s(cr);
        cairo_translate(cr, k[0], k[1]);
        cairo_rotate(cr, k[2] * kPi / 2);
        cairo_move_to(cr, -1, l);
        cairo_line_to(cr, -1, -1);
        cairo_line_to(cr, l, -1);
        setSource(cr, kWhite);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
    }
}

// Help pages: the topic as a heading, a row of the real pieces, and the text.
/// How far below the top of a help page its heading starts: the screen's own
/// title hangs over the page's top edge where the window is 480 points high.
constexpr double kHelpTop = 16;

void heading(const PaintJob& job, const std::string& topic) {
    ribbon(job.canvas, {job.w * 0.2, kHelpTop + 2, job.w * 0.6, 34}, palette::kOrange, topic, 17);
}

void label(cairo_t* cr, const std::string& text, double cx, double y) {
    TextStyle t = bubbleText(10.5);
    drawText(cr, text, cx, y, t);
}

void arrowRight(cairo_t* cr, double x, double y) {
    cairo_move_to(cr, x - 6, y);
    cairo_line_to(cr, x + 5, y);
    cairo_move_to(cr, x + 1, y - 4);
    cairo_line_to(cr, x + 5, y);
    cairo_line_to(cr, x + 1, y + 4);
    setSource(cr, hex(0xc86a1a));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

void tapHand(cairo_t* cr, double x, double y) {
    // A pointing finger tapping at (x, y).
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - 3, y + 2, x - 3, y + 9, x - 2, y + 12);
    cairo_line_to(cr, x - 8, y + 14);
    cairo_curve_to(cr, x - 9, y + 20, x - 4, y + 25, x + 4, y + 25);
    cairo_line_to(cr, x + 10, y + 25);
    cairo_curve_to(cr, x + 14, y + 22, x + 14, y + 15, x + 12, y + 12);
    cairo_line_to(cr, x + 3, y + 10);
    cairo_curve_to(cr, x + 4, y + 6, x + 4, y + 1, x, y);
    cairo_close_path(cr);
    fillAndOutline(cr, hex(0xffe0c8), hex(0x7a3c1c), 1.3);
    for (double r : {4.0, 7.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y - 1, r, kPi * 1.1, kPi * 1.9);
        setSource(cr, hex(0xffa020));
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
}

void illustration(const PaintJob& job, int page, double top) {
    Canvas& c = job.canvas;
    cairo_t* cr = job.cr;
    const double cx = job.w / 2, y = top + 30, s = 34;
    switch (page) {
        case 0: {
            for (int i = 0; i < 3; ++i) drawPieceArt(c, "sp0_0.png", cx - 92 + i * 30, y, s);
            tapHand(cr, cx - 58, y + 2);
            arrowRight(cr, cx - 22, y);
            drawPieceArt(c, "sp5_0.png", cx + 8, y, s);
            drawPieceArt(c, "sp5_0.png", cx + 38, y, s);
            drawPieceArt(c, "sp5_0.png", cx + 68, y, s);
            for (int i = 0; i < 3; ++i) {
                star(cr, cx + 98, y - 12 + i * 10, 3.5, 1.2, 4);
                setSource(cr, hex(0xffb020));
                cairo_fill(cr);
            }
            label(cr, said(job, "三个相连就消除", "Three clear"), cx - 62, y + 34);
            label(cr, said(job, "金币也一样", "Gold too"), cx + 38, y + 34);
            break;
        }
        case 1: {
            const char* names[] = {"sp1_6.png", "sp2_3.png", "sp3_0.png"};
            const char* words[] = {said(job, "炸弹", "Bomb"), said(job, "消融", "Melt"),
                                   said(job, "十字", "Cross")};
            for (int i = 0; i < 3; ++i) {
                const double x = cx + (i - 1) * 78;
                drawPieceArt(c, names[i], x, y, s + 6);
                if (i == 2) drawPieceArt(c, "efx_cross2.png", x, y, s + 6);
                label(cr, words[i], x, y + 29);
            }
            break;
        }
        case 2: {
            drawPieceArt(c, "zhen2.png", cx - 96, y, s);
            drawPieceArt(c, "sp2_0.png", cx - 96, y, s);
            drawPieceArt(c, "lock0.png", cx - 96, y, s);
            drawPieceArt(c, "lock1.png", cx - 96, y, s);
            label(cr, said(job, "两层锁", "Two locks"), cx - 96, y + 28);
            // The last, broken tile is the plain cell, as cream as the
            // parchment: each tile lies on a patch of the board's grass, as
            // the board's edge shows them in play.
            const auto tileOnGrass = [&](const char* tile, double x) {
                roundedRect(cr, x - s / 2 - 2.5, y - s / 2 - 2.5, s + 5, s + 5, 4);
                fillAndOutline(cr, hex(0x86c850), hex(0x8a5a2a, 0.8), 1.0);
                drawPieceArt(c, tile, x, y, s);
            };
            tileOnGrass("zhen2.png", cx - 26);
            arrowRight(cr, cx + 3, y);
            tileOnGrass("zhen1.png", cx + 32);
            arrowRight(cr, cx + 61, y);
            tileOnGrass("zhen0.png", cx + 90);
            label(cr, said(job, "阵地一层层破掉", "Tiles break layer by layer"), cx + 32, y + 28);
            break;
        }
        default: {
            Saved sv(cr);
            for (int i = 0; i < 2; ++i) {
                const double x = cx - 90 + i * 62;
                ellipse(cr, x, y, 19, 19);
                radial(cr, x, y - 8, 0, x, y, 19, {{0, hex(0xd8f2ff)}, {1, hex(0x5aa8e8)}});
                cairo_fill_preserve(cr);
                strokeKeep(cr, hex(0x8a5a2a), 1.4);
                cairo_new_path(cr);
                {
                    Saved clip(cr);
                    ellipse(cr, x, y, 18, 18);
                    cairo_clip(cr);
                    drawAdvisorHead(c, i == 0 ? Advisor::Langya : Advisor::Xueqing, x, y + 5, 42);
                }
                if (i == 0)
                    lightningIcon(cr, x + 17, y + 12, 8, hex(0xffe040), hex(0x5a3000));
                else
                    hourglassIcon(cr, x + 17, y + 12, 8, hex(0xe8fcff), hex(0x3a2410));
            }
            // A phone being shaken.
            const double px = cx + 72;
            roundedRect(cr, px - 11, y - 19, 22, 38, 4);
            fillAndOutline(cr, hex(0x3a4a5a), hex(0x101820), 1.3);
            roundedRect(cr, px - 8, y - 14, 16, 26, 1.5);
            setSource(cr, hex(0x9ad8ff));
            cairo_fill(cr);
            for (double side : {-1.0, 1.0})
                for (double r : {16.0, 21.0}) {
                    cairo_new_path(cr);
                    cairo_arc(cr, px, y, r, side < 0 ? kPi * 0.8 : -kPi * 0.2,
                              side < 0 ? kPi * 1.2 : kPi * 0.2);
                    setSource(cr, hex(0xffa020));
                    cairo_set_line_width(cr, 1.6);
                    cairo_stroke(cr);
                }
            label(cr, said(job, "顾问技能", "Advisor skills"), cx - 59, y + 28);
            label(cr, said(job, "摇一摇重排", "Shake: shuffle"), px, y + 28);
            break;
        }
    }
}

void paintHelpPage(const PaintJob& job) {
    const int page = job.row.name[4] - '0';
    const std::string& text = job.row.caption;
    // The topic is the caption's words before its colon.
    const std::string colon = said(job, "：", ": ");
    const auto cut = text.find(colon);
    const std::string topic = cut == std::string::npos ? said(job, "帮助", "Help") : text.substr(0, cut);
    const std::string body = cut == std::string::npos ? text : text.substr(cut + colon.size());
    heading(job, topic);
    illustration(job, page, kHelpTop + 40);
    cairo_t* cr = job.cr;
    const double rule = kHelpTop + 118;
    cairo_move_to(cr, 24, rule);
    cairo_line_to(cr, job.w - 24, rule);
    setSource(cr, hex(0xc8a060, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The page card's parchment darkens towards its wood 10 points in from the
    // page's sides: the words keep inside its light field.
    constexpr double kTextMargin = 21;
    drawParagraph(cr, body, kTextMargin, rule + 8, job.w - 2 * kTextMargin, job.h - rule - 18, bubbleText(15),
                  Align::Left, 1.5, true);
}

}  // namespace

void registerTutorialPainters(PainterRegistry& registry) {
    registry.add(R"(teach1[0-2]\.png|teach2[0125]\.png|skill_ts\.png|btn_main_start2\.png)", paintBubble);
    registry.add(R"(teach13\.png)", paintClosingCard);
    registry.add(R"(teach_k[1-5]0\.png)", paintCellFrame);
    registry.add(R"(help[0-3]\.png)", paintHelpPage);
}

}  // namespace artgen

// Everything the player presses: caption buttons, round icon buttons, the
// switches of the settings, page arrows and the skill buttons of the play
// screen. A pressed picture is the same button sunk by its lip and darker.

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "core/shapes.h"
#include "painters/characters.h"
#include "painters/families.h"
#include "painters/kit.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// The size test comes first because the subtraction is unsigned and would wrap for a name shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The pressed picture of each pair. Two title buttons are named the other
// way round: their "_sel" picture is the normal one.
bool isPressed(const std::string& name) {
    // The exceptions must be tested before the suffix rule: "btn_cj_sel.png" would otherwise count
    // as pressed, and "btn_cj.png" and "huoqu_d.png", which lack the suffix, as normal.
    if (name == "btn_cj_sel.png" || name == "btn_tui_sel.png") return false;
    if (name == "btn_cj.png" || name == "btn_tui.png" || name == "huoqu_d.png") return true;
    return endsWith(name, "_sel.png");
}

// Strips the pressed suffix so that both pictures of a pair find one style.
std::string baseName(const std::string& name) {
    // The longer tail is tried first, since ".png" also ends "btn_cj_sel.png" and would leave
    // "btn_cj_sel", which no style table holds. The break keeps it to one cut.
    std::string n = name;
    for (const std::string tail : {"_sel.png", ".png"})
        if (endsWith(n, tail)) {
            n.erase(n.size() - tail.size());
            break;
        }
    // This pair is told apart by its last letter instead of "_sel", so both names are folded into
    // the one table key here.
    if (n == "huoqu_n" || n == "huoqu_d") return "huoqu";
    return n;
}

enum class Glyph { None, Back, Download, Lock, Play };

// The look shared by both pictures of a pair. The glyph has a default so that a table entry may
// give the colour alone.
struct CaptionButton {
    Rgba colour;
    Glyph glyph = Glyph::None;
};

// Styles by baseName. The keys are also pasted unescaped into the pattern that registers
// paintCaptionButton, so a new entry is registered by itself, but a key must hold no regex
// metacharacters. The table is built once, on the first call, and that initialisation is
// thread-safe.
const std::map<std::string, CaptionButton>& captionButtons() {
    using namespace palette;
    static const std::map<std::string, CaptionButton> table = {
        {"ui_jxyx", {kGreen, Glyph::Play}},
        {"ui_cwbg", {kOrange}},
        {"ui_gkxz", {kBlue}},
        {"ui_hzjm", {kPurple}},
        {"btn_start", {kOrange, Glyph::Play}},
        {"btn_cj", {kBlue}},
        {"btn_tui", {kPurple}},
        {"qp_b1", {kGreen}},
        {"qp_b0", {kRed}},
        {"btn_main_start0", {kOrange, Glyph::Play}},
        {"btn_main_start1", {kGrey, Glyph::Lock}},
        {"ts_true", {kGreen}},
        {"ts_cancel", {kRed}},
        {"ts_ksyx", {kOrange, Glyph::Play}},
        {"ts_lvup", {kOrange}},
        {"ts_shop", {kBlue}},
        {"change_name", {kBlue}},
        {"shop_cz", {kOrange}},
        {"shop_dh", {kGreen}},
        {"huoqu", {kGreen}},
        {"btn_back", {hex(0xd0813a), Glyph::Back}},
        {"btn_gwsj", {kPurple}},
        {"story_ok", {kGreen, Glyph::Play}},
        {"tj_dl", {kGreen, Glyph::Download}},
    };
    return table;
}

// Draws a sign of scale `s` about (cx, cy). Each case but None leaves a closed path behind, and
// the shared lines after the switch fill it white and outline it in a dark shade of the button's
// colour.
void glyph(cairo_t* cr, Glyph g, double cx, double cy, double s, Rgba base) {
    const Rgba outline = darker(base, 0.62);
    switch (g) {
        case Glyph::None:
            return;
        case Glyph::Back:
            // The outline starts at the shaft's upper right corner, runs round the arrow's point
            // at cx - 0.65 s and comes back along the lower side.
            cairo_move_to(cr, cx + s * 0.5, cy - s * 0.28);
            cairo_line_to(cr, cx - s * 0.05, cy - s * 0.28);
            cairo_line_to(cr, cx - s * 0.05, cy - s * 0.6);
            cairo_line_to(cr, cx - s * 0.65, cy);
            cairo_line_to(cr, cx - s * 0.05, cy + s * 0.6);
            cairo_line_to(cr, cx - s * 0.05, cy + s * 0.28);
            cairo_line_to(cr, cx + s * 0.5, cy + s * 0.28);
            cairo_close_path(cr);
            break;
        case Glyph::Download:
            cairo_move_to(cr, cx - s * 0.22, cy - s * 0.65);
            cairo_line_to(cr, cx + s * 0.22, cy - s * 0.65);
            cairo_line_to(cr, cx + s * 0.22, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.55, cy - s * 0.05);
            cairo_line_to(cr, cx, cy + s * 0.55);
            cairo_line_to(cr, cx - s * 0.55, cy - s * 0.05);
            cairo_line_to(cr, cx - s * 0.22, cy - s * 0.05);
            cairo_close_path(cr);
            break;
        case Glyph::Play:
            cairo_move_to(cr, cx - s * 0.38, cy - s * 0.55);
            cairo_line_to(cr, cx + s * 0.55, cy);
            cairo_line_to(cr, cx - s * 0.38, cy + s * 0.55);
            cairo_close_path(cr);
            break;
        case Glyph::Lock: {
            // An arc is joined by a line to any current point, so the path is emptied first. With
            // y pointing down, the angles from pi to 2 pi give the upper half of the circle.
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - s * 0.15, s * 0.3, kPi, 2 * kPi);
            setSource(cr, outline);
            cairo_set_line_width(cr, s * 0.26);
            // The shackle is stroked twice along one path, dark at 0.26 s and then light at 0.12
            // s, which leaves a dark rim of 0.07 s on either side.
            cairo_stroke_preserve(cr);
            setSource(cr, hex(0xe8eef2));
            cairo_set_line_width(cr, s * 0.12);
            cairo_stroke(cr);
            // The body starts at the height where the shackle's ends stop. Its path is left for
            // the shared fill and outline below.
            roundedRect(cr, cx - s * 0.48, cy - s * 0.15, s * 0.96, s * 0.72, s * 0.14);
            break;
        }
    }
    setSource(cr, kWhite);
    cairo_fill_preserve(cr);
    // The floor of 0.8 keeps the outline visible on small buttons; it takes over when `s` is below
    // about 6.7.
    strokeKeep(cr, outline, std::max(0.8, s * 0.12));
    cairo_new_path(cr);
}

// Serves both pictures of a pair: baseName picks the shared style and isPressed the state. The
// lookup uses at(), which throws for a name without a table entry, so the registered patterns must
// match only names that baseName maps to a key.
void paintCaptionButton(const PaintJob& job) {
    const auto& style = captionButtons().at(baseName(job.row.name));
    const bool pressed = isPressed(job.row.name);
    Box face = glossyBody(job.canvas, wholeCanvas(job.canvas), style.colour, job.h, pressed);
    if (style.glyph != Glyph::None) {
        // The glyph leads the caption on the left.
        const double s = face.h * 0.34;
        glyph(job.cr, style.glyph, face.x + face.h * 0.55, face.cy(), s, style.colour);
        // The left edge moves right and the width shrinks by the same amount, so the right edge
        // stays put. For a face 40 high both change by 22.
        face.x += face.h * 0.55;
        face.w -= face.h * 0.55;
    }
    buttonCaption(job.cr, job.row.caption, face, style.colour, face.h * 0.56);
}

// Icons drawn in white on round badges; `r` is the icon's radius.
void whiteFill(cairo_t* cr, Rgba outline, double width) {
    // Fills and outlines whatever path is current, then drops it. Callers therefore build one
    // shape right before each call, and nothing of it leaks into the next.
    setSource(cr, kWhite);
    cairo_fill_preserve(cr);
    strokeKeep(cr, outline, width);
    cairo_new_path(cr);
}

// Builds the wheel as one closed outline with eight teeth 45 degrees apart, then adds the hub as a
// second subpath that becomes a hole.
void iconGear(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * kPi / teeth;
        const double half = kPi / teeth * 0.45;
        // For a tooth at angle a, the valley runs at 0.74 r from a - 22.5 to a - 10.1 degrees, and
        // the tip spans a ± 7.1 degrees at r. The falling side is the line cairo_arc itself adds
        // from the last tip point to the next valley.
        cairo_arc(cr, cx, cy, r * 0.74, a - kPi / teeth, a - half);
        cairo_line_to(cr, cx + r * std::cos(a - half * 0.7), cy + r * std::sin(a - half * 0.7));
        cairo_line_to(cr, cx + r * std::cos(a + half * 0.7), cy + r * std::sin(a + half * 0.7));
    }
    cairo_close_path(cr);
    // Without a new subpath the hub circle would be tied to the rim by a stray line.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * kPi, 0);
    cairo_close_path(cr);
    // Even-odd makes the hub a hole whichever way the circles run. The rule belongs to the shared
    // context, so it is set back to cairo's default after painting.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    whiteFill(cr, outline, r * 0.12);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The sign is a character, not a path of its own: drawText centres its ink on (cx, cy), and the
// fill runs from the style's default white at the top to cream.
void iconQuestion(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    TextStyle s;
    s.size = r * 2.2;
    s.outline = outline;
    s.outlineWidth = r * 0.12;
    s.bottom = hex(0xfff2c8);
    drawText(cr, "?", cx, cy, s);
}

// Works from back to front: the handle, then the body, then the star. The handle's arc is centred
// on the body's top edge, so its ends meet the body there.
void iconBag(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - r * 0.3, r * 0.38, kPi, 2 * kPi);
    setSource(cr, outline);
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke_preserve(cr);
    setSource(cr, kWhite);
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.92, cy + r * 0.88);
    cairo_line_to(cr, cx - r * 0.92, cy + r * 0.88);
    cairo_close_path(cr);
    whiteFill(cr, outline, r * 0.12);
    star(cr, cx, cy + r * 0.3, r * 0.34, r * 0.15, 5);
    setSource(cr, hex(0xffb020));
    cairo_fill(cr);
}

void iconShare(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    // The middle entry is the left node, so one line through the three points in order makes both
    // links.
    const double pts[3][2] = {
        {cx + r * 0.55, cy - r * 0.55}, {cx - r * 0.55, cy}, {cx + r * 0.55, cy + r * 0.55}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    setSource(cr, outline);
    cairo_set_line_width(cr, r * 0.34);
    cairo_stroke_preserve(cr);
    setSource(cr, kWhite);
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke(cr);
    // The nodes come after the links, so that their discs cover the line ends and the bend.
    for (const auto& p : pts) {
        ellipse(cr, p[0], p[1], r * 0.3, r * 0.3);
        whiteFill(cr, outline, r * 0.12);
    }
}

void iconRestart(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    cairo_new_path(cr);
    // The ring runs from -63 to 243 degrees, a sweep of 306, which leaves a gap of 54 degrees
    // centred on the top.
    cairo_arc(cr, cx, cy, r * 0.62, -kPi * 0.35, kPi * 1.35);
    setSource(cr, outline);
    cairo_set_line_width(cr, r * 0.42);
    cairo_stroke_preserve(cr);
    setSource(cr, kWhite);
    cairo_set_line_width(cr, r * 0.24);
    cairo_stroke(cr);
    const double a = -kPi * 0.35;
    // This is the ring's starting point at -63 degrees, upper right. The triangle is laid around
    // it and drawn last, so it covers the blunt end of the stroke.
    const double tx = cx + r * 0.62 * std::cos(a), ty = cy + r * 0.62 * std::sin(a);
    cairo_move_to(cr, tx - r * 0.42, ty - r * 0.12);
    cairo_line_to(cr, tx + r * 0.42, ty - r * 0.35);
    cairo_line_to(cr, tx + r * 0.2, ty + r * 0.45);
    cairo_close_path(cr);
    whiteFill(cr, outline, r * 0.1);
}

void iconGrid(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    // Cells repeat every 0.68 r, so the outer edges of the three by three block lie 0.94 r from
    // the centre and the grid fills the icon's radius.
    const double cell = r * 0.52, gap = r * 0.16;
    for (int row = -1; row <= 1; ++row)
        for (int col = -1; col <= 1; ++col) {
            roundedRect(cr, cx + col * (cell + gap) - cell / 2, cy + row * (cell + gap) - cell / 2, cell,
                        cell, cell * 0.25);
            whiteFill(cr, outline, r * 0.09);
        }
}

void iconNext(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    // The triangles span -0.72 r to 0 and -0.08 r to 0.64 r. The right one is drawn second, so its
    // edge overlaps the tip of the left one.
    for (double dx : {-0.42, 0.22}) {
        cairo_move_to(cr, cx + (dx - 0.3) * r, cy - r * 0.62);
        cairo_line_to(cr, cx + (dx + 0.42) * r, cy);
        cairo_line_to(cr, cx + (dx - 0.3) * r, cy + r * 0.62);
        cairo_close_path(cr);
        whiteFill(cr, outline, r * 0.12);
    }
}

void iconPause(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    for (double dx : {-0.36, 0.36}) {
        // Each bar is 0.4 r wide and centred 0.36 r from the middle, which leaves a gap of 0.32 r
        // between them.
        roundedRect(cr, cx + dx * r - r * 0.2, cy - r * 0.62, r * 0.4, r * 1.24, r * 0.1);
        whiteFill(cr, outline, r * 0.12);
    }
}

// Both bars are outlined before either is filled. Finishing one bar at a time would draw the
// second outline across the white of the first.
void iconCross(cairo_t* cr, double cx, double cy, double r, Rgba outline) {
    for (double a : {kPi / 4, -kPi / 4}) {
        Saved s(cr);
        // Moving the origin to the centre before turning makes the bar, which is laid out around
        // (0, 0), rotate about the middle of the icon.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        roundedRect(cr, -r * 0.8, -r * 0.2, r * 1.6, r * 0.4, r * 0.18);
        setSource(cr, outline);
        cairo_set_line_width(cr, r * 0.2);
        cairo_stroke(cr);
    }
    for (double a : {kPi / 4, -kPi / 4}) {
        Saved s(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        roundedRect(cr, -r * 0.8, -r * 0.2, r * 1.6, r * 0.4, r * 0.18);
        setSource(cr, kWhite);
        cairo_fill(cr);
    }
}

void iconPlusMinus(cairo_t* cr, double cx, double cy, double r, Rgba outline, bool plus) {
    // The path is needed twice, because cairo_stroke consumes it. The white fill comes second and
    // hides the inner half of the stroke and, for a plus, the lines where the bars cross; 0.12 r
    // of outline stays visible.
    auto bars = [&](cairo_t* c) {
        roundedRect(c, cx - r * 0.75, cy - r * 0.2, r * 1.5, r * 0.4, r * 0.15);
        if (plus) roundedRect(c, cx - r * 0.2, cy - r * 0.75, r * 0.4, r * 1.5, r * 0.15);
    };
    bars(cr);
    setSource(cr, outline);
    cairo_set_line_width(cr, r * 0.24);
    cairo_stroke(cr);
    bars(cr);
    setSource(cr, kWhite);
    cairo_fill(cr);
}

enum class Icon { Gear, Question, Bag, Share, Restart, Grid, Next, Advisor, Pause, Cross, Plus, Minus };

// `captioned` decides whether the lowest part of the picture is kept free for a caption, which
// also makes the disc smaller.
struct RoundButton {
    Rgba colour;
    Icon icon;
    bool captioned;
};

// Styles by baseName, used like captionButtons(): the keys are also the names registered for
// paintRoundButton, so they too must be plain text within a regex.
const std::map<std::string, RoundButton>& roundButtons() {
    using namespace palette;
    static const std::map<std::string, RoundButton> table = {
        {"btn_set", {kTeal, Icon::Gear, true}},
        {"btn_help", {kBlue, Icon::Question, true}},
        {"btn_sc", {kOrange, Icon::Bag, true}},
        {"btn_share", {kGreen, Icon::Share, true}},
        {"result_restart", {kOrange, Icon::Restart, true}},
        {"result_lb", {kBlue, Icon::Grid, true}},
        {"result_next", {kGreen, Icon::Next, true}},
        {"result_skill", {kPurple, Icon::Advisor, true}},
        {"ui_zt", {kOrange, Icon::Pause, false}},
        {"ts_close", {kRed, Icon::Cross, false}},
        {"ts_num_down", {kBlue, Icon::Minus, false}},
        {"ts_num_up", {kBlue, Icon::Plus, false}},
        {"btn_add", {kGreen, Icon::Plus, false}},
    };
    return table;
}

// Lays out a disc with an optional caption strip beneath it, then picks the icon. As with the
// caption buttons, a name missing from the table makes at() throw.
void paintRoundButton(const PaintJob& job) {
    const RoundButton& style = roundButtons().at(baseName(job.row.name));
    const bool pressed = isPressed(job.row.name);
    cairo_t* cr = job.cr;
    const double captionH = style.captioned ? job.h * 0.24 : 0;
    // The disc takes the smaller of the width and the height above the caption, less a margin of
    // at least one point. A captioned 60 x 72 picture keeps 17.3 for the caption, so r = 54.7 / 2
    // - 2.2 = 25.2.
    const double r = std::min(job.w, job.h - captionH) / 2 - std::max(1.0, job.h * 0.03);
    const double cx = job.w / 2, cy = (job.h - captionH) / 2 - (style.captioned ? 0 : 0.5);
    Box face = glossyDisc(job.canvas, cx, cy, r, style.colour, pressed);
    const Rgba outline = darker(style.colour, 0.62);
    const double ir = r * 0.56;
    // Icons are centred on the box glossyDisc returns, not on cx and cy, so they go with the face
    // it actually drew for this state.
    const double fx = face.cx(), fy = face.cy();
    switch (style.icon) {
        case Icon::Gear:
            iconGear(cr, fx, fy, ir, outline);
            break;
        case Icon::Question:
            iconQuestion(cr, fx, fy, ir, outline);
            break;
        case Icon::Bag:
            iconBag(cr, fx, fy, ir, outline);
            break;
        case Icon::Share:
            iconShare(cr, fx, fy, ir, outline);
            break;
        case Icon::Restart:
            iconRestart(cr, fx, fy, ir, outline);
            break;
        case Icon::Grid:
            iconGrid(cr, fx, fy, ir, outline);
            break;
        case Icon::Next:
            iconNext(cr, fx, fy, ir, outline);
            break;
        // The portrait fills the disc instead of keeping to the icon radius, so it is clipped to a
        // circle of 0.86 r. The braces end the clip before the caption is drawn.
        case Icon::Advisor: {
            Saved s(cr);
            ellipse(cr, fx, fy, r * 0.86, r * 0.86);
            cairo_clip(cr);
            drawAdvisorHead(job.canvas, Advisor::Langya, fx, fy + r * 0.12, r * 1.8);
            break;
        }
        case Icon::Pause:
            iconPause(cr, fx, fy, ir, outline);
            break;
        case Icon::Cross:
            iconCross(cr, fx, fy, ir, outline);
            break;
        case Icon::Plus:
            iconPlusMinus(cr, fx, fy, ir, outline, true);
            break;
        case Icon::Minus:
            iconPlusMinus(cr, fx, fy, ir, outline, false);
            break;
    }
    if (style.captioned) {
        TextStyle text = captionStyle(captionH * 0.9, style.colour);
        // The caption box reaches 1.5 points above its strip and ends at the canvas's lower edge.
        // Words too long for the width are shrunk by drawFitted.
        drawFitted(cr, job.row.caption, 0, job.h - captionH - 1.5, job.w, captionH + 1.5, text);
    }
}

// Gift box: a ribboned present with its caption.
void paintGiftButton(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool pressed = isPressed(job.row.name);
    // Only `box` takes the sink, and the lid, ribbon, bow and star are placed from it, so the
    // whole present moves together while the caption stays where it is.
    const double sink = pressed ? 1.5 : 0;
    const double captionH = job.h * 0.24;
    const Box box{job.w * 0.16, job.h * 0.28 + sink, job.w * 0.68, job.h * 0.46};
    const Rgba red = pressed ? darker(palette::kRed, 0.15) : palette::kRed;
    job.canvas.blurred(
        [&](cairo_t* c) {
            roundedRect(c, box.x, box.y, box.w, box.h, 3);
            cairo_fill(c);
        },
        0, pressed ? 0.5 : 1.5, 1.5, withAlpha(kBlack, 0.4));
    roundedRect(cr, box.x, box.y, box.w, box.h, 3);
    linear(cr, 0, box.y, 0, box.y + box.h, {{0, lighter(red, 0.3)}, {1, darker(red, 0.2)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(red, 0.6), 1.0);
    cairo_new_path(cr);
    // The lid sticks out 2 points on either side. It starts 7 above the box and is 9 high, so it
    // covers the box's top edge by 2 points.
    const Box lid{box.x - 2, box.y - 7, box.w + 4, 9};
    roundedRect(cr, lid.x, lid.y, lid.w, lid.h, 2.5);
    linear(cr, 0, lid.y, 0, lid.y + lid.h, {{0, lighter(red, 0.45)}, {1, red}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(red, 0.6), 1.0);
    cairo_new_path(cr);
    const Rgba gold = palette::kGold;
    // The ribbon runs from the top of the lid to the bottom of the box, so it has to follow both
    // of them.
    cairo_rectangle(cr, box.cx() - 3.5, lid.y, 7, box.y + box.h - lid.y);
    linear(cr, box.cx() - 3.5, 0, box.cx() + 3.5, 0, {{0, lighter(gold, 0.4)}, {1, darker(gold, 0.2)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x8a5a00), 0.8);
    cairo_new_path(cr);
    // Each loop is a single curve that leaves the knot and returns to it; `side` mirrors the
    // control points to the left and right.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, box.cx(), lid.y);
        cairo_curve_to(cr, box.cx() + side * 14, lid.y - 13, box.cx() + side * 17, lid.y - 2, box.cx(),
                       lid.y);
        fillAndOutline(cr, gold, hex(0x8a5a00), 1.0);
    }
    // The knot is painted after the loops to hide the point where they meet.
    ellipse(cr, box.cx(), lid.y, 3, 2.5);
    fillAndOutline(cr, lighter(gold, 0.3), hex(0x8a5a00), 0.8);
    star(cr, box.x + box.w * 0.22, box.y + box.h * 0.55, 3, 1.2, 4);
    setSource(cr, withAlpha(kWhite, 0.8));
    cairo_fill(cr);
    drawFitted(cr, job.row.caption, 0, job.h - captionH - 1, job.w, captionH,
               captionStyle(captionH * 0.9, red));
}

// A chunky 3D arrow for paging.
void paintPageArrow(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool pressed = isPressed(job.row.name);
    // rfind with position 0 can match only at the start, so this is a prefix test that accepts the
    // "_sel" picture as well. The other arrow is the mirrored one.
    const bool right = job.row.name.rfind("help_btn1", 0) == 0;
    const Rgba base = pressed ? darker(palette::kOrange, 0.15) : palette::kOrange;
    const double sink = pressed ? 1.5 : 0;
    // Builds the triangle pointing right and mirrors it for the left arrow: on a canvas 40 wide, x
    // = 6 lands on 34. Restoring the state does not touch the path, so callers stroke and fill it
    // in unmirrored coordinates.
    auto arrow = [&](cairo_t* c, double dy) {
        Saved s(c);
        if (!right) {
            cairo_translate(c, job.w, 0);
            cairo_scale(c, -1, 1);
        }
        cairo_move_to(c, 6, 6 + dy);
        cairo_line_to(c, job.w - 5, job.h / 2 - 1 + dy);
        cairo_line_to(c, 6, job.h - 9 + dy);
        cairo_close_path(c);
    };
    job.canvas.blurred(
        [&](cairo_t* c) {
            arrow(c, 2.5);
            cairo_set_line_width(c, 6);
            cairo_stroke_preserve(c);
            cairo_fill(c);
        },
        0, 0, 1.2, withAlpha(kBlack, 0.35));
    // The lip is a darker copy 2.5 points lower. A pressed arrow has none, and its face moves down
    // 1.5 points instead.
    if (!pressed) {
        arrow(cr, 2.5);
        setSource(cr, darker(base, 0.62));
        cairo_set_line_width(cr, 7.5);
        cairo_stroke(cr);
        arrow(cr, 2.5);
        setSource(cr, darker(base, 0.42));
        cairo_set_line_width(cr, 5.5);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // The face is stroked at 7.5 in the dark shade and then at 5.5 in its own colours, which
    // leaves a rim one point wide. The strokes also thicken the triangle itself.
    arrow(cr, sink);
    setSource(cr, darker(base, 0.62));
    cairo_set_line_width(cr, 7.5);
    cairo_stroke(cr);
    arrow(cr, sink);
    linear(cr, 0, 4, 0, job.h - 6, {{0, lighter(base, 0.4)}, {0.5, base}, {1, darker(base, 0.15)}});
    // Stroke and fill share the gradient set above, so the widened border shows no seam against
    // the inside.
    cairo_set_line_width(cr, 5.5);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // Gloss on the upper edge.
    {
        Saved s(cr);
        // The arrow becomes the clip, so the plain rectangle over the upper half lights only the
        // triangle. The rectangle's lower edge moves with the sink.
        arrow(cr, sink);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, job.w, job.h / 2 - 1 + sink);
        setSource(cr, withAlpha(kWhite, pressed ? 0.2 : 0.35));
        cairo_fill(cr);
    }
}

// On/off switch: a pill track with a knob and its word.
void paintSwitch(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const bool on = job.row.name.rfind("set_on", 0) == 0;
    const bool pressed = isPressed(job.row.name);
    const Rgba base = on ? palette::kGreen : hex(0x9aa4ae);
    Box track =
        glossyBody(job.canvas, wholeCanvas(job.canvas), pressed ? darker(base, 0.1) : base, job.h, pressed);
    const double kr = track.h / 2 - 1.5;
    // The knob keeps 2 points from its end of the track. On a 60 x 24 track kr is 10.5, so its
    // centre lies 47.5 from the left when on and 12.5 when off.
    const double kx = on ? track.x + track.w - kr - 2 : track.x + kr + 2;
    const double ky = track.cy();
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, kx, ky + 1, kr, kr);
            cairo_fill(c);
        },
        0, 0, 1.0, withAlpha(kBlack, 0.4));
    // The knob's highlight starts up and left of its centre, which makes the flat disc look domed.
    ellipse(cr, kx, ky, kr, kr);
    radial(cr, kx - kr * 0.3, ky - kr * 0.4, 0, kx, ky, kr,
           {{0, kWhite}, {0.7, hex(0xeef0f2)}, {1, hex(0xb8c0c8)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a646e), 1.0);
    cairo_new_path(cr);
    // The word gets the part the knob leaves free. On the same 60 x 24 track it spans 2 to 35 when
    // on, with the knob from 37, and 25 to 58 when off, with the knob up to 23.
    const Box word = on ? Box{track.x + 2, track.y, track.w - 2 * kr - 6, track.h}
                        : Box{track.x + 2 * kr + 4, track.y, track.w - 2 * kr - 6, track.h};
    buttonCaption(cr, job.row.caption, word.inset(-word.h * 0.2, 0), base, track.h * 0.62);
}

// The language button: a blue pill like the switches, the language's own name on it.
void paintLanguageButton(const PaintJob& job) {
    const bool pressed = isPressed(job.row.name);
    const Rgba base = palette::kBlue;
    const Box track =
        glossyBody(job.canvas, wholeCanvas(job.canvas), pressed ? darker(base, 0.1) : base, job.h, pressed);
    // The inset keeps the name away from the pill's rounded ends.
    buttonCaption(job.cr, job.row.caption, track.inset(track.h * 0.3, 0), base, track.h * 0.62);
}

// Skill buttons of the play screen: a gold-ringed orb with the skill's sign.
void paintSkillButton(const PaintJob& job) {
    cairo_t* cr = job.cr;
    const std::string& n = job.row.name;
    // The state is read from the name alone: "skill_null.png" is neither ready nor lightning, and
    // a skill name without "_ok" gives the dimmed picture.
    const bool empty = n == "skill_null.png";
    const bool ready = n.find("_ok") != std::string::npos;
    const bool lightning = n.rfind("skill0", 0) == 0;
    // The radius comes from the width alone, so the picture must be at least as high as it is wide
    // to hold the whole ring.
    const double cx = job.w / 2, cy = job.h / 2, r = job.w / 2 - 1.5;
    Rgba core = empty ? hex(0x5a5f66) : lightning ? hex(0x6a4ae8) : hex(0x18a8a0);
    if (!empty && !ready) core = darker(greyed(core), 0.25);
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy + 1, r, r);
            cairo_fill(c);
        },
        0, 0, 1.2, withAlpha(kBlack, 0.45));
    // A ready skill gets a second blur, coloured and without offset, which shows round the ring as
    // a glow. It has to come before the ring.
    if (ready) {
        job.canvas.blurred(
            [&](cairo_t* c) {
                ellipse(c, cx, cy, r, r);
                cairo_fill(c);
            },
            0, 0, 1.6, withAlpha(lightning ? hex(0xd0a0ff) : hex(0x80fff0), 0.9));
    }
    const Rgba ringHi = ready ? hex(0xfff2a0) : hex(0xc8c8c8);
    const Rgba ringLo = ready ? hex(0xc08000) : hex(0x6a6a6a);
    // The ring is a full disc; the inner disc of 0.8 r painted over it leaves only the rim
    // showing.
    ellipse(cr, cx, cy, r, r);
    linear(cr, cx - r, cy - r, cx + r, cy + r, {{0, ringHi}, {0.5, mix(ringHi, ringLo, 0.4)}, {1, ringLo}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, ready ? hex(0x5a3a00) : hex(0x2a2a2a), 1.1);
    cairo_new_path(cr);
    const double ir = r * 0.8;
    ellipse(cr, cx, cy, ir, ir);
    radial(cr, cx - ir * 0.3, cy - ir * 0.4, 0, cx, cy, ir,
           {{0, lighter(core, 0.45)}, {0.6, core}, {1, darker(core, 0.35)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, darker(core, 0.6), 0.9);
    cairo_new_path(cr);
    // The empty slot is tested first, because it is not lightning either and would otherwise get
    // the hourglass.
    if (empty) {
        TextStyle q;
        q.size = ir * 1.5;
        q.top = hex(0xb8bec6);
        q.bottom = hex(0x8a9098);
        q.outline = hex(0x2a2e34);
        q.outlineWidth = 1.0;
        drawText(cr, "?", cx, cy + 0.5, q);
    } else if (lightning) {
        lightningIcon(cr, cx, cy, ir * 0.72, ready ? hex(0xffe040) : hex(0xb0b0b0),
                      ready ? hex(0x6a3a00) : hex(0x3a3a3a));
    } else {
        hourglassIcon(cr, cx, cy, ir * 0.8, ready ? hex(0xe0fbff) : hex(0xc0c0c0),
                      ready ? hex(0x3a2410) : hex(0x3a3a3a));
    }
    // The gloss lies over the sign, so it comes last. Its gradient reaches zero at 0.1 ir above
    // the centre, just about where the ellipse ends, so no lower edge shows.
    ellipse(cr, cx, cy - ir * 0.45, ir * 0.62, ir * 0.34);
    linear(cr, 0, cy - ir, 0, cy - ir * 0.1, {{0, withAlpha(kWhite, 0.55)}, {1, withAlpha(kWhite, 0)}});
    cairo_fill(cr);
}

// The hub's advisors button: a round portrait over a name plate.
void paintMentorButton(const PaintJob& job) {
    cairo_t* cr = job.cr;
    // Sizes follow the height: at 60 high, r is 21.6 and cy 23.6, so the gold frame runs from 0.5
    // to 46.7. The plate starts at 39.6 and overlaps the portrait's foot.
    const double cx = job.w / 2, r = job.h * 0.36, cy = r + 2;
    job.canvas.blurred(
        [&](cairo_t* c) {
            ellipse(c, cx, cy + 1, r + 1.5, r + 1.5);
            cairo_fill(c);
        },
        0, 0, 1.5, withAlpha(kBlack, 0.45));
    ellipse(cr, cx, cy, r + 1.5, r + 1.5);
    linear(cr, cx - r, cy - r, cx + r, cy + r,
           {{0, hex(0xfff2a0)}, {0.5, hex(0xf0b020)}, {1, hex(0xa06800)}});
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x5a3a00), 1.1);
    cairo_new_path(cr);
    {
        // The inner circle of r - 1 leaves 2.5 points of the gold disc visible as a frame. One
        // path serves as the sky behind the head and as the clip that trims it, and the block ends
        // that clip before the plate.
        Saved s(cr);
        ellipse(cr, cx, cy, r - 1, r - 1);
        radial(cr, cx, cy - r * 0.3, 0, cx, cy, r, {{0, hex(0xbfe8ff)}, {1, hex(0x5aa0e0)}});
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        drawAdvisorHead(job.canvas, Advisor::Xueqing, cx, cy + r * 0.15, r * 2.0);
    }
    const Box plate{job.w * 0.16, job.h * 0.66, job.w * 0.68, job.h * 0.31};
    // The plate is drawn as never pressed, as only one picture of this button is registered.
    glossyBody(job.canvas, plate, palette::kRed, plate.h, false);
    drawFitted(cr, job.row.caption, plate.x + 4, plate.y, plate.w - 8, plate.h * 0.9,
               captionStyle(plate.h * 0.62, palette::kRed));
}

}  // namespace

// Ties picture names to the painters above. The painters read style and state back out of the
// name, so a pattern widened here needs matching handling in baseName, isPressed or the painter's
// own tests.
void registerButtonPainters(PainterRegistry& registry) {
    auto alternatives = [](const auto& table) {
        std::string names;
        for (const auto& entry : table) names += (names.empty() ? "" : "|") + entry.first;
        // The raw string begins with the parenthesis that closes the group of names, giving a
        // pattern such as "(btn_add|btn_help|...)(_sel)?\.png".
        return "(" + names + R"()(_sel)?\.png)";
    };
    registry.add(alternatives(captionButtons()), paintCaptionButton);
    // The pattern built from the table covers only "huoqu" with or without "_sel", so the "_n" and
    // "_d" pictures need an entry of their own.
    registry.add(R"(huoqu_[nd]\.png)", paintCaptionButton);
    registry.add(alternatives(roundButtons()), paintRoundButton);
    registry.add(R"(btn_lb(_sel)?\.png)", paintGiftButton);
    registry.add(R"(help_btn[01](_sel)?\.png)", paintPageArrow);
    registry.add(R"(set_(on|off)(_sel)?\.png)", paintSwitch);
    registry.add(R"(set_lang(_sel)?\.png)", paintLanguageButton);
    registry.add(R"(skill_null\.png|skill[01]_(no|ok)\.png)", paintSkillButton);
    registry.add(R"(btn_mentor\.png)", paintMentorButton);
}

}  // namespace artgen

/*
 * Adds closed outlines to a cairo path and paints the current path with flat colours or gradients.
 * The shape calls never paint, so several can be collected before one paint call. linear and both
 * radial forms end in applyStops, which installs a source; fillKeep and strokeKeep replace that
 * source and leave the path in place, while fillAndOutline chains the two and then clears it.
 */
#include "core/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

// cairo_arc joins each corner to the previous one with a straight line, so the four arcs also give
// the sides. The radius is capped at half the shorter side: a 40 x 10 box with r 8 gets 5.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// The unit circle is scaled only while the path is built; restoring before any stroke keeps the
// line width even all round. A zero radius would give cairo a matrix it cannot invert, hence the
// early return.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    // Each tip is cut short and closed with a curve through the tip point,
    // which reads as the rounded star of a friendly game.
    const double pi = std::numbers::pi;
    auto at = [&](int i, double r) {
        double a = -pi / 2 + i * pi / points;
        return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    cairo_new_sub_path(cr);
    for (int k = 0; k < points; ++k) {
        auto [tx, ty] = at(2 * k, outer);
        auto [ax, ay] = at(2 * k - 1, inner);
        auto [bx, by] = at(2 * k + 1, inner);
        const double cut = 0.78;
        double x0 = ax + (tx - ax) * cut, y0 = ay + (ty - ay) * cut;
        double x1 = bx + (tx - bx) * cut, y1 = by + (ty - by) * cut;
        if (k == 0)
            cairo_move_to(cr, x0, y0);
        else
            cairo_line_to(cr, x0, y0);
        // Both control points lie on the tip, so the curve is drawn towards it but passes short of
        // it.
        cairo_curve_to(cr, tx, ty, tx, ty, x1, y1);
        cairo_line_to(cr, bx, by);
    }
    cairo_close_path(cr);
}

namespace {
// Takes over the caller's reference to p: cairo_set_source holds its own, so the pattern outlives
// the destroy here.
void applyStops(cairo_t* cr, cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) addStop(p, s.offset, s.colour);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
}  // namespace

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    applyStops(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void radial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
            std::initializer_list<Stop> stops) {
    applyStops(cr, cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

void radial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops) {
    radial(cr, cx, cy, 0, cx, cy, r, stops);
}

void fillKeep(cairo_t* cr, Rgba c) {
    setSource(cr, c);
    cairo_fill_preserve(cr);
}

void strokeKeep(cairo_t* cr, Rgba c, double width) {
    setSource(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void fillAndOutline(cairo_t* cr, Rgba fill, Rgba outline, double width) {
    fillKeep(cr, fill);
    strokeKeep(cr, outline, width);
    cairo_new_path(cr);
}

}  // namespace artgen

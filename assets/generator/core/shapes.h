#pragma once
// Path and paint helpers shared by every painter: rounded boxes, stars,
// gradients given as stop lists.

#include <cairo.h>

#include <initializer_list>

#include "core/colour.h"

namespace artgen {

struct Stop {
    double offset;
    Rgba colour;
};

/// Adds a rounded rectangle to the path (radius clamped to fit).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Adds an ellipse to the path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// Adds a star with `points` tips; rotation 0 puts a tip straight up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
/// Adds a star whose tips and notches are rounded (a friendly, cartoon star).
void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

/// Sets a linear gradient source from (x0, y0) to (x1, y1).
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
/// Sets a radial gradient source between two circles.
void radial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
            std::initializer_list<Stop> stops);
/// A radial gradient centred on (cx, cy) from radius 0 to r.
void radial(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops);

/// Fills the current path with a colour and keeps it.
void fillKeep(cairo_t* cr, Rgba c);
/// Strokes the current path with a colour and width (points) and keeps it.
void strokeKeep(cairo_t* cr, Rgba c, double width);
/// Fills and then outlines the current path, clearing it.
void fillAndOutline(cairo_t* cr, Rgba fill, Rgba outline, double width);

/// Scoped cairo_save / cairo_restore.
class Saved {
  public:
    explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

  private:
    cairo_t* cr_;
};

}  // namespace artgen

/*
 * Builds an SVG picture as text. Each drawing call appends one element to body_, so call order is
 * paint order and later shapes cover earlier ones; str() wraps the collected body in the root
 * element. Coordinates pass through fixedText(), which keeps the output the same for the same
 * input. Only the content of text() is escaped: colours, dashes and anchors go in as given and
 * must already be valid attribute text. niceTicks() stands apart and picks round axis values.
 */
#include "harness/svg_plot.h"

#include <cmath>

namespace harness {

std::string fixedText(double value, int decimals) {
    // Whole numbers only, so no locale and no library's float formatting has a say.
    if (!std::isfinite(value)) return "0";
    // The value is scaled to a whole number and split again: 3.14159 with two decimals becomes
    // 314, then 3 and 14. The scaled value must fit a long long.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Halves round away from zero, so 2.25 with one decimal gives 2.3.
    const long long scaled = std::llround(value * static_cast<double>(scale));
    // Negating as unsigned also holds for the lowest long long, whose positive counterpart does
    // not fit the signed type.
    const unsigned long long magnitude =
        scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
    const auto unit = static_cast<unsigned long long>(scale);
    // The sign is written separately because -0.5 has a whole part of 0, which would lose it. It
    // comes from the rounded number, so -0.04 with one decimal reads 0.0 without a minus.
    std::string text = (scaled < 0 ? "-" : "") + std::to_string(magnitude / unit);
    if (decimals > 0) {
        const std::string fraction = std::to_string(magnitude % unit);
        // Leading zeros are restored: 1.05 with two decimals leaves a remainder of 5, which must
        // read 05.
        text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input means the ampersands it adds are not escaped again. Bytes of
    // multi-byte UTF-8 characters match no case and pass unchanged.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

std::string num(double v) {
    return fixedText(v, 1);
}

std::string dashAttribute(std::string_view dash) {
    // The leading space lets this follow a closing quote directly; an empty dash adds nothing and
    // the line stays solid.
    return dash.empty() ? std::string() : " stroke-dasharray=\"" + std::string(dash) + "\"";
}

}  // namespace

SvgPicture::SvgPicture(int width, int height) : width_(width), height_(height) {}

void SvgPicture::line(double x1, double y1, double x2, double y2, std::string_view colour, double width,
                      std::string_view dash) {
    body_ += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) +
             "\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + num(width) + "\"" +
             dashAttribute(dash) + "/>\n";
}

void SvgPicture::rect(double x, double y, double width, double height, std::string_view fill,
                      double opacity) {
    body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(width) + "\" height=\"" +
             num(height) + "\" fill=\"" + std::string(fill) + "\"";
    // Opacity gets two decimals, since one would turn 0.25 into 0.3. At 1 or above it is left out,
    // as SVG fills are opaque by default.
    if (opacity < 1.0) body_ += " fill-opacity=\"" + fixedText(opacity, 2) + "\"";
    body_ += "/>\n";
}

void SvgPicture::circle(double x, double y, double radius, std::string_view fill) {
    body_ += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(radius) + "\" fill=\"" +
             std::string(fill) + "\"/>\n";
}

void SvgPicture::text(double x, double y, std::string_view text, std::string_view anchor, int size,
                      std::string_view colour) {
    body_ += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + std::to_string(size) +
             "\" text-anchor=\"" + std::string(anchor) + "\" fill=\"" + std::string(colour) + "\">" +
             escapeXml(text) + "</text>\n";
}

void SvgPicture::polyline(const std::vector<Point>& points, std::string_view colour, double width,
                          std::string_view dash) {
    if (points.empty()) return;
    // SVG fills a polyline unless told otherwise, so the fill is switched off to leave only the
    // stroke.
    body_ += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" + num(width) +
             "\"" + dashAttribute(dash) + " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) body_ += ' ';
        body_ += num(points[i].x) + "," + num(points[i].y);
    }
    body_ += "\"/>\n";
}

std::string SvgPicture::str() const {
    const std::string w = std::to_string(width_);
    const std::string h = std::to_string(height_);
    // The viewBox equals the picture's size, so one drawing unit is one pixel at natural size.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"sans-serif\">\n" + body_ + "</svg>\n";
}

std::vector<double> niceTicks(double low, double high, int count) {
    std::vector<double> ticks;
    // Written as a negation so that NaN bounds also end here, with a single tick at low.
    if (!(high > low) || count < 1) return {low};
    const double rough = (high - low) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    // Takes the first round step not below the rough one. For 0 to 97 with count 5, rough is 19.4
    // and magnitude 10, so the step is 20 and the ticks are 0, 20, 40, 60 and 80.
    for (const double f : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = f * magnitude;
        if (step >= rough) break;
    }
    // Starts at the first multiple of step not below low: 3 with step 20 starts at 20. The small
    // allowance keeps a last tick that repeated adding has pushed just past high.
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step) ticks.push_back(t);
    return ticks;
}

}  // namespace harness

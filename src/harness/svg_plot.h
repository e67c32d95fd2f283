#pragma once
// A small SVG writer for the balance report's plots: lines, boxes, dots and
// text in a fixed-size picture, every number written with a fixed number of
// decimals so the same figures always give the same bytes.

#include <string>
#include <string_view>
#include <vector>

namespace harness {

/// `value` with `decimals` digits after the point, halves rounded away from
/// zero, whatever the locale ("12.5", "-0.3"; never "-0.0").
[[nodiscard]] std::string fixedText(double value, int decimals);

/// Text made safe inside XML and HTML.
[[nodiscard]] std::string escapeXml(std::string_view text);

class SvgPicture {
  public:
    SvgPicture(int width, int height);

    void line(double x1, double y1, double x2, double y2, std::string_view colour, double width = 1.0,
              std::string_view dash = {});
    void rect(double x, double y, double width, double height, std::string_view fill, double opacity = 1.0);
    void circle(double x, double y, double radius, std::string_view fill);
    /// `anchor`: "start", "middle" or "end".
    void text(double x, double y, std::string_view text, std::string_view anchor = "start", int size = 11,
              std::string_view colour = "#333");
    struct Point {
        double x;
        double y;
    };
    void polyline(const std::vector<Point>& points, std::string_view colour, double width = 2.0,
                  std::string_view dash = {});
    /// The whole picture as one <svg> element.
    [[nodiscard]] std::string str() const;

  private:
    int width_;
    int height_;
    std::string body_;
};

/// Maps a value range onto a pixel range (reversed when pixels run the other way).
struct Scale {
    double low;
    double high;
    double from;
    double to;
    [[nodiscard]] double operator()(double value) const {
        return high == low ? from : from + (value - low) / (high - low) * (to - from);
    }
};

/// Round tick values covering [low, high], about `count` of them.
[[nodiscard]] std::vector<double> niceTicks(double low, double high, int count);

}  // namespace harness

// Where SDL cannot read an X11 screen's DPI, the desktop's own scale settings
// decide whether the window draws in high density: Xft.dpi, GDK_SCALE and
// QT_SCALE_FACTOR, as its other programs read them.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backends/sdl/desktop_scale.h"
#include "engine/backends/sdl/window_fit.h"

namespace {

// Each row pairs a desktop's X resource text and environment with the scale factor and density
// verdict they must give. The first test feeds the rows through desktopScaleOf and then
// isDenseDrawable, so parsing and threshold are checked together. The second test checks the text
// that tells which settings supplied the scale.
struct Case {
    const char* what;
    const char* resources;
    std::map<std::string, std::string> environment;
    float factor;
    bool dense;
};

// An Xft.dpi is divided by 96: 120 gives 1.25, 144 gives 1.5. The rows at 1.25 and 1.5 bracket the
// density threshold, and unusable values must fall back to 1.
const Case kCases[] = {
    {"nothing set", "", {}, 1.0f, false},
    {"an unscaled desktop", "Xft.antialias:\t1\nXft.dpi:\t96\n", {}, 1.0f, false},
    {"Xft.dpi of a desktop scaled by 2", "Xft.dpi:\t192\nXft.hinting:\t1\n", {}, 2.0f, true},
    {"Xft.dpi by 1.25 only", "Xft.dpi: 120\n", {}, 1.25f, false},
    {"Xft.dpi by 1.5", "Xft.dpi: 144", {}, 1.5f, true},
    {"the last Xft.dpi entry wins", "Xft.dpi:\t96\nXft.dpi:\t192\n", {}, 2.0f, true},
    {"a malformed Xft.dpi", "Xft.dpi:\tlarge\n", {}, 1.0f, false},
    {"an absurd Xft.dpi", "Xft.dpi:\t100000\n", {}, 1.0f, false},
    {"a resource that only ends like it", "MyXft.dpi:\t192\n", {}, 1.0f, false},
    {"GDK_SCALE 2", "", {{"GDK_SCALE", "2"}}, 2.0f, true},
    {"GDK_SCALE takes whole numbers only", "", {{"GDK_SCALE", "1.5"}}, 1.0f, false},
    {"QT_SCALE_FACTOR 1.5", "", {{"QT_SCALE_FACTOR", "1.5"}}, 1.5f, true},
    {"QT_SCALE_FACTOR garbage", "", {{"QT_SCALE_FACTOR", "1.5x"}}, 1.0f, false},
    {"QT_SCALE_FACTOR with two points", "", {{"QT_SCALE_FACTOR", "1.5.2"}}, 1.0f, false},
    {"QT_SCALE_FACTOR 1.75", "", {{"QT_SCALE_FACTOR", " 1.75 "}}, 1.75f, true},
    {"the largest setting counts",
     "Xft.dpi: 96\n",
     {{"GDK_SCALE", "1"}, {"QT_SCALE_FACTOR", "2"}},
     2.0f,
     true},
};

}  // namespace

TEST(DesktopScaleTest, TheDesktopsSettingsTellHighDensity) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Stands in for the process environment, so the machine's own settings cannot leak in. An
        // unset name gives null, as the C getenv does; a found value points into the row's map,
        // which outlives the call.
        const auto getenv = [&c](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        const eng::DesktopScale scale = eng::desktopScaleOf(getenv, c.resources);
        EXPECT_FLOAT_EQ(scale.factor(), c.factor);
        // The same threshold as a drawable with more pixels than its window has units.
        EXPECT_EQ(eng::isDenseDrawable(1.0f, scale.factor()), c.dense);
    }
}

TEST(DesktopScaleTest, TheLogNamesWhereTheScaleCameFrom) {
    const auto env = [](const char* name) -> const char* {
        // Wrapped in std::string because comparing two char pointers would compare addresses.
        return std::string(name) == "GDK_SCALE" ? "2" : nullptr;
    };
    // Both settings ask for 2, and both are named, Xft.dpi first.
    EXPECT_EQ(eng::desktopScaleOf(env, "Xft.dpi:\t192\n").source(), "Xft.dpi 192, GDK_SCALE 2");
    EXPECT_EQ(eng::desktopScaleOf([](const char*) -> const char* { return nullptr; }, "").source(),
              "no desktop scale set");
}

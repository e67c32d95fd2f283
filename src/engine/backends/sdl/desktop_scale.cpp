/*
 * Reduces up to three desktop settings to one scale factor. xResources fetches the resource text
 * from the X server, and desktopScaleOf combines such text with two environment variables. Every
 * value passes through numberIn, which turns malformed or out-of-range text into nothing, so a bad
 * setting counts as unset. The resulting struct then yields the largest scale and a line naming
 * the settings found.
 */
#include "engine/backends/sdl/desktop_scale.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng {

namespace {

constexpr float kUnscaledDpi = 96.0f;

// The result is a view into the caller's text and lives no longer than it.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

/// The whole of `text` as a number in [low, high]; nothing otherwise.
std::optional<float> numberIn(std::string_view text, float low, float high) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    // Digits with an optional fraction, read by hand: the same in every locale
    // and on every standard library (not all have a float from_chars).
    float value = 0;
    float scale = 0.1f;  // the place of the next fraction digit
    bool digits = false, fraction = false;
    for (char c : text) {
        // A second point falls through to the rejection below, as do signs and exponents.
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (!fraction) {
                value = value * 10 + static_cast<float>(c - '0');
                // Leaves early so that a long run of digits cannot keep growing the value.
                if (value > 1e6f) return std::nullopt;
            } else {
                value += scale * static_cast<float>(c - '0');
                // For "1.25": 1, then 1 + 0.1 * 2 = 1.2, then 1.2 + 0.01 * 5 = 1.25.
                scale /= 10;
            }
        } else {
            return std::nullopt;
        }
    }
    // A lone "." gets through the loop without a digit.
    if (!digits) return std::nullopt;
    if (!(value >= low && value <= high)) return std::nullopt;
    return value;
}

std::string formatted(float value) {
    std::string s = std::to_string(value);
    // to_string writes six decimals, so the zeros stripped end at the point at the latest:
    // "120.000000" becomes "120." and then "120", keeping its own zero.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

float DesktopScale::factor() const {
    // Starting at 1 means settings can only enlarge: a QT_SCALE_FACTOR of 0.5 alone gives 1, and
    // Xft.dpi 144 with GDK_SCALE 2 gives max(1.5, 2) = 2.
    float f = 1.0f;
    if (xftDpi) f = std::max(f, *xftDpi / kUnscaledDpi);
    if (gdkScale) f = std::max(f, *gdkScale);
    if (qtScale) f = std::max(f, *qtScale);
    return f;
}

std::string DesktopScale::source() const {
    std::string s;
    const auto add = [&s](const char* name, const std::optional<float>& v) {
        if (!v) return;
        if (!s.empty()) s += ", ";
        s += std::string(name) + " " + formatted(*v);
    };
    add("Xft.dpi", xftDpi);
    add("GDK_SCALE", gdkScale);
    add("QT_SCALE_FACTOR", qtScale);
    return s.empty() ? "no desktop scale set" : s;
}

std::optional<float> xftDpiOf(std::string_view resources) {
    std::optional<float> found;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
        // Each matching line overwrites the result, even with nothing: 144 followed by a malformed
        // entry leaves it unset.
        found = numberIn(line.substr(colon + 1), 24.0f, 960.0f);  // the last entry wins, as in xrdb
    }
    return found;
}

DesktopScale desktopScaleOf(const std::function<const char*(const char*)>& getenv,
                            std::string_view resources) {
    DesktopScale scale;
    scale.xftDpi = xftDpiOf(resources);
    // The range check comes before the cast to int, so the cast stays in range; "2.0" is accepted
    // and "1.5" leaves the scale unset.
    if (const char* gdk = getenv("GDK_SCALE")) {
        // GTK takes whole numbers only.
        if (auto v = numberIn(gdk, 1.0f, 8.0f); v && *v == static_cast<float>(static_cast<int>(*v)))
            scale.gdkScale = v;
    }
    if (const char* qt = getenv("QT_SCALE_FACTOR")) scale.qtScale = numberIn(qt, 0.25f, 8.0f);
    return scale;
}

std::string xResources() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return {};
    // Loaded at run time, so a system without libX11 gets empty text here.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr) return {};
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Resources = char* (*)(void*);
    auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
    auto resources = reinterpret_cast<Resources>(dlsym(x11, "XResourceManagerString"));
    std::string text;
    if (open != nullptr && close != nullptr && resources != nullptr) {
        if (void* connection = open(nullptr)) {
            if (const char* s = resources(connection)) text = s;  // owned by the connection
            close(connection);
        }
    }
    // Comes after the connection is closed, since close points into this library; text holds its
    // own copy and outlives both.
    dlclose(x11);
    return text;
#else
    return {};
#endif
}

}  // namespace eng

#pragma once
// How much an X11 desktop scales its programs, read as desktop programs read
// it: the Xft.dpi resource (96 is unscaled), GDK_SCALE and QT_SCALE_FACTOR.
// SDL cannot tell the DPI of many X11 screens; a desktop set to scale by 2
// would otherwise see the game draw its normal pictures upscaled and blurred.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// What the desktop's settings say, each when set and sensible.
struct DesktopScale {
    std::optional<float> xftDpi;    ///< the Xft.dpi resource
    std::optional<float> gdkScale;  ///< $GDK_SCALE, a whole number
    std::optional<float> qtScale;   ///< $QT_SCALE_FACTOR
    /// The largest scale among them (Xft.dpi / 96); 1 when none is set.
    [[nodiscard]] float factor() const;
    /// Names where the factor came from, for the log: "Xft.dpi 192", "GDK_SCALE 2".
    [[nodiscard]] std::string source() const;
};

/// The Xft.dpi value of an X resource database text (as xrdb -query prints it);
/// nothing when absent, malformed or outside 24..960.
[[nodiscard]] std::optional<float> xftDpiOf(std::string_view resources);

/// Reads the environment through `getenv` (null for unset) and the X resources text.
[[nodiscard]] DesktopScale desktopScaleOf(const std::function<const char*(const char*)>& getenv,
                                          std::string_view resources);

/// The X server's resource database text of $DISPLAY (libX11 is loaded only
/// for this); empty without an X display.
[[nodiscard]] std::string xResources();

}  // namespace eng

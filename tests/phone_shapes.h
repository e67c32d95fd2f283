#pragma once
// The phone shapes every layout test runs on: the 16:9 and 71:40 phones the
// art was drawn for, the smallest, and the tall 19.5:9 and 20:9 phones (and a
// window of that shape), on which pictures keep their size while the window
// grows taller.

#include <string>

#include "engine/core/geometry.h"

struct PhoneShape {
    eng::Size size;
    const char* name;
};

inline constexpr PhoneShape kPhoneShapes[] = {
    {{640, 1136}, "640x1136"},   {{720, 1280}, "720x1280"},   {{320, 480}, "320x480"},
    {{1170, 2532}, "1170x2532"}, {{1080, 2400}, "1080x2400"}, {{1440, 3200}, "1440x3200"},
    {{780, 1688}, "780x1688"},
};

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/sdl/notice_placement.h"

namespace {

// A notice sits in the frame's top band, above every screen's panels and rows
// of buttons, wherever the frame is letter- or pillar-boxed in the window.
TEST(NoticePlacement, ACompactToastCentredInTheTopBandOfTheVisibleFrame) {
    const SDL_Rect frames[] = {{0, 0, 640, 1136}, {0, 0, 320, 480}, {0, 0, 1280, 2272}, {300, 40, 480, 852}};
    for (const SDL_Rect& area : frames) {
        SCOPED_TRACE(testing::Message() << area.x << ',' << area.y << ' ' << area.w << 'x' << area.h);
        const eng::NoticeText look = eng::noticeText(area);
        // The widest one-line text the wrap allows, as tall as one line of its size.
        const int textW = look.wrapWidth;
        const int textH = static_cast<int>(std::ceil(look.size * 1.3f));
        const SDL_FRect box = eng::noticeBox(area, textW, textH);

        EXPECT_NEAR(box.x + box.w / 2, area.x + area.w / 2.0f, 0.5f);
        EXPECT_GE(box.x, area.x + area.w * 0.1f);  // clear of the corner buttons' inner part
        EXPECT_GT(box.y, static_cast<float>(area.y));
        EXPECT_LT(box.y + box.h, area.y + area.h * 0.08f);  // above the exit panel and the lists
        EXPECT_FLOAT_EQ(box.w, static_cast<float>(textW) + 2 * eng::noticePadding(area));
        EXPECT_FLOAT_EQ(box.h, static_cast<float>(textH) + 2 * eng::noticePadding(area));
        // Readable: no smaller than a twentieth of the frame's width gives at 320 wide.
        EXPECT_GE(look.size, area.w / 20.0f * 0.6f);
    }
}

}  // namespace

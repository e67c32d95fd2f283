#include "engine/backends/sdl/notice_placement.h"

namespace eng {

namespace {

/// A twentieth of the frame's width: the overlays' unit of size.
float unitOf(SDL_Rect area) {
    return static_cast<float>(area.w) / 20.0f;
}

constexpr float kTextUnits = 0.65f;
constexpr float kWrapShare = 0.6f;  ///< of the frame's width
constexpr float kPaddingUnits = 0.4f;
constexpr float kTopMarginShare = 0.015f;  ///< of the frame's height

}  // namespace

NoticeText noticeText(SDL_Rect area) {
    return {unitOf(area) * kTextUnits, static_cast<int>(static_cast<float>(area.w) * kWrapShare)};
}

float noticePadding(SDL_Rect area) {
    return unitOf(area) * kPaddingUnits;
}

SDL_FRect noticeBox(SDL_Rect area, int textW, int textH) {
    const float pad = noticePadding(area);
    const float w = static_cast<float>(textW) + 2 * pad;
    const float h = static_cast<float>(textH) + 2 * pad;
    return {static_cast<float>(area.x) + (static_cast<float>(area.w) - w) / 2.0f,
            static_cast<float>(area.y) + static_cast<float>(area.h) * kTopMarginShare, w, h};
}

}  // namespace eng

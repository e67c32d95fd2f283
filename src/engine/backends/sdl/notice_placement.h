#pragma once
// Where a short notice sits: a compact toast in the window's top band, above
// the screens' own buttons, so it hides nothing a player needs while it shows.

#include <SDL.h>

namespace eng {

/// Text size and wrap width of a notice in the visible frame `area` (drawable pixels).
struct NoticeText {
    float size = 0;
    int wrapWidth = 0;
};
[[nodiscard]] NoticeText noticeText(SDL_Rect area);

/// The toast's box around a text picture of `textW` × `textH` pixels: centred
/// across `area`, its top a small margin below the area's top edge.
[[nodiscard]] SDL_FRect noticeBox(SDL_Rect area, int textW, int textH);

/// Corner radius and padding around the text inside the box.
[[nodiscard]] float noticePadding(SDL_Rect area);

}  // namespace eng

#pragma once
// The game's characters, shared by the portraits, head buttons and the
// advisor icons on buttons.

#include "core/canvas.h"

namespace artgen {

enum class Advisor { Langya = 0, Xueqing = 1 };

/// How a character is drawn.
struct CharacterLook {
    bool silhouette = false;  ///< a dark shape only (not hired yet)
};

/// The advisor's head and shoulders, `size` points tall, centred on (cx, cy).
void drawAdvisorHead(Canvas& canvas, Advisor who, double cx, double cy, double size,
                     const CharacterLook& look = {});

}  // namespace artgen

#pragma once
// One registration function per family of art. Replacing a family means
// replacing its source file; the registry only lists them.

#include "core/painter.h"

namespace artgen {

void registerAppIconPainter(PainterRegistry& registry);      ///< the game's desktop and window icon
void registerPiecePainters(PainterRegistry& registry);       ///< fruits, gold, marks, locks, tiles
void registerDigitPainters(PainterRegistry& registry);       ///< digit strips and slashes
void registerButtonPainters(PainterRegistry& registry);      ///< every pressable picture
void registerPanelPainters(PainterRegistry& registry);       ///< boards, cards, frames
void registerCaptionPainters(PainterRegistry& registry);     ///< headings, captions, notices, banners
void registerIconPainters(PainterRegistry& registry);        ///< stars, medals, coins, skill icons
void registerCharacterPainters(PainterRegistry& registry);   ///< mascots, advisors, the title logo
void registerBackgroundPainters(PainterRegistry& registry);  ///< full-screen scenes and map art
void registerEffectPainters(PainterRegistry& registry);      ///< animation frames of the play effects
void registerTutorialPainters(PainterRegistry& registry);    ///< tutorial bubbles, cell frames, help pages

}  // namespace artgen

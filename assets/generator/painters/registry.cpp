#include "painters/families.h"

namespace artgen {

PainterRegistry makeGamePainters() {
    PainterRegistry registry;
    // Specific families first: their patterns name exact pictures; the
    // caption family ends with broad fallbacks for plain text pictures.
    registerAppIconPainter(registry);
    registerPiecePainters(registry);
    registerDigitPainters(registry);
    registerEffectPainters(registry);
    registerTutorialPainters(registry);
    registerCharacterPainters(registry);
    registerIconPainters(registry);
    registerBackgroundPainters(registry);
    registerPanelPainters(registry);
    registerButtonPainters(registry);
    registerCaptionPainters(registry);
    return registry;
}

}  // namespace artgen

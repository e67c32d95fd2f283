// The three praise banners over the board.

#include <cstddef>

#include "engine/core/actions.h"
#include "engine/core/sprite.h"
#include "play/zq_game.h"

void ZQ_Game::gameShowOOO(int n) {
    if (n < 0 || n >= static_cast<int>(hud_.oooBanner.size())) return;
    eng::Sprite* banner = hud_.oooBanner[static_cast<std::size_t>(n)];
    // A banner already showing keeps its second; calls meanwhile change nothing.
    if (banner == nullptr || banner->isVisible()) return;
    // A lesson's panel is the player's to read: no praise is drawn over it.
    if (getChildByTag(kTeachPictureTag) != nullptr) return;
    // Shown at once, so the next call of the same wave already finds it showing.
    banner->setVisible(true);
    banner->runAction(eng::act::seq(eng::act::delay(1.0f), eng::act::hide()));
}

void ZQ_Game::hidePraise() {
    for (eng::Sprite* banner : hud_.oooBanner) {
        if (banner == nullptr) continue;
        banner->stopAllActions();
        banner->setVisible(false);
    }
}

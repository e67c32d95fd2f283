// The play screen's decorations: short frame animations and sounds that mark
// clears, specials, locks, tiles, super mode and the result stars. Each
// effect removes its own sprites when its animation ends and never changes
// the state of the play.

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "play/zq_game.h"
#include "profile/zq_app.h"
#include "shell/scaling.h"
#include "ui/widgets.h"

// callFuncN passes in the node that ran the sequence, so an effect need not keep a pointer to its
// own sprite.
void ZQ_Game::act_over(eng::Node* node) {
    node->removeFromParent(true);
}

// The same ending with a log line. In addCrossEfx() the centre picture and the two row beams end
// here, the two column beams in act_over().
void ZQ_Game::act_over_cross(eng::Node* node) {
    eng::logLine("act_over_cross");
    node->removeFromParent(true);
}

namespace {

/// A sprite of `frame` added to `screen` that plays `animation` once and then goes.
eng::Sprite* playOnce(ZQ_Game* screen, const std::string& frame, eng::Vec2 at, int z, int tag,
                      const eng::AnimationPtr& animation, bool crossEnding = false) {
    auto sprite = eng::Sprite::withFrame(frame);
    sprite->setPosition(at);
    // The move empties `sprite`; from here on the screen's child list owns it, and the plain
    // pointer returned is what starts the animation.
    eng::Sprite* node = screen->addChild(std::move(sprite), z, tag);
    node->runAction(
        eng::act::seq(eng::act::animate(animation), eng::act::callFuncN([screen, crossEnding](eng::Node* n) {
                          if (crossEnding) {
                              screen->act_over_cross(n);
                          } else {
                              screen->act_over(n);
                          }
                      })));
    return node;
}

}  // namespace

// The name is ignored: whatever is passed, the same animation plays.
void ZQ_Game::addParEfx(const std::string& /*name*/, float x, float y, int z, int tag) {
    playOnce(this, "efx_xxx0.png", {x, y}, z, tag, loadAct("efx_xxx", 6, 0.06f));
}

void ZQ_Game::addGoldEfx(float x, float y) {
    auto coin = eng::Sprite::withFrame("sp5_0.png");
    coin->setPosition({x, y});
    eng::Sprite* node = addChild(std::move(coin), kEffectZ);
    // The rise and the fade share the same half second, so the coin has faded out by the time it
    // is removed.
    node->runAction(
        eng::act::seq(eng::act::together(eng::act::moveBy(0.5f, designPoint(0, 50)), eng::act::fadeOut(0.5f)),
                      eng::act::callFuncN([this](eng::Node* n) { act_over(n); })));
}

void ZQ_Game::addBombEfx(float x, float y) {
    playOnce(this, "efx_bomb10.png", {x, y}, kEffectZ, eng::kNoTag, loadAct("efx_bomb1", 9, 0.06f));
}

void ZQ_Game::addFireEfx(float x, float y) {
    widgets::tw_playEffect("sound/fire.wav");
    playOnce(this, "efx_fire0.png", {x, y}, kFireEfxZ, eng::kNoTag, loadAct("efx_fire", 5, 0.1f));
}

// One picture on the crossing point and four beams, two along the row at height y and two along
// the column at x. Each of the five sprites ends by itself.
void ZQ_Game::addCrossEfx(float x, float y) {
    widgets::tw_playEffect("sound/cross.wav");
    playOnce(this, "efx_jq_x0.png", {x, y}, kCrossEfxZ, eng::kNoTag, loadAct("efx_jq_x", 4, 0.15f), true);

    const eng::Size win = eng::Director::get().winSize();
    struct Beam {
        eng::Vec2 at;
        float rotation;
        bool wide;
    };
    // The row beams always start at the screen's middle, the column beams too.
    const Beam beams[4] = {{{win.width / 2, y}, 0.0f, false},
                           {{win.width / 2, y}, 180.0f, false},
                           {{x, win.height / 2}, 90.0f, true},
                           {{x, win.height / 2}, 270.0f, true}};
    for (const Beam& beam : beams) {
        auto sprite = eng::Sprite::withFrame("efx_jg10.png");
        // Anchored at the middle of its left end, a beam turns about its starting point. Angles 0
        // and 180 thus send two beams opposite ways along the row, 90 and 270 along the column.
        sprite->setAnchorPoint({0.0f, 0.5f});
        sprite->setPosition(beam.at);
        sprite->setRotation(beam.rotation);
        // The scale applies along the sprite's own length, so the column beams get longer, not
        // thicker.
        if (beam.wide) sprite->setScaleX(1.2f);
        eng::Sprite* node = addChild(std::move(sprite), kBeamEfxZ);
        const bool crossEnding = !beam.wide;
        node->runAction(eng::act::seq(eng::act::animate(loadAct("efx_jg1", 7, 0.1f)),
                                      eng::act::callFuncN([this, crossEnding](eng::Node* n) {
                                          if (crossEnding) {
                                              act_over_cross(n);
                                          } else {
                                              act_over(n);
                                          }
                                      })));
    }
}

// The two mirrored halves start 30 to either side and 30 above the point, then slide diagonally
// across each other. For a lock at (100, 100) the left one goes from (70, 130) to (130, 70) and
// the right one from (130, 130) to (70, 70), meeting at the point halfway.
void ZQ_Game::addLockEfx(float x, float y) {
    widgets::tw_playEffect("sound/lock.wav");
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto half = eng::Sprite::withFile("lock_efx.png");
        half->setPosition({left ? x - 30 : x + 30, y + 30});
        half->setFlipX(!left);
        // Hidden until show() opens the sequence.
        half->setVisible(false);
        eng::Sprite* node = addChild(std::move(half), kEffectZ);
        node->runAction(
            eng::act::seq(eng::act::show(),
                          eng::act::together(eng::act::moveBy(0.3f, {left ? 60.0f : -60.0f, -60.0f}),
                                             eng::act::fadeOut(0.3f)),
                          eng::act::callFuncN([this](eng::Node* n) { act_over(n); })));
    }
}

void ZQ_Game::addZhenEfx(float x, float y, int kind) {
    widgets::tw_playEffect("sound/zhen.wav");
    // Only kind 2 has its own picture; any other value gets the second one.
    if (kind == 2) {
        playOnce(this, "zhen_efx10.png", {x, y}, kEffectZ, eng::kNoTag, loadAct("zhen_efx1", 4, 0.12f));
    } else {
        playOnce(this, "zhen_efx20.png", {x, y}, kEffectZ, eng::kNoTag, loadAct("zhen_efx2", 4, 0.12f));
    }
}

// Unlike the other effects these two frames repeat forever and have no ending callback, so they
// stay until something removes them. Each has its own tag by which it can be found.
void ZQ_Game::addSuperEfx() {
    widgets::tw_playEffect("sound/speed_mode_remove.mp3");
    for (int edge = 0; edge < 2; ++edge) {
        auto frame = eng::Sprite::withFrame("efx_super0.png");
        const bool bottom = edge == 0;
        // The bottom frame stands on the lower edge; the top one hangs from the upper edge and is
        // flipped, so one picture serves both.
        frame->setAnchorPoint({0.5f, bottom ? 0.0f : 1.0f});
        frame->setPosition(designPoint(kDesignFrame.width / 2, bottom ? 0.0f : kDesignFrame.height));
        frame->setFlipY(!bottom);
        eng::Sprite* node = addChild(std::move(frame), kEffectZ, bottom ? kSuperBottomTag : kSuperTopTag);
        node->runAction(eng::act::repeatForever(eng::act::animate(loadAct("efx_super", 4, 0.1f))));
    }
}

void ZQ_Game::addYhEfx(float x, float y) {
    // The rise is added to y as it is, without designPoint(): 150 for the tall ratio, 250 for any
    // other.
    const float rise = windowAspectRatio() == kRatioTall ? 150.0f : 250.0f;
    addYhEfxAt({x, y + rise});
}

void ZQ_Game::addYhEfxAt(eng::Vec2 point) {
    playOnce(this, "efx_www0.png", point, kStarEfxZ, eng::kNoTag, loadAct("efx_www", 6, 0.1f));
}

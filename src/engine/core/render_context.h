#pragma once
// What a backend offers drawable nodes: textured and solid quads in window
// points, with clipping. The headless backend counts calls and draws nothing.

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/texture.h"

namespace eng {

enum class Blend;

/// Four corners in window points: bottom-left, bottom-right, top-right, top-left.
struct Quad {
    Vec2 bl, br, tr, tl;
};

/// The quad of the local rectangle `local` under `toWorld`.
[[nodiscard]] constexpr Quad quadOf(const Affine& toWorld, const Rect& local) {
    return {toWorld.apply({local.minX(), local.minY()}), toWorld.apply({local.maxX(), local.minY()}),
            toWorld.apply({local.maxX(), local.maxY()}), toWorld.apply({local.minX(), local.maxY()})};
}

/// The axis-aligned rectangle that holds `q`.
[[nodiscard]] constexpr Rect hullOf(const Quad& q) {
    const float minX = std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x});
    const float maxX = std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x});
    const float minY = std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y});
    const float maxY = std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y});
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

class RenderContext {
  public:
    virtual ~RenderContext() = default;
    /// Draws `source` (texture pixels, top-left origin) of `tex` onto `quad`.
    virtual void drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                             Blend blend) = 0;
    virtual void drawSolid(const Quad& quad, Color4 color) = 0;
    /// Intersects the clip with a window-point rectangle; pops restore it.
    virtual void pushClip(const Rect& windowRect) = 0;
    virtual void popClip() = 0;

    /// A cross-fade's outgoing screen drawn once: a target that keeps its
    /// pixels holds the frame it shows now, to be laid over the frames drawn
    /// after it. False (nothing held) where it cannot; the outgoing screen is
    /// then drawn again each frame of the fade.
    virtual bool holdShownFrame() { return false; }
    /// Lays the held frame over everything this frame draws, at `opacity`
    /// (0 … 1); false when no frame is held. A frame that does not ask for it
    /// lets the held frame go.
    virtual bool fadeHeldFrame(float opacity) {
        (void)opacity;
        return false;
    }
    /// Readies what the quads `visit` draws would need made first (pictures
    /// scaled or turned), for about `budgetSeconds` (at least one), drawing
    /// nothing: the frame that first draws a screen then only draws it. True
    /// when nothing is left to make.
    virtual bool prepareToDraw(const std::function<void(RenderContext&)>& visit, double budgetSeconds) {
        (void)visit;
        (void)budgetSeconds;
        return true;
    }
};

}  // namespace eng

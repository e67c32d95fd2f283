#pragma once
// What a backend offers drawable nodes: textured and solid quads in window
// points, with clipping. The headless backend counts calls and draws nothing.

#include <algorithm>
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
};

}  // namespace eng

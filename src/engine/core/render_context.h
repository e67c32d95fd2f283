#pragma once
// What a backend offers drawable nodes: textured and solid quads in window
// points, with clipping. The headless backend counts calls and draws nothing.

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

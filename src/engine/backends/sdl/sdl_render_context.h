#pragma once
// Draws nodes' quads: rectangles as texture copies, other shapes with
// SDL_RenderGeometry. Window points are carried to the drawable's pixels by
// one affine transform (the design fit into the phone surface, then the
// surface letter-boxed into the window). Clips are scissor rectangles, always
// inside the design area.

#include <vector>

#include <SDL.h>

#include "engine/core/render_context.h"

namespace eng {

class SdlRenderContext final : public RenderContext {
  public:
    /// `windowToOutput` maps window points to drawable pixels; `designArea` is
    /// the visible part of the drawable, which no drawing leaves.
    SdlRenderContext(SDL_Renderer* renderer, const Affine& windowToOutput, SDL_Rect designArea);
    ~SdlRenderContext() override;

    void drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                     Blend blend) override;
    void drawSolid(const Quad& quad, Color4 color) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;

  private:
    struct Clip {
        SDL_Rect rect;
        bool empty;
    };
    void applyClip();
    [[nodiscard]] bool clippedAway() const { return clips_.back().empty; }
    void fillVertices(const Quad& quad, Color4 color, SDL_Vertex (&v)[4]) const;
    /// Draws a quad that is a (rotated, mirrored) rectangle as a texture copy; false for other shapes.
    bool drawAsRectangle(SDL_Texture* texture, const Rect& source, const Quad& quad);

    SDL_Renderer* renderer_;
    Affine toOutput_;
    std::vector<Clip> clips_;
};

}  // namespace eng

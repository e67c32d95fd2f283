#pragma once
// Draws nodes' quads. A frame's quads are gathered first, in z-order, then
// issued: whatever lies under the last opaque picture that covers the whole
// design area is left out, and each run of quads that share a texture, a
// blend mode and a clip becomes one SDL_RenderGeometry call (one draw for a
// run of frames of one sheet). Window points are carried to the drawable's
// pixels by one affine transform (the design fit into the phone surface, then
// the surface letter-boxed into the window). Clips are scissor rectangles,
// always inside the design area.

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/render_context.h"

namespace eng {

class SdlRenderContext final : public RenderContext {
  public:
    /// Starts a frame. `windowToOutput` maps window points to drawable pixels;
    /// `designArea` is the visible part of the drawable, which no drawing leaves.
    void begin(SDL_Renderer* renderer, const Affine& windowToOutput, SDL_Rect designArea);
    /// Whether the frame gathered since begin() looks like the last one issued:
    /// the same pictures, tints, blends and clips, every corner on the same
    /// output pixel. Such a frame need not be drawn at all.
    [[nodiscard]] bool sameAsLastIssued() const;
    /// Issues the frame's quads to the renderer.
    void finish();

    void drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                     Blend blend) override;
    void drawSolid(const Quad& quad, Color4 color) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;

    /// Quads the last frame drew (those under a full cover excluded).
    [[nodiscard]] int quadCount() const { return quads_; }
    /// Draw calls the last frame issued.
    [[nodiscard]] int drawCalls() const { return drawCalls_; }
    /// How often the last frame's draw calls changed texture.
    [[nodiscard]] int textureSwitches() const { return textureSwitches_; }

  private:
    struct Clip {
        SDL_Rect rect;
        bool empty;
    };
    struct Command {
        SDL_Texture* texture;  ///< null: a solid quad
        std::uint64_t serial;  ///< the texture's serial, 0 for a solid quad
        SDL_BlendMode blend;
        SDL_Rect clip;
        int firstVertex;
    };
    void addQuad(SDL_Texture* texture, std::uint64_t serial, SDL_BlendMode blend, const Quad& quad,
                 Color4 color, const SDL_FPoint (&uv)[4]);
    /// Whether the quad (drawable pixels) covers the whole design area.
    [[nodiscard]] bool coversDesignArea(int firstVertex) const;
    [[nodiscard]] bool clippedAway() const { return clips_.back().empty; }
    /// The software renderer draws batched rectangles wrongly (it pairs
    /// triangles of neighbouring quads): there every rectangle is a copy of
    /// its own, rotated and mirrored as needed, and only other shapes are geometry.
    struct RectangleShape {
        bool rectangle = false;
        bool mirrored = false;
        double degrees = 0;
        SDL_FRect dst{};
    };
    [[nodiscard]] RectangleShape asRectangle(const Command& command) const;
    void copyRectangle(const Command& command, const RectangleShape& rectangle);

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    Affine toOutput_;
    SDL_Rect designArea_{};
    std::vector<Clip> clips_;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Command> issuedCommands_;  ///< the last frame issued
    std::vector<SDL_Vertex> issuedVertices_;
    std::vector<int> indices_;
    int firstShown_ = 0;  ///< commands before it lie under an opaque full cover
    int quads_ = 0;
    int drawCalls_ = 0;
    int textureSwitches_ = 0;
};

}  // namespace eng

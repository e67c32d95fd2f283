#pragma once
// Draws nodes' quads. A frame's quads are gathered first, in z-order, then
// issued: whatever lies under the last opaque picture that covers the whole
// design area is left out, and each run of quads that share a texture, a
// blend mode and a clip becomes one SDL_RenderGeometry call (one draw for a
// run of frames of one sheet). Window points are carried to the drawable's
// pixels by one affine transform (the design fit into the phone surface, then
// the surface letter-boxed into the window). Clips are scissor rectangles,
// always inside the design area.
//
// Where the target keeps its pixels between frames (a software renderer's
// surface) a frame need only be drawn where it differs from the last one
// issued: damage() says where, and finish() redraws just that rectangle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <SDL.h>

#include "engine/backends/sdl/scaled_ahead.h"
#include "engine/backends/sdl/software_rotate.h"
#include "engine/core/render_context.h"

namespace eng {

class SdlTexture;

class SdlRenderContext final : public RenderContext {
  public:
    /// Starts a frame. `windowToOutput` maps window points to drawable pixels;
    /// `designArea` is the visible part of the drawable, which no drawing leaves.
    /// `softwareTarget` is the surface a software renderer draws into (null: the
    /// window's own surface, when the renderer draws into a window); turned
    /// copies are drawn straight into it.
    void begin(SDL_Renderer* renderer, const Affine& windowToOutput, SDL_Rect designArea,
               SDL_Surface* softwareTarget = nullptr);
    /// Whether the frame gathered since begin() looks like the last one issued:
    /// the same pictures, tints, blends and clips, every corner on the same
    /// output pixel. Such a frame need not be drawn at all.
    [[nodiscard]] bool sameAsLastIssued() const;
    /// The output pixels where the frame gathered since begin() can differ from
    /// the last one issued (a quad moved by any fraction counts), as a few
    /// rectangles: none when nowhere; nothing at all when the whole target
    /// must be drawn (no frame issued yet, or the design area moved).
    [[nodiscard]] std::optional<std::vector<SDL_Rect>> damage() const;
    /// Issues the frame's quads to the renderer: the whole target cleared and
    /// drawn, or, given `only`, just those rectangles (the rest is left as the
    /// last frame drew it). `over` draws what lies over the quads, each time
    /// inside the rectangle just drawn (null: the whole target).
    void finish(const std::vector<SDL_Rect>* only = nullptr,
                const std::function<void(const SDL_Rect*)>& over = nullptr);

    void drawTexture(const Texture& tex, const Rect& source, const Quad& quad, Color4 tint,
                     Blend blend) override;
    void drawSolid(const Quad& quad, Color4 color) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    /// A software target's pixels inside the design area are copied and kept,
    /// unless something drawn over the scene shows on them (see below).
    bool holdShownFrame() override;
    /// Whether the target shows something drawn over the scene after finish()
    /// (a notice): held, it would be laid over the next frames a second time
    /// under the one drawn there anew, so then no frame is held.
    void setShownFrameOverlaid(bool overlaid) { shownOverlaid_ = overlaid; }
    bool fadeHeldFrame(float opacity) override;
    /// Scales and turns, into the pictures kept for drawing, what the quads need.
    bool prepareToDraw(const std::function<void(RenderContext&)>& visit, double budgetSeconds) override;

    /// Frees the scaled pictures it keeps; call before the renderer goes
    /// (without it they go with the renderer).
    void releasePictures();

    /// Scaled and turned pictures kept for drawing.
    [[nodiscard]] std::size_t keptPictures() const { return scaled_.size() + turning_.size(); }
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
        SDL_Rect touched;  ///< the pixels it may change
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
    /// `vertices`: the frame's the command belongs to (null: this frame's).
    [[nodiscard]] RectangleShape asRectangle(const Command& command,
                                             const SDL_Vertex* vertices = nullptr) const;
    /// Where a frame differs from the last only in a kept round picture's turn
    /// (the title's light), its one damage rectangle becomes bands that follow the disc.
    void cutToTurnedDisc(std::vector<SDL_Rect>& damage, std::span<const Command> before,
                         std::span<const Command> after) const;
    /// A solid quad that is an upright rectangle on whole pixels, of one colour: that rectangle.
    [[nodiscard]] std::optional<SDL_Rect> wholePixelRectangle(const Command& command) const;
    /// The part of the command's texture it shows, in texture pixels.
    [[nodiscard]] SDL_Rect sourcePixels(const Command& command) const;
    void copyRectangle(const Command& command, const RectangleShape& rectangle, const SDL_Rect& clip);
    /// A turned or mirrored copy drawn by our own one-pass turn into the
    /// software target; false when it cannot be (then the renderer draws it).
    bool drawTurnedDirectly(const Command& command, const RectangleShape& rectangle, const SDL_Rect& clip);
    /// Clears and draws every quad, inside `only` when given.
    void issue(const SDL_Rect* only);
    /// The software renderer scales an upright copy from where its clip cuts
    /// it, so part of one drawn under a smaller clip would sample other source
    /// pixels than the whole. A scaled copy is therefore scaled once, whole,
    /// into a picture of its own, which is then copied unscaled (and kept
    /// while frames show it: a still picture is not scaled again, and a
    /// turning one is only turned).
    using ScaledKey = ScaledCopyKey;
    struct ScaledPicture {
        ScaledKey key;
        SDL_Texture* texture;
        std::uint64_t lastFrame;
    };
    /// The scaled picture a software copy needs; nothing when it is not scaled.
    [[nodiscard]] std::optional<ScaledKey> scaledKey(const Command& command,
                                                     const RectangleShape& shape) const;
    [[nodiscard]] ScaledPicture* findScaled(const ScaledKey& key);
    /// A new render-target picture holding the command's source scaled to the
    /// key's size, pixels as they are (alpha included); null when none can be made.
    [[nodiscard]] SDL_Texture* renderScaled(const Command& command, const ScaledKey& key);
    /// Null when no picture could be made (then the copy is scaled as it is drawn).
    SDL_Texture* scaledPicture(const Command& command, const ScaledKey& key);
    /// A turned copy's picture, scaled to the copy's whole pixels once and kept
    /// in memory as long as frames show it.
    struct TurningPicture {
        ScaledKey key;
        std::unique_ptr<TurnablePicture> picture;
        std::uint64_t lastFrame;
    };
    [[nodiscard]] std::optional<ScaledKey> turningKey(const Command& command,
                                                      const RectangleShape& shape) const;
    /// A turned copy whose picture is kept touches only its visible disc's bounds.
    void narrowToVisibleDisc(Command& command);
    /// A turned copy drawn by a GPU touches only its visible disc's bounds,
    /// worked out once for each part of a texture that turns.
    void narrowTurnedToVisibleDisc(Command& command, const SdlTexture& texture);
    /// The command's source scaled to the key's size, read back; nothing when it cannot be.
    [[nodiscard]] std::optional<std::vector<std::uint32_t>> readScaled(const Command& command,
                                                                       const ScaledKey& key);
    /// Null when the picture's pixels could not be read.
    [[nodiscard]] TurningPicture* findTurning(const ScaledKey& key);
    const TurnablePicture* turningPicture(const Command& command, const ScaledKey& key);
    /// Starts scaling the pixels of a picture uploaded for `command` just now
    /// (it takes `decoded`) where the command needs a scaled copy of it.
    void scaleAhead(const Command& command, SDL_Surface* decoded);
    /// Frees the scaled and turning pictures no command of this frame shows.
    void dropUnusedScaled();
    /// Whether two commands, each with its frame's vertices, draw exactly alike.
    [[nodiscard]] static bool drawAlike(const Command& a, const SDL_Vertex* va, const Command& b,
                                        const SDL_Vertex* vb);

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
    int firstShown_ = 0;        ///< commands before it lie under an opaque full cover
    bool firstCovers_ = false;  ///< the command at firstShown_ is that cover
    std::vector<ScaledPicture> scaled_;
    std::vector<TurningPicture> turning_;
    ScaledAhead scalingAhead_;       ///< scaled copies being made from pictures uploaded this frame
    SDL_Surface* target_ = nullptr;  ///< where a software renderer draws, when known
    std::uint64_t frame_ = 0;        ///< frames finished
    int issuedFirstShown_ = 0;
    bool anyIssued_ = false;
    SDL_Renderer* issuedRenderer_ = nullptr;
    SDL_Rect issuedDesignArea_{};
    /// The frame held for a cross-fade (the design area's pixels, row by row).
    std::unique_ptr<std::uint32_t[]> held_;  ///< not cleared first: every pixel is copied in
    /// The target shows the held frame as it is (nothing drawn since it was held).
    bool heldShown_ = false;
    bool shownOverlaid_ = false;
    SDL_Rect heldArea_{};
    int fadeAlpha_ = -1;        ///< the held frame's opacity this frame, 0 … 255; -1: not laid over
    int issuedFadeAlpha_ = -1;  ///< as the last frame issued laid it over
    /// Lays the held frame over the target inside `rect`, as this frame asks.
    void fadeHeldInside(const SDL_Rect& rect);
    int quads_ = 0;
    int drawCalls_ = 0;
    int textureSwitches_ = 0;
};

}  // namespace eng

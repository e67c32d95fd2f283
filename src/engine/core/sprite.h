#pragma once
// A node that draws one sprite frame, tinted by its colour and opacity.

#include <memory>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace eng {

enum class Blend { Normal, Additive };

class Sprite : public Node {
  public:
    /// A sprite of sheet frame `name`, falling back to the picture file of that name.
    static std::shared_ptr<Sprite> withFrame(std::string_view name);
    /// A sprite of picture file `name` (a placeholder when it is missing).
    static std::shared_ptr<Sprite> withFile(std::string_view name);

    Sprite();
    /// For subclasses: (re)initialise from a frame; false when `frame` is null.
    [[nodiscard]] bool initWithFrame(SpriteFramePtr frame);

    void setDisplayFrame(SpriteFramePtr frame);
    [[nodiscard]] const SpriteFramePtr& displayFrame() const { return frame_; }
    void setFlipX(bool f) { assign(flipX_, f); }
    void setFlipY(bool f) { assign(flipY_, f); }
    [[nodiscard]] bool flipX() const { return flipX_; }
    [[nodiscard]] bool flipY() const { return flipY_; }
    /// Additive is source factor 1, destination factor 1.
    void setBlend(Blend b) { assign(blend_, b); }
    [[nodiscard]] Blend blend() const { return blend_; }

  protected:
    void draw(RenderContext& ctx, const Affine& toWorld, float opacity) override;

  private:
    SpriteFramePtr frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    Blend blend_ = Blend::Normal;
};

}  // namespace eng

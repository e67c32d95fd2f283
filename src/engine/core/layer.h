#pragma once
// Layers (full-window nodes that can take touches and keys), colour layers and scenes.

#include <memory>

#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace eng {

class Layer : public Node, public TouchHandler, public KeyHandler {
  public:
    Layer();
    ~Layer() override;
    static std::shared_ptr<Layer> create();

    /// Takes single targeted touches with `priority` while the layer is running.
    void registerTouches(int priority, bool swallows);
    void unregisterTouches();
    /// Takes the Back and Menu keys while the layer is running.
    void setKeysEnabled(bool enabled);

    void onEnter() override;
    void onExit() override;

  private:
    bool wantsTouches_ = false;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool wantsKeys_ = false;
};

class ColorLayer : public Layer {
  public:
    /// A rectangle of `color` covering `size` (the window size when omitted).
    static std::shared_ptr<ColorLayer> create(Color4 color);
    static std::shared_ptr<ColorLayer> create(Color4 color, Size size);

  protected:
    void draw(RenderContext& ctx, const Affine& toWorld, float opacity) override;
    /// Its opacity is the fill's alpha, not a fade of what lies on it.
    [[nodiscard]] bool cascadesOpacity() const override { return false; }
};

class Scene : public Node {
  public:
    Scene();
    static std::shared_ptr<Scene> create();
};

}  // namespace eng

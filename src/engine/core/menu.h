#pragma once
// One-item button menus: a button item shows its normal image and, while a
// touch that began on it is over it, its pressed image; releasing over it
// calls its handler with the item.

#include <functional>
#include <memory>

#include "engine/core/layer.h"
#include "engine/core/sprite.h"

namespace eng {

class ButtonItem : public Node {
  public:
    using Handler = std::function<void(ButtonItem*)>;

    /// `normal` and `pressed` are the two looks (pressed may be null: then
    /// the normal look stays). Its content size is that of `normal`.
    static std::shared_ptr<ButtonItem> create(std::shared_ptr<Node> normal, std::shared_ptr<Node> pressed,
                                              Handler handler);

    [[nodiscard]] Node* normalImage() const { return normal_; }
    [[nodiscard]] Node* pressedImage() const { return pressed_; }
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setSelected(bool s);
    [[nodiscard]] bool isSelected() const { return selected_; }
    /// Presses the button as a finished touch would (tests, keyboard).
    void activate();

  private:
    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Handler handler_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A menu node holding one item centred on it; it takes touches before layers.
class Menu : public Layer {
  public:
    static std::shared_ptr<Menu> create(std::shared_ptr<ButtonItem> item);
    [[nodiscard]] ButtonItem* item() const { return item_; }

    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;

  private:
    [[nodiscard]] bool hits(Vec2 world) const;
    ButtonItem* item_ = nullptr;
    bool tracking_ = false;
};

}  // namespace eng

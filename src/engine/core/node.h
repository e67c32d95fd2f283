#pragma once
// The scene-graph node. A parent owns its children; everything else (members,
// lookups by tag) holds plain non-owning pointers. Running actions and
// scheduled call-backs keep their node alive while they run, so a node may
// remove itself from inside its own call-back.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/redraw.h"

namespace eng {

class Action;
class RenderContext;

inline constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();

    // ---- tree ------------------------------------------------------------
    /// Adds `child` (which must have no parent) with z-order `z` and `tag`; returns it.
    template <class T>
    T* addChild(std::shared_ptr<T> child, int z = 0, int tag = kNoTag) {
        T* raw = child.get();
        attachChild(std::move(child), z, tag);
        return raw;
    }
    /// Detaches `child`; with cleanup its actions and scheduled steps are dropped too.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    /// First direct child with this tag, in child order; null when none.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    template <class T>
    [[nodiscard]] T* childAs(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    /// Children ordered by z-order, then by insertion.
    [[nodiscard]] const std::vector<std::shared_ptr<Node>>& children() const;
    [[nodiscard]] Node* parent() const { return parent_; }
    void reorderChild(Node* child, int z);

    [[nodiscard]] int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int zOrder() const { return z_; }

    // ---- geometry --------------------------------------------------------
    [[nodiscard]] Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { assign(position_, p); }
    void setPosition(float x, float y) { assign(position_, Vec2{x, y}); }
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { assign(anchor_, a); }
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { assign(contentSize_, s); }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    /// The uniform scale; meaningful when scaleX == scaleY.
    [[nodiscard]] float scale() const { return scaleX_; }
    void setScale(float s) {
        assign(scaleX_, s);
        assign(scaleY_, s);
    }
    void setScaleX(float s) { assign(scaleX_, s); }
    void setScaleY(float s) { assign(scaleY_, s); }
    /// Degrees, clockwise, as on a phone engine.
    [[nodiscard]] float rotation() const { return rotation_; }
    void setRotation(float degrees) { assign(rotation_, degrees); }
    [[nodiscard]] bool isVisible() const { return visible_; }
    void setVisible(bool v) { assign(visible_, v); }
    /// When true (layers and scenes) the anchor does not move the node: its
    /// position is its bottom-left corner, and it scales around its anchor.
    void setIgnoreAnchorForPosition(bool ignore) { assign(ignoreAnchor_, ignore); }
    [[nodiscard]] bool ignoresAnchorForPosition() const { return ignoreAnchor_; }

    // ---- look (used by drawable nodes; cascades to children) ---------------
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t o) { assign(opacity_, o); }
    [[nodiscard]] Color3 color() const { return color_; }
    virtual void setColor(Color3 c) { assign(color_, c); }

    // ---- transforms --------------------------------------------------------
    [[nodiscard]] Affine nodeToParent() const;
    [[nodiscard]] Affine nodeToWorld() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;
    /// The content rectangle transformed into the parent's space (axis-aligned hull).
    [[nodiscard]] Rect boundingBox() const;
    /// Clips what this node and its children draw to `rect` of the parent's
    /// space (none: no clip of its own). The node keeps its place, z-order and
    /// tag among its siblings; only what shows of it outside `rect` goes.
    void setClipInParent(std::optional<Rect> rect) { assign(clipInParent_, rect); }
    [[nodiscard]] const std::optional<Rect>& clipInParent() const { return clipInParent_; }

    // ---- actions -----------------------------------------------------------
    /// Starts `action` on this node and returns it (owned by the engine).
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] int numberOfRunningActions() const;

    // ---- scheduling --------------------------------------------------------
    /// Calls `step` every `interval` seconds of engine time (0 = every frame)
    /// while the node is running; a long frame runs several steps.
    void schedule(const std::string& key, std::function<void()> step, float interval);
    void unschedule(const std::string& key);
    void unscheduleAll();

    // ---- lifecycle ---------------------------------------------------------
    [[nodiscard]] bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Drops actions and scheduled steps of this node and its subtree.
    virtual void cleanup();

    // ---- drawing -----------------------------------------------------------
    /// Draws this node and its children; overridden by drawables via draw().
    void visit(RenderContext& ctx, const Affine& parentToWorld, float parentOpacity);

  protected:
    /// Tells the director that what this node draws changed (when it is on the screen).
    void pictureChanged() const {
        if (running_) redraw::request();
    }
    /// Sets a member of the visible state; a real change asks for a frame.
    template <class T>
    void assign(T& member, const T& value) {
        if (member == value) return;
        member = value;
        pictureChanged();
    }
    /// Draws this node's own content with the given world transform.
    virtual void draw(RenderContext& ctx, const Affine& toWorld, float opacity);
    /// Whether this node's own opacity multiplies into its children's.
    [[nodiscard]] virtual bool cascadesOpacity() const { return true; }
    /// A window-point rectangle that clips this node's drawing and its children's; none by default.
    [[nodiscard]] virtual std::optional<Rect> clipRect(const Affine& toWorld) const {
        (void)toWorld;
        return std::nullopt;
    }

  private:
    friend class ActionManager;
    void attachChild(std::shared_ptr<Node> child, int z, int tag);
    void sortChildren() const;

    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    int z_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    std::optional<Rect> clipInParent_;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    std::uint8_t opacity_ = 255;
    Color3 color_ = kWhite;
    /// Unfinished actions started on this node; at zero, stopping them needs no search.
    int actionEntries_ = 0;
};

}  // namespace eng

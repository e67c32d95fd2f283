/*
 * Keeps the node tree: ownership, sibling order, placement, life cycle and drawing. Parents own
 * children through shared pointers, and children point back through a raw parent_ that attaching,
 * removal and the destructor keep in step. Siblings are ordered by z and then arrival, with
 * re-sorting put off until the list is next read in order. The life-cycle walks use copies of the
 * list, because hooks may change it. Actions and timers are held by the director under the node's
 * address, and cleanup() drops them for a whole subtree.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/render_context.h"

namespace eng {
namespace {

// Ties between equal z-orders are broken by the order children arrived in.
std::uint64_t nextArrival = 1;

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child kept alive elsewhere (a running call-back) must not point at a dead parent.
    for (auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

// ---- tree -------------------------------------------------------------------

void Node::attachChild(std::shared_ptr<Node> child, int z, int tag) {
    if (!child) {
        logLine("addChild: null child ignored");
        return;
    }
    // A node must leave its old parent before joining another; it is not moved across.
    if (child.get() == this || child->parent_ != nullptr) {
        logLine("addChild: the node already has a parent; ignored");
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->orderOfArrival_ = nextArrival++;
    Node* raw = child.get();
    // Appending keeps the order when the last sibling has this z or lower. In a list already
    // marked dirty the place does not matter, as the next sort settles it.
    if (childrenDirty_ || children_.empty() || children_.back()->z_ <= z) {
        children_.push_back(std::move(child));
    } else {
        // The newest child goes after every sibling of its z-order or lower, so
        // the list stays sorted: the board adds pieces under its effects all the time.
        const auto at = std::upper_bound(children_.begin(), children_.end(), z,
                                         [](int zz, const std::shared_ptr<Node>& c) { return zz < c->z_; });
        // With siblings at z 0, 0 and 5, a new child of z 0 goes in at index 2.
        children_.insert(at, std::move(child));
    }
    pictureChanged();
    if (running_) {
        raw->onEnter();
        // The onEnter hook may have removed the child again, so both conditions are checked
        // afresh.
        if (raw->parent_ == this && raw->running_) raw->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto found = std::find_if(children_.begin(), children_.end(),
                              [child](const std::shared_ptr<Node>& c) { return c.get() == child; });
    if (found == children_.end()) return;
    // An index is kept because a hook that adds children can invalidate the iterator.
    const auto at = static_cast<std::size_t>(found - children_.begin());
    // Keeps the child (and so the caller, if it is removing itself) alive through its hooks.
    std::shared_ptr<Node> keep = *found;
    // The hooks run while the child is still in the list with its parent set. Without cleanup, its
    // actions and timers stay registered.
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    // The hooks may have changed the children; look again unless it is still where it was.
    if (at < children_.size() && children_[at] == keep) {
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        // Finds nothing if a hook has already removed the child.
        found = std::find(children_.begin(), children_.end(), keep);
        if (found != children_.end()) children_.erase(found);
    }
    // A hook may have given the child to another parent, and that link must stay.
    if (keep->parent_ == this) keep->parent_ = nullptr;
    pictureChanged();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // removeChild skips a child that a hook has already taken out, and children added by hooks
    // meanwhile remain.
    for (const auto snapshot = children_; const auto& child : snapshot) removeChild(child.get(), cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Reading through children() sorts first, so among equal tags the lowest z wins, then the
    // earliest arrival.
    for (const auto& child : children()) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

const std::vector<std::shared_ptr<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // Arrival numbers are unique, so no two children compare equal and the unstable std::sort
    // cannot shuffle siblings of one z.
    std::sort(children_.begin(), children_.end(), [](const auto& l, const auto& r) {
        return l->z_ != r->z_ ? l->z_ < r->z_ : l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A fresh number puts the child last among its z-order, as if just added, even when z has not
    // changed.
    child->orderOfArrival_ = nextArrival++;
    childrenDirty_ = true;
    pictureChanged();
}

// ---- transforms ---------------------------------------------------------------

Affine Node::nodeToParent() const {
    const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    float x = position_.x;
    float y = position_.y;
    // Here position_ names the unscaled, unrotated lower-left corner, so the anchor lies further
    // in by its own offset.
    if (ignoreAnchor_) {
        x += anchorInPoints.x;
        y += anchorInPoints.y;
    }
    float cosR = 1.0f;
    float sinR = 0.0f;
    if (rotation_ != 0.0f) {
        // Clockwise degrees on screen are negative radians in a y-up frame.
        const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    Affine t{cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, x, y};
    // Shifts the content so that its anchor lands on (x, y). For size 100 x 50, anchor 0.5,
    // position (200, 100) and scale 2 without rotation, tx = 200 - 2 * 50 = 100 and ty = 100 - 2 *
    // 25 = 50, and the centre (50, 25) maps back to (200, 100).
    t.tx += t.a * -anchorInPoints.x + t.c * -anchorInPoints.y;
    t.ty += t.b * -anchorInPoints.x + t.d * -anchorInPoints.y;
    return t;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // Each ancestor multiplies from the left, so the innermost transform is applied first.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    // If a scale on the way up is 0, inverse() gives the identity and the world point comes back
    // unchanged.
    return nodeToWorld().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorld().apply(local);
}

Rect Node::boundingBox() const {
    const Affine t = nodeToParent();
    // All four corners are needed, since rotation can make any of them the extreme: a 100 x 50
    // node turned by 90 degrees has a box of 50 x 100 in its parent's space.
    const Vec2 corners[] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                            t.apply({contentSize_.width, contentSize_.height}),
                            t.apply({0, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- actions --------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    // Ownership of the action passes to the director; the pointer returned is only a handle.
    return Director::get().actions().add(this, std::move(action));
}

void Node::stopAllActions() {
    Director::get().actions().removeAll(this);
}

void Node::stopAction(Action* action) {
    Director::get().actions().remove(this, action);
}

void Node::stopActionByTag(int tag) {
    Director::get().actions().removeByTag(this, tag);
}

Action* Node::getActionByTag(int tag) const {
    return Director::get().actions().byTag(this, tag);
}

int Node::numberOfRunningActions() const {
    return Director::get().actions().count(this);
}

// ---- scheduling -------------------------------------------------------------------

void Node::schedule(const std::string& key, std::function<void()> step, float interval) {
    Director::get().scheduler().schedule(this, key, std::move(step), interval);
}

void Node::unschedule(const std::string& key) {
    Director::get().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    Director::get().scheduler().unscheduleAll(this);
}

// ---- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    // Running first, so a child added by a child's hook is entered exactly once.
    running_ = true;
    pictureChanged();
    for (const auto snapshot = children_; const auto& child : snapshot) {
        // Skips a child that an earlier sibling's hook has removed or already entered.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    for (const auto snapshot = children_; const auto& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pictureChanged();
    // Cleared before the children exit, so a child added by an exit hook is not entered.
    running_ = false;
    for (const auto snapshot = children_; const auto& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    Director& director = Director::get();
    director.actions().removeAll(this);
    director.scheduler().unscheduleAll(this);
    // Goes down the whole subtree, whether or not the nodes are running.
    for (const auto snapshot = children_; const auto& child : snapshot) child->cleanup();
}

// ---- drawing --------------------------------------------------------------------

void Node::visit(RenderContext& ctx, const Affine& parentToWorld, float parentOpacity) {
    if (!visible_) return;
    const Affine toWorld = parentToWorld * nodeToParent();
    const float own = parentOpacity * static_cast<float>(opacity_) / 255.0f;
    // A node that does not cascade, such as ColorLayer, passes on its parent's opacity and leaves
    // its own out.
    const float forChildren = cascadesOpacity() ? own : parentOpacity;
    // This clip is given in the parent's space, so it uses parentToWorld, whereas clipRect() below
    // gets the node's own transform.
    if (clipInParent_) ctx.pushClip(hullOf(quadOf(parentToWorld, *clipInParent_)));
    const std::optional<Rect> clip = clipRect(toWorld);
    if (clip) ctx.pushClip(*clip);
    // The loops below index the live list without a copy, so it must be sorted first and drawing
    // must not add or remove children.
    sortChildren();
    std::size_t i = 0;
    // Children with negative z are drawn behind the node's own picture; i carries over, so the
    // second loop draws the rest on top.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx, toWorld, forChildren);
    draw(ctx, toWorld, own);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx, toWorld, forChildren);
    // Pops mirror the pushes under the same conditions, leaving the clip stack as it was found for
    // the next sibling.
    if (clip) ctx.popClip();
    if (clipInParent_) ctx.popClip();
}

// A plain node only groups and places its children; subclasses override this to draw.
void Node::draw(RenderContext&, const Affine&, float) {}

}  // namespace eng

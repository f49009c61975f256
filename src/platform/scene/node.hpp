#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/owner.hpp"
#include "platform/scene/geometry.hpp"
#include "platform/scene/input.hpp"

namespace slots {

class Renderer;
class Node;

// A weak reference to a node: get() is null once the node is gone. Input routing and the script
// runner hold nodes this way, because a tap may close the popup it landed on.
class NodeHandle {
  public:
    NodeHandle() = default;
    [[nodiscard]] Node* get() const { return alive_.expired() ? nullptr : node_; }
    explicit operator bool() const { return get() != nullptr; }

  private:
    friend class Node;
    NodeHandle(Node* node, std::weak_ptr<void> alive) : node_(node), alive_(std::move(alive)) {}
    Node* node_ = nullptr;
    std::weak_ptr<void> alive_;
};

// World transform and opacity handed down the tree while drawing.
struct DrawState {
    Affine transform;
    float opacity = 1;
};

// A node of the retained scene tree. Position is where the node's anchor point sits in its parent's
// space; size with anchor gives the node's local rectangle (anchor 0.5, 0.5 centres it on the
// position). Scale and rotation (degrees, clockwise) turn about the anchor. Opacity multiplies down
// the tree, so a node's opacity fades its whole subtree (each node is blended on its own; overlapping
// children are not flattened into one picture first, unless the node is drawn as a group). Children
// draw in z order, ties
// in the order they were added; later draws on top and is hit first.
class Node {
  public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    [[nodiscard]] Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    [[nodiscard]] Vec2 scale() const { return scale_; }
    void setScale(Vec2 s) { scale_ = s; }
    void setScale(float s) { scale_ = {s, s}; }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    [[nodiscard]] Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    [[nodiscard]] Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }

    // The node's own rectangle in its local space.
    [[nodiscard]] Rect localBounds() const;
    [[nodiscard]] Affine localTransform() const;
    [[nodiscard]] Affine worldTransform() const;
    [[nodiscard]] Vec2 toWorld(Vec2 local) const { return worldTransform().apply(local); }
    [[nodiscard]] Vec2 toLocal(Vec2 world) const { return worldTransform().inverse().apply(world); }
    // Centre of the node's rectangle in design coordinates (where a scripted tap lands).
    [[nodiscard]] Vec2 worldCenter() const { return toWorld(localBounds().center()); }
    [[nodiscard]] Rect worldBounds() const { return transformedBounds(worldTransform(), localBounds()); }

    [[nodiscard]] float opacity() const { return opacity_; }
    void setOpacity(float o) { opacity_ = o; }
    [[nodiscard]] float worldOpacity() const;

    [[nodiscard]] bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // Visible itself and every ancestor visible: what a player can see, barring opacity.
    [[nodiscard]] bool visibleInTree() const;

    [[nodiscard]] int zOrder() const { return zOrder_; }
    void setZOrder(int z);

    // Input. Only interactive nodes receive pointer events. A node with interactable children off
    // (a disabled group) shuts input off for its whole subtree. A modal node takes every pointer that
    // reaches it, inside or outside its rectangle, so nothing drawn under it can be touched. A node
    // that clips its children also stops them from being hit outside its rectangle.
    [[nodiscard]] bool interactive() const { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }
    [[nodiscard]] bool childrenInteractable() const { return childrenInteractable_; }
    void setChildrenInteractable(bool on) { childrenInteractable_ = on; }
    [[nodiscard]] bool modal() const { return modal_; }
    void setModal(bool on) { modal_ = on; }
    [[nodiscard]] bool clipsChildren() const { return clipsChildren_; }
    void setClipsChildren(bool on) { clipsChildren_ = on; }
    // While set, the node and its subtree are drawn as they look at the scale `rest` and full
    // opacity (and, when `turned`, unturned), into one picture that is shown at the node's own
    // scale, opacity and angle (where the renderer draws groups): a popup growing in stretches
    // one picture, a turning wheel turns one picture, not each of their parts.
    void setDrawnAsGroup(std::optional<Vec2> rest, bool turned = false) {
        groupRest_ = rest;
        groupTurned_ = turned;
    }

    // Plain tap and long-press callbacks for nodes that need no widget of their own.
    void setOnTap(std::function<void()> fn) { onTapFn_ = std::move(fn); }
    void setOnLongPress(std::function<void()> fn) { onLongPressFn_ = std::move(fn); }

    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] Node& root();

    template <class T>
    T& addChild(std::unique_ptr<T> child) {
        T& ref = *child;
        adopt(std::unique_ptr<Node>(std::move(child)));
        return ref;
    }
    template <class T = Node, class... Args>
    T& emplaceChild(Args&&... args) {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Takes a child out of the tree and hands it back; null when `child` is not a child of this node.
    [[nodiscard]] std::unique_ptr<Node> detachChild(Node& child);
    // Removes this node from its parent and deletes it at the end of the frame (Stage::advance), so
    // a node may remove itself or its siblings from inside an input or update callback.
    void destroy();
    void destroyChildren();

    [[nodiscard]] const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    [[nodiscard]] std::vector<Node*> childrenInDrawOrder() const;
    [[nodiscard]] Node* child(std::string_view name) const;
    // First descendant with this name, depth first in draw order.
    [[nodiscard]] Node* find(std::string_view name) const;
    // "a/b/c": child a of this node, its child b, its child c. An empty segment matches nothing.
    [[nodiscard]] Node* findPath(std::string_view path) const;
    template <class T>
    [[nodiscard]] T* findPathAs(std::string_view path) const {
        return dynamic_cast<T*>(findPath(path));
    }
    // Names from the root down to this node, "root/scene/lobby/play", for messages.
    [[nodiscard]] std::string path() const;

    [[nodiscard]] NodeHandle handle() { return NodeHandle(this, alive_); }
    // Tasks and tweens that animate this node bind to this owner, so they end with the node.
    [[nodiscard]] const Owner& owner() const { return owner_; }

    // Called once per frame for every node of the tree in draw order, invisible ones included.
    virtual void update(float dt);
    // Draws the node's own content; the tree walk draws the children afterwards.
    virtual void draw(Renderer& renderer, const DrawState& state) const;
    // Whether a design-space point lands on this node; by default inside its local rectangle.
    [[nodiscard]] virtual bool hitTest(Vec2 world) const;
    // What the node shows that no text of it says, in words, for the state dump of a scripted run
    // (the symbols a reel shows); empty for most nodes.
    [[nodiscard]] virtual std::string shownState() const { return {}; }

    virtual void onPress(const PointerEvent& event);
    virtual void onRelease(const PointerEvent& event, bool inside);
    virtual void onTap(const PointerEvent& event);
    virtual void onLongPress(const PointerEvent& event);
    // Only a node that does something on a long press turns a held press into one; on any other
    // node a slow tap is still a tap.
    [[nodiscard]] virtual bool acceptsLongPress() const { return static_cast<bool>(onLongPressFn_); }
    // A node that accepts drags (a scroll list, a slider) takes over a press on itself or on any of
    // its descendants once the pointer has moved far enough.
    [[nodiscard]] virtual bool acceptsDrag() const { return false; }
    virtual void onDragBegin(const PointerEvent& event);
    virtual void onDrag(const PointerEvent& event);
    virtual void onDragEnd(const PointerEvent& event);
    // Keyboard focus, for input fields.
    [[nodiscard]] virtual bool acceptsFocus() const { return false; }
    virtual void onFocus(bool focused);
    virtual void onTextInput(std::string_view text);
    virtual void onKey(Key key);

    void updateTree(float dt);
    void drawTree(Renderer& renderer, const DrawState& parentState) const;

  private:
    void adopt(std::unique_ptr<Node> child);
    void drawContent(Renderer& renderer, const DrawState& state) const;

    std::string name_;
    Vec2 position_{0, 0};
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    Vec2 size_{0, 0};
    Vec2 anchor_{0.5f, 0.5f};
    float opacity_ = 1;
    bool visible_ = true;
    int zOrder_ = 0;
    bool interactive_ = false;
    bool childrenInteractable_ = true;
    bool modal_ = false;
    bool clipsChildren_ = false;
    std::optional<Vec2> groupRest_;
    bool groupTurned_ = false;
    std::function<void()> onTapFn_;
    std::function<void()> onLongPressFn_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    Owner owner_;
};

// Nodes removed with destroy() wait here until the end of the frame.
void flushDestroyedNodes();

}  // namespace slots

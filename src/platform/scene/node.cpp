/*
 * Keeps a tree in which parents own their children, and walks it to place, update, draw and look
 * up nodes. Transforms and opacity are stored relative to the parent and combined on demand, so
 * moving a node needs no refresh below it. destroy() unlinks a node at once but parks it in a
 * shared list, and flushDestroyedNodes() deletes it later, so pointers held by a running walk or
 * callback stay valid until then.
 */
#include "platform/scene/node.hpp"

#include <algorithm>

#include "platform/scene/renderer.hpp"

namespace slots {

namespace {

// Never freed: the game's stage is itself a static and may flush while the program exits.
std::vector<std::unique_ptr<Node>>& destroyedNodes() {
    static auto* nodes = new std::vector<std::unique_ptr<Node>>();
    return *nodes;
}

}  // namespace

void flushDestroyedNodes() {
    // Deleting a node may destroy more nodes (a scene's controller closing its popups), so drain
    // until nothing is left.
    auto& pending = destroyedNodes();
    while (!pending.empty()) {
        // The batch is moved out first because destructors may call destroy(), which appends to
        // the pending list while the batch is being cleared.
        auto batch = std::move(pending);
        pending.clear();
        batch.clear();
    }
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

Rect Node::localBounds() const {
    return {-anchor_.x * size_.x, -anchor_.y * size_.y, size_.x, size_.y};
}

// The rightmost factor acts first: scale, then rotation, then translation. With position (100,
// 50), rotation 90 and scale 2, the local point (10, 0) becomes (20, 0), then (0, 20), then (100,
// 70).
Affine Node::localTransform() const {
    Affine m = Affine::translation(position_);
    if (rotation_ != 0) m = m * Affine::rotationDegrees(rotation_);
    if (scale_.x != 1 || scale_.y != 1) m = m * Affine::scaling(scale_);
    return m;
}

Affine Node::worldTransform() const {
    Affine m = localTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) m = p->localTransform() * m;
    return m;
}

float Node::worldOpacity() const {
    float o = opacity_;
    for (const Node* p = parent_; p != nullptr; p = p->parent_) o *= p->opacity_;
    return o;
}

bool Node::visibleInTree() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// Nothing is re-sorted here; childrenInDrawOrder() sorts each time it is called.
void Node::setZOrder(int z) {
    zOrder_ = z;
}

Node& Node::root() {
    Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return *n;
}

void Node::adopt(std::unique_ptr<Node> child) {
    if (!child) return;
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<Node> Node::detachChild(Node& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

// A second call on a node already waiting for deletion finds no parent and returns, so the node is
// not queued twice.
void Node::destroy() {
    visible_ = false;
    interactive_ = false;
    if (parent_ == nullptr) return;  // a root belongs to whoever made it
    destroyedNodes().push_back(parent_->detachChild(*this));
}

void Node::destroyChildren() {
    while (!children_.empty()) children_.back()->destroy();
}

// Returns a snapshot, so callers can loop over it while children_ changes. The stable sort keeps
// insertion order among equals: A, B, C with z 1, 0, 1 come out as B, A, C.
std::vector<Node*> Node::childrenInDrawOrder() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(),
                     [](const Node* l, const Node* r) { return l->zOrder_ < r->zOrder_; });
    return out;
}

Node* Node::child(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

// A child's whole subtree is searched before its next sibling. Among children sharing a name this
// takes the first in draw order, while child() takes the first added.
Node* Node::find(std::string_view name) const {
    for (Node* c : childrenInDrawOrder()) {
        if (c->name_ == name) return c;
        if (Node* found = c->find(name)) return found;
    }
    return nullptr;
}

Node* Node::findPath(std::string_view path) const {
    const Node* at = this;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // Also ends paths such as "a/" or "a//b", which leave an empty segment after a is found.
        if (segment.empty()) return nullptr;
        Node* next = at->child(segment);
        if (next == nullptr) return nullptr;
        if (slash == std::string_view::npos) return next;
        at = next;
        path.remove_prefix(slash + 1);
    }
}

std::string Node::path() const {
    std::string out = name_;
    for (const Node* p = parent_; p != nullptr; p = p->parent_) out = p->name_ + "/" + out;
    return out;
}

void Node::update(float) {}
void Node::draw(Renderer&, const DrawState&) const {}

bool Node::hitTest(Vec2 world) const {
    return localBounds().contains(toLocal(world));
}

void Node::onPress(const PointerEvent&) {}
void Node::onRelease(const PointerEvent&, bool) {}

void Node::onTap(const PointerEvent&) {
    // A copy: the callback may destroy this node and with it the stored function.
    if (auto fn = onTapFn_) fn();
}

// Copied for the same reason as in onTap().
void Node::onLongPress(const PointerEvent&) {
    if (auto fn = onLongPressFn_) fn();
}

void Node::onDragBegin(const PointerEvent&) {}
void Node::onDrag(const PointerEvent&) {}
void Node::onDragEnd(const PointerEvent&) {}
void Node::onFocus(bool) {}
void Node::onTextInput(std::string_view) {}
void Node::onKey(Key) {}

// The snapshot is taken after update(), so children a node adds in its own update run in this
// pass; those added to it during the loop wait for the next.
void Node::updateTree(float dt) {
    update(dt);
    // Children may be added or destroyed by an update; destroyed ones stay alive until the end of the
    // frame, so the snapshot stays valid, and a node that left this parent is skipped.
    for (Node* c : childrenInDrawOrder()) {
        if (c->parent_ == this) c->updateTree(dt);
    }
}

void Node::drawTree(Renderer& renderer, const DrawState& parentState) const {
    if (!visible_) return;
    DrawState state{parentState.transform * localTransform(), parentState.opacity * opacity_};
    if (state.opacity <= 0.0f) return;
    // At rest scale, full opacity and no separate turn, the picture would equal a plain draw, so
    // the group is skipped.
    if (groupRest_ && (scale_.x != groupRest_->x || scale_.y != groupRest_->y || opacity_ < 1 ||
                       (groupTurned_ && rotation_ != 0))) {
        Affine local = Affine::translation(position_);
        if (rotation_ != 0 && !groupTurned_) local = local * Affine::rotationDegrees(rotation_);
        const DrawState rest{parentState.transform * local * Affine::scaling(*groupRest_), 1};
        // The transform undoes the rest pose and applies the current one. With rest scale 1, scale
        // 0.7 and x position 100 under an identity parent, x maps to 30 + 0.7x, so 200 lands at
        // 170. Opacity is applied here once, hence the 1 in rest. If the renderer refuses the
        // group, the plain draw below takes over.
        if (renderer.beginGroup(state.transform * rest.transform.inverse(), state.opacity)) {
            drawContent(renderer, rest);
            renderer.endGroup();
            return;
        }
    }
    drawContent(renderer, state);
}

void Node::drawContent(Renderer& renderer, const DrawState& state) const {
    draw(renderer, state);
    if (children_.empty()) return;
    // Pushed after draw(), so the node's own content is not clipped. The clip is an axis-aligned
    // box, so a rotated node clips to its bounding rectangle.
    if (clipsChildren_) renderer.pushClip(transformedBounds(state.transform, localBounds()));
    for (const Node* c : childrenInDrawOrder()) c->drawTree(renderer, state);
    if (clipsChildren_) renderer.popClip();
}

}  // namespace slots

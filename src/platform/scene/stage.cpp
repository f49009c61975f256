#include "platform/scene/stage.hpp"

#include <cmath>
#include <vector>

#include "platform/scene/renderer.hpp"

namespace slots {

namespace {

// The topmost interactive node under `p` within `n`, children before their parent and later
// siblings first. `blocked` turns true when a modal node swallowed the point.
Node* hitIn(Node& n, Vec2 p, bool& blocked) {
    // Returning here also means a hidden modal node blocks nothing.
    if (!n.visible()) return nullptr;
    const bool inside = n.hitTest(p);
    if (n.childrenInteractable() && (!n.clipsChildren() || inside)) {
        const auto kids = n.childrenInDrawOrder();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (Node* hit = hitIn(**it, p, blocked)) return hit;
            // A modal sibling swallowed the point, so neither the siblings below it nor any
            // ancestor may take it.
            if (blocked) return nullptr;
        }
    }
    if (n.interactive() && inside) return &n;
    // The node's bounds don't matter here: a modal node blocks points outside itself as well.
    if (n.modal()) blocked = true;
    return nullptr;
}

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

namespace {
// Every stage by its root node, so a node can find the stage it is on.
std::vector<Stage*>& allStages() {
    static std::vector<Stage*> stages;
    return stages;
}
}  // namespace

Stage* Stage::of(const Node& node) {
    const Node* top = &node;
    while (top->parent() != nullptr) top = top->parent();
    for (Stage* stage : allStages()) {
        if (&stage->root() == top) return stage;
    }
    return nullptr;
}

Stage::Stage() : root_(std::make_unique<Node>("root")) {
    allStages().push_back(this);
    sceneLayer_ = &root_->emplaceChild<Node>("scene");
    overlayLayer_ = &root_->emplaceChild<Node>("overlay");
    root_->setAnchor({0, 0});
    sceneLayer_->setAnchor({0, 0});
    overlayLayer_->setAnchor({0, 0});
}

Stage::~Stage() {
    std::erase(allStages(), this);
    root_.reset();
    flushDestroyedNodes();
}

Node& Stage::setScene(std::unique_ptr<Node> scene) {
    // destroy only marks the old scene for the later flush, so a handler running inside that scene
    // can safely be the one replacing it.
    if (Node* old = scene_.get()) old->destroy();
    Node& added = sceneLayer_->addChild(std::move(scene));
    scene_ = added.handle();
    return added;
}

Node* Stage::hitTest(Vec2 design) const {
    bool blocked = false;
    return hitIn(*root_, design, blocked);
}

void Stage::pointerDown(Vec2 design) {
    // One press at a time: a second one is ignored until the first is released or cancelled.
    if (pressing_) return;
    pressing_ = true;
    dragging_ = false;
    longPressed_ = false;
    heldFor_ = 0;
    sinceMove_ = 0;
    start_ = last_ = design;
    velocity_ = {0, 0};
    dragger_ = {};
    Node* target = hitTest(design);
    target_ = target != nullptr ? target->handle() : NodeHandle{};
    if (target != nullptr) target->onPress({design, start_, {0, 0}, {0, 0}});
}

void Stage::pointerMove(Vec2 design) {
    if (!pressing_) return;
    const Vec2 delta = design - last_;
    // The floor of 1/120 s keeps two moves within one frame from dividing by zero. A move of 10
    // units after 0.02 s adds 350 units per second to 30% of the old velocity.
    const float interval = std::max(sinceMove_, 1.0f / 120.0f);
    velocity_ = velocity_ * 0.3f + delta * (0.7f / interval);
    last_ = design;
    sinceMove_ = 0;
    if (!dragging_ && !longPressed_ && length(design - start_) >= kDragThreshold) {
        // If no ancestor accepts drags, dragging_ stays false and the press can still end as a
        // tap.
        for (Node* n = target_.get(); n != nullptr; n = n->parent()) {
            if (n->acceptsDrag()) {
                dragger_ = n->handle();
                break;
            }
        }
        if (Node* dragger = dragger_.get()) {
            dragging_ = true;
            if (Node* target = target_.get(); target != nullptr && target != dragger) {
                // The pressed node loses the press to the dragger, so it is released as if outside
                // and gets no tap.
                target->onRelease({design, start_, delta, {0, 0}}, false);
            }
            dragger->onDragBegin({design, start_, {0, 0}, {0, 0}});
            // The first drag event carries the whole way from the press point, so the distance
            // used up by the threshold isn't lost.
            if (Node* d = dragger_.get()) d->onDrag({design, start_, design - start_, velocity_});
            return;
        }
    }
    if (dragging_) {
        if (Node* dragger = dragger_.get()) dragger->onDrag({design, start_, delta, velocity_});
    }
}

void Stage::pointerUp(Vec2 design) {
    if (!pressing_) return;
    // Counts the last stretch: a release 16 or more units from the press, with no move between,
    // still becomes a drag.
    pointerMove(design);
    pressing_ = false;
    // A finger that stopped before lifting throws nothing.
    const Vec2 velocity = sinceMove_ > 0.1f ? Vec2{0, 0} : velocity_;
    const PointerEvent event{design, start_, {0, 0}, velocity};
    if (dragging_) {
        dragging_ = false;
        if (Node* dragger = dragger_.get()) {
            // A dragger that was also the pressed node got no release when the drag began, so it
            // gets one now.
            if (dragger == target_.get()) dragger->onRelease(event, dragger->hitTest(design));
            if (Node* d = dragger_.get()) d->onDragEnd(event);
        }
        target_ = {};
        dragger_ = {};
        return;
    }
    Node* target = target_.get();
    target_ = {};
    if (target == nullptr) {
        focus(nullptr);
        return;
    }
    const bool inside = target->hitTest(design);
    NodeHandle keep = target->handle();
    target->onRelease(event, inside);
    // Neither a release outside nor a long press changes the focus. keep is checked again after
    // focus, because the focus callbacks run code too.
    if (!inside || longPressed_ || keep.get() == nullptr) return;
    focus(target->acceptsFocus() ? target : nullptr);
    if (keep.get() != nullptr) target->onTap(event);
}

void Stage::pointerCancel() {
    if (!pressing_) return;
    pressing_ = false;
    // Zero velocity keeps a cancelled drag from starting a glide in a scroll list.
    const PointerEvent event{last_, start_, {0, 0}, {0, 0}};
    if (Node* target = target_.get()) target->onRelease(event, false);
    if (dragging_) {
        if (Node* dragger = dragger_.get()) dragger->onDragEnd(event);
    }
    dragging_ = false;
    target_ = {};
    dragger_ = {};
}

void Stage::keyDown(Key key) {
    if (Node* field = focused_.get()) {
        if (key == Key::Escape) {
            focus(nullptr);
        } else {
            field->onKey(key);
        }
        return;
    }
    if (key == Key::Escape) {
        if (auto fn = backHandler_) fn();
    } else if (auto fn = keyHandler_) {
        fn(key);
    }
}

void Stage::textInput(std::string_view text) {
    if (Node* field = focused_.get()) field->onTextInput(text);
}

void Stage::focus(Node* node) {
    Node* old = focused_.get();
    if (old == node) return;
    // Updated before the callbacks, so they already see the new focus.
    focused_ = node != nullptr ? node->handle() : NodeHandle{};
    if (old != nullptr) old->onFocus(false);
    if (node != nullptr) node->onFocus(true);
}

void Stage::advance(float dt) {
    sinceMove_ += dt;
    if (pressing_ && !dragging_ && !longPressed_) {
        heldFor_ += dt;
        Node* target = target_.get();
        // At 0.2 s a frame this fires on the third frame, while the pointer is still down. A
        // target that doesn't accept long presses can be held for any time and still be tapped.
        if (target != nullptr && heldFor_ >= kLongPressSeconds && target->acceptsLongPress()) {
            longPressed_ = true;
            target->onLongPress({last_, start_, {0, 0}, {0, 0}});
        }
    }
    root_->updateTree(dt);
    // Last, so nodes destroyed during the update stay valid until the walk over the tree is over.
    flushDestroyedNodes();
}

void Stage::draw(Renderer& renderer) const {
    root_->drawTree(renderer, DrawState{});
}

// When both layers hold the same relative path, the overlay's node wins.
Node* Stage::findPath(std::string_view path) const {
    if (Node* n = root_->findPath(path)) return n;
    if (Node* n = overlayLayer_->findPath(path)) return n;
    return sceneLayer_->findPath(path);
}

Stage& stage() {
    // Never deleted: nodes left on it at exit may belong to services that are already gone.
    static auto* instance = new Stage();
    return *instance;
}

}  // namespace slots

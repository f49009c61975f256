#include "platform/scene/scroll_list.hpp"

#include <algorithm>
#include <cmath>

namespace slots {

namespace {

constexpr float kFriction = 3.5f;     // per second: the glide loses most of its speed in about a second
constexpr float kStopSpeed = 8.0f;    // design units per second
constexpr float kSpringBack = 14.0f;  // per second, pulling an over-scrolled list back to its end
constexpr float kMaxSpeed = 6000.0f;

}  // namespace

ScrollList::ScrollList(std::string name, Axis axis) : Node(std::move(name)), axis_(axis) {
    setInteractive(true);
    setClipsChildren(true);
    content_ = &emplaceChild<Node>("content");
    content_->setAnchor({0, 0});
    placeContent();
}

float ScrollList::maxOffset() const {
    const float view = axis_ == Axis::Vertical ? size().y : size().x;
    return std::max(0.0f, contentLength_ - view);
}

void ScrollList::setOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    velocity_ = 0;
    placeContent();
}

void ScrollList::placeContent() {
    const Rect box = localBounds();
    if (axis_ == Axis::Vertical) {
        content_->setPosition({box.x, box.y - offset_});
    } else {
        content_->setPosition({box.x - offset_, box.y});
    }
}

void ScrollList::onPress(const PointerEvent&) {
    velocity_ = 0;
}

void ScrollList::onDragBegin(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollList::onDrag(const PointerEvent& event) {
    const Vec2 local = worldTransform().inverse().applyVector(event.delta);
    float delta = axis_ == Axis::Vertical ? local.y : local.x;
    // Past an end the content follows the finger at half speed, so the edge is felt.
    if (offset_ < 0 || offset_ > maxOffset()) delta *= 0.5f;
    offset_ -= delta;
    placeContent();
}

void ScrollList::onDragEnd(const PointerEvent& event) {
    dragging_ = false;
    const Vec2 local = worldTransform().inverse().applyVector(event.velocity);
    velocity_ = std::clamp(-(axis_ == Axis::Vertical ? local.y : local.x), -kMaxSpeed, kMaxSpeed);
}

void ScrollList::update(float dt) {
    placeContent();  // the list may have been resized since the last frame
    if (dragging_ || dt <= 0) return;
    const float limit = maxOffset();
    if (offset_ < 0 || offset_ > limit) {
        const float target = offset_ < 0 ? 0.0f : limit;
        velocity_ = 0;
        offset_ = target + (offset_ - target) * std::exp(-kSpringBack * dt);
        if (std::abs(offset_ - target) < 0.5f) offset_ = target;
        placeContent();
        return;
    }
    if (velocity_ == 0) return;
    offset_ += velocity_ * dt;
    velocity_ *= std::exp(-kFriction * dt);
    if (std::abs(velocity_) < kStopSpeed) velocity_ = 0;
    placeContent();
}

}  // namespace slots

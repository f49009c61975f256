#pragma once

#include "platform/scene/node.hpp"

namespace slots {

// A clipped window onto a taller (or wider) content node. Dragging moves the content; on release it
// keeps gliding with the release velocity and slows to a stop; it never rests beyond its ends.
// Rows go into content(), laid out by the caller, with the content's top-left at the list's top-left.
class ScrollList : public Node {
  public:
    enum class Axis { Vertical, Horizontal };

    explicit ScrollList(std::string name = {}, Axis axis = Axis::Vertical);

    [[nodiscard]] Node& content() { return *content_; }
    // Length of the content along the axis; the scroll range is content length minus view length.
    void setContentLength(float length) { contentLength_ = length; }
    [[nodiscard]] float offset() const { return offset_; }
    void setOffset(float offset);
    [[nodiscard]] float maxOffset() const;
    [[nodiscard]] bool moving() const { return velocity_ != 0; }

    [[nodiscard]] bool acceptsDrag() const override { return true; }
    void onPress(const PointerEvent& event) override;
    void onDragBegin(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onDragEnd(const PointerEvent& event) override;
    void update(float dt) override;

  private:
    void placeContent();

    Axis axis_;
    Node* content_;
    float contentLength_ = 0;
    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
};

}  // namespace slots

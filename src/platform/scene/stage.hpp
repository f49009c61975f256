#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/scene/input.hpp"
#include "platform/scene/node.hpp"

namespace slots {

class Renderer;

// The root of everything drawn, in the 1920x1080 design space, with two layers: the scene (the
// lobby, a machine screen) and the overlay above it (popups, toasts, the fade). It turns pointer
// events into taps, long presses and drags on the topmost interactive node, sends keys to the
// focused input field, and hands the back key to whoever listens.
class Stage {
  public:
    static constexpr Vec2 kDesignSize{1920, 1080};
    static constexpr float kLongPressSeconds = 0.5f;
    static constexpr float kDragThreshold = 16;  // design units before a press becomes a drag

    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The stage a node is on; null for a node in no stage's tree.
    [[nodiscard]] static Stage* of(const Node& node);

    [[nodiscard]] Node& root() { return *root_; }
    [[nodiscard]] Node& sceneLayer() { return *sceneLayer_; }
    [[nodiscard]] Node& overlayLayer() { return *overlayLayer_; }
    // Replaces what the scene layer shows; the old scene is destroyed at the end of the frame.
    Node& setScene(std::unique_ptr<Node> scene);
    [[nodiscard]] Node* scene() const { return scene_.get(); }

    void pointerDown(Vec2 design);
    void pointerMove(Vec2 design);
    void pointerUp(Vec2 design);
    // The window lost the pointer (focus change): the press ends with no tap.
    void pointerCancel();
    [[nodiscard]] bool pointerHeld() const { return pressing_; }

    // Escape goes to the back handler unless an input field has focus (then it just unfocuses); the
    // other keys go to the focused field, or else to the key handler.
    void keyDown(Key key);
    void textInput(std::string_view text);
    void setBackHandler(std::function<void()> fn) { backHandler_ = std::move(fn); }
    // The other keys, while no input field has focus.
    void setKeyHandler(std::function<void(Key)> fn) { keyHandler_ = std::move(fn); }
    void focus(Node* node);
    [[nodiscard]] Node* focused() const { return focused_.get(); }

    // Counts the held press toward a long press, updates every node, then deletes destroyed nodes.
    void advance(float dt);
    void draw(Renderer& renderer) const;

    // The node a pointer at this point would reach: topmost interactive, honouring modal nodes,
    // clipping, visibility and disabled groups. Null when nothing takes it (or a modal swallows it).
    [[nodiscard]] Node* hitTest(Vec2 design) const;
    // Looks a path up from the root ("scene/lobby/settings"), then within the overlay, then within
    // the scene layer, so scripts can say "settings_popup/close" or "lobby/settings".
    [[nodiscard]] Node* findPath(std::string_view path) const;

  private:
    std::unique_ptr<Node> root_;
    Node* sceneLayer_;
    Node* overlayLayer_;
    NodeHandle scene_;
    NodeHandle target_;
    NodeHandle dragger_;
    NodeHandle focused_;
    std::function<void()> backHandler_;
    std::function<void(Key)> keyHandler_;
    bool pressing_ = false;
    bool dragging_ = false;
    bool longPressed_ = false;
    float heldFor_ = 0;
    Vec2 start_{0, 0};
    Vec2 last_{0, 0};
    Vec2 velocity_{0, 0};
    float sinceMove_ = 0;
};

// The game's stage, made on first use.
Stage& stage();

}  // namespace slots

#pragma once

#include <deque>

#include "platform/scene/node.hpp"

namespace slots {

// The glowing trail behind a falling plinko ball: the ball's last positions drawn as dots that
// shrink and fade the further back they lie. Off while the ball waits in the holder.
class PlinkoBallTrail : public Node {
  public:
    static constexpr std::size_t kDots = 10;

    explicit PlinkoBallTrail(float ballRadius);

    void setOn(bool on);
    [[nodiscard]] bool on() const { return on_; }
    // The ball's position this frame; kept while the trail is on.
    void follow(Vec2 ballPosition);
    [[nodiscard]] std::size_t dots() const { return trail_.size(); }

    void draw(Renderer& renderer, const DrawState& state) const override;

  private:
    float radius_;
    bool on_ = false;
    std::deque<Vec2> trail_;
};

}  // namespace slots

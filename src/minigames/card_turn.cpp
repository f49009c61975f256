#include "minigames/card_turn.hpp"

#include <cmath>

#include "platform/core/easing.hpp"
#include "platform/scene/node.hpp"

namespace slots {

namespace {

constexpr double kLeg = 0.3;
constexpr float kLift = 1.2f;
constexpr float kEdgeLean = -5.0f;
constexpr float kDegrees = 3.14159265f / 180.0f;

// A turn of `yaw` degrees about the upright axis at scale `scale`.
void pose(Node& card, float scale, float yaw) {
    card.setScale(Vec2{scale * std::cos(yaw * kDegrees), scale});
    card.setRotation(kEdgeLean * yaw / 90.0f);
}

}  // namespace

Tween cardTurn(Node& card, std::function<void()> atEdge) {
    Node* target = &card;
    const float rest = card.scale().y;
    // The growth runs linearly beside the eased turn, so both are one progress step.
    return Tween::sequence()
        .append(Tween::progress(kLeg, Ease::Linear,
                                [target, rest](float t) {
                                    pose(*target, rest + (kLift - rest) * t, 90.0f * ease(Ease::InSine, t));
                                }))
        .appendCallback(std::move(atEdge))
        .append(Tween::to(90.0f, 0.0f, kLeg, Ease::OutSine, [target](float yaw) { pose(*target, kLift, yaw); }))
        .append(Tween::to(kLift, rest, kLeg, Ease::InQuad, [target](float s) { target->setScale(s); }));
}

}  // namespace slots

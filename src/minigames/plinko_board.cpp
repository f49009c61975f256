/*
 * Builds the plinko field as static bodies in a physics world and turns raw contacts into two game
 * events, a peg hit and a cell entry. A ball is spawned, moved with carryTo() while it waits,
 * released, and then driven by advance(), which also frees balls that stop moving. Contacts reach
 * onContact(), which raises onPegHit or onCellEnter. The ids in balls_ and stillFor_ must be added
 * and removed together.
 */
#include "minigames/plinko_board.hpp"

#include <algorithm>
#include <string>

namespace slots {

namespace {

constexpr PhysicsMaterial kPegMaterial{1.0f, 0.1f, 0.45f};
constexpr PhysicsMaterial kWallMaterial{1.0f, 0.1f, 0.3f};
constexpr PhysicsMaterial kBallMaterial{1.0f, 0.1f, 0.4f};
constexpr const char* kWallTag = "Wall";
constexpr const char* kCellTag = "Cell";

}  // namespace

PlinkoBoard::PlinkoBoard() : world_({0, kGravity}) {
    const float w = cellWidth();
    // Rows alternate between pegs over the cell dividers and pegs over the cell centres.
    for (int row = 0; row < kRows; ++row) {
        const float y = kFirstRowY + kRowGap * static_cast<float>(row);
        const bool overCentres = row % 2 == 1;
        for (int i = 0; i <= kCells; ++i) {
            const float x = -kHalfWidth + w * static_cast<float>(i) + (overCentres ? w / 2 : 0);
            // With cells 133.3 wide, an even row runs from -600 to 600 and both end pegs are
            // dropped here, leaving 8. An odd row is shifted by 66.7, runs from -533.3 to 533.3
            // and loses only the tenth peg, at 666.7, leaving 9.
            if (x <= -kHalfWidth + kBallRadius || x >= kHalfWidth - kBallRadius) continue;
            pegs_.push_back({x, y});
            world_.addStaticCircle({x, y}, kPegRadius, kPegTag, kPegMaterial);
        }
    }
    const float height = kCellBottom + 40;
    // Boxes are given as centre and half extents. With height at 960, the side walls span y from
    // -200 to 960 and their inner faces sit at x = -600 and 600.
    world_.addStaticBox({-kHalfWidth - 20, height / 2 - 100}, {20, height / 2 + 100}, kWallTag,
                        kWallMaterial);
    world_.addStaticBox({kHalfWidth + 20, height / 2 - 100}, {20, height / 2 + 100}, kWallTag, kWallMaterial);
    world_.addStaticBox({0, kCellBottom + 20}, {kHalfWidth + 40, 20}, kWallTag, kWallMaterial);
    for (int i = 1; i < kCells; ++i) {
        const float x = -kHalfWidth + w * static_cast<float>(i);
        world_.addStaticBox({x, (kCellTop + kCellBottom) / 2}, {5, (kCellBottom - kCellTop) / 2}, kWallTag,
                            kWallMaterial);
    }
    for (int i = 0; i < kCells; ++i) {
        // Areas are added in cell order because onContact() takes the position in cellAreas_ as
        // the cell number.
        cellAreas_.push_back(
            world_.addTriggerBox({cellCenterX(i), kCellBottom - 30}, {w / 2 - 12, 25}, kCellTag));
    }
    world_.setContactListener([this](const PhysicsContact& c) { onContact(c); });
}

float PlinkoBoard::cellCenterX(int cell) const {
    return -kHalfWidth + cellWidth() * (static_cast<float>(cell) + 0.5f);
}

BodyId PlinkoBoard::spawnBall(Vec2 at) {
    const BodyId ball = world_.addBall(at, kBallRadius, kBallTag, kBallMaterial);
    balls_.push_back(ball);
    stillFor_[ball] = 0;
    return ball;
}

void PlinkoBoard::release(BodyId ball, Vec2 velocity) {
    world_.release(ball, velocity);
}

void PlinkoBoard::removeBall(BodyId ball) {
    world_.remove(ball);
    balls_.erase(std::remove(balls_.begin(), balls_.end(), ball), balls_.end());
    stillFor_.erase(ball);
}

void PlinkoBoard::removeAllBalls() {
    for (BodyId ball : balls_) world_.remove(ball);
    balls_.clear();
    stillFor_.clear();
}

void PlinkoBoard::advance(double dt, const std::function<void()>& carry) {
    world_.advance(dt, carry);
    // A ball that comes to rest on a peg's crown or a divider's top would wait there for ever; a
    // nudge to one side (alternating by ball, so a run replays the same) sends it on.
    for (BodyId ball : balls_) {
        if (!world_.falling(ball)) continue;
        const Vec2 v = world_.velocity(ball);
        double& still = stillFor_[ball];
        // A sample at 8 units per second or faster sets the timer back to zero, so only an
        // unbroken 0.4 seconds of stillness earns a nudge.
        still = v.x * v.x + v.y * v.y < kStillSpeed * kStillSpeed ? still + dt : 0;
        if (still >= kStillSeconds) {
            still = 0;
            world_.release(ball, {ball % 2 == 0 ? kNudgeSpeed : -kNudgeSpeed, -kNudgeSpeed});
        }
    }
}

void PlinkoBoard::onContact(const PhysicsContact& contact) {
    BodyId ball = contact.a;
    BodyId other = contact.b;
    // The ball may be either body of the pair, so it is moved to the first place; a pair with no
    // ball is ignored.
    if (world_.tag(ball) != kBallTag) std::swap(ball, other);
    if (world_.tag(ball) != kBallTag) return;
    if (contact.sensor) {
        const auto it = std::find(cellAreas_.begin(), cellAreas_.end(), other);
        if (it != cellAreas_.end() && onCellEnter)
            onCellEnter(ball, static_cast<int>(it - cellAreas_.begin()));
        return;
    }
    if (world_.tag(other) == kPegTag && onPegHit) onPegHit(ball);
}

}  // namespace slots
